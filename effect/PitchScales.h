// Scales for quantised grain pitch.
//
// Each block the engine lists the semitones from −24 to +12 whose pitch class is in the chosen scale and
// picks the entry nearest to Transpose as the centre (ties toward 0, so an octave scale never jumps a
// whole octave away for a tritone setting). A grain then either plays the centre or, with the
// probability Pitch Random, one of the scale notes within a radius that grows with Pitch Random.
#pragma once

#include <array>
#include <cstdint>

namespace diriz_azurova
{

class GrainRandom;

constexpr int lowestSemitone = -24;
constexpr int highestSemitone = 12;
constexpr int maxScaleEntries = highestSemitone - lowestSemitone + 1;

// Bit c set = pitch class c belongs to the scale. Unknown modes fall back to chromatic.
uint32_t scaleMask(int32_t pitchMode) noexcept;

struct PitchScale
{
    std::array<int32_t, maxScaleEntries> entries{};
    int32_t numEntries = 0;
    int32_t centre = 0;

    // Does nothing when the scale and transpose are those of the last call: the engine asks every block.
    void rebuild(int32_t pitchMode, int32_t transpose) noexcept
    {
        rebuildFromMask(scaleMask(pitchMode), transpose);
    }
    // The same for any set of pitch classes (the notes held on a keyboard); an empty set is chromatic.
    void rebuildFromMask(uint32_t mask, int32_t transpose) noexcept;

    // Semitones for a new grain; draws from the generator exactly as many times as the rule needs.
    float choose(GrainRandom& random, bool freePitch, float pitchRandom, int32_t transpose) const noexcept;

private:
    bool built = false;
    uint32_t builtMask = 0;
    int32_t builtTranspose = 0;
};

} // namespace diriz_azurova
