/*
 * Turns a set of pitch classes into a list of playable semitones and picks grain pitches from it.
 * A rebuild fills the list and its centre; the quantised path of choose reads both, so a rebuild
 * must come first, while free pitch uses neither.
 */
#include "PitchScales.h"

#include "GrainRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace diriz_azurova
{

namespace
{
constexpr std::array<uint32_t, 5> masks{
    4095u, // Chromatic
    1u,    // Octaves
    129u,  // Fifths: 0 7
    1453u, // Minor: 0 2 3 5 7 8 10
    2741u, // Major: 0 2 4 5 7 9 11
};
} // namespace

uint32_t scaleMask(int32_t pitchMode) noexcept
{
    if (pitchMode < 0 || pitchMode >= static_cast<int32_t>(masks.size()))
        return masks[0];
    return masks[static_cast<std::size_t>(pitchMode)];
}

void PitchScale::rebuildFromMask(uint32_t mask, int32_t transpose) noexcept
{
    // Bits above the twelve pitch classes are dropped before the comparison, so they cannot force
    // a rebuild.
    mask &= masks[0];
    if (mask == 0)
        mask = masks[0];
    if (built && mask == builtMask && transpose == builtTranspose)
        return;
    built = true;
    builtMask = mask;
    builtTranspose = transpose;

    numEntries = 0;
    for (int32_t i = lowestSemitone; i <= highestSemitone; ++i)
    {
        // The remainder of a negative number is negative in C++: -1 gives -1, then 11 after the
        // shift.
        const int32_t pitchClass = ((i % 12) + 12) % 12;
        if ((mask >> pitchClass) & 1u)
            entries[static_cast<std::size_t>(numEntries++)] = i;
    }

    centre = entries[0];
    for (int32_t k = 1; k < numEntries; ++k)
    {
        const int32_t e = entries[static_cast<std::size_t>(k)];
        const int32_t d = std::abs(e - transpose);
        const int32_t best = std::abs(centre - transpose);
        // With octaves and transpose -6, -12 and 0 are both 6 away, and 0 replaces -12.
        if (d < best || (d == best && std::abs(e) < std::abs(centre)))
            centre = e;
    }
}

float PitchScale::choose(GrainRandom& random, bool freePitch, float pitchRandom,
                         int32_t transpose) const noexcept
{
    if (freePitch)
    {
        const float u = random.uniform();
        // At pitchRandom 0.5 the offset spans 6 semitones either side of transpose.
        const float s = static_cast<float>(transpose) + (2.0f * u - 1.0f) * pitchRandom * 12.0f;
        return std::clamp(s, static_cast<float>(lowestSemitone), static_cast<float>(highestSemitone));
    }

    if (pitchRandom > 0.0f)
    {
        const float u = random.uniform();
        if (pitchRandom > u)
        {
            // At 0.5 the radius is 12 + 1 = 13. The centre is itself an entry, so n is at least 1.
            const int32_t radius = static_cast<int32_t>(std::lround(pitchRandom * 24.0f)) + 1;
            std::array<int32_t, maxScaleEntries> candidates{};
            uint32_t n = 0;
            for (int32_t k = 0; k < numEntries; ++k)
            {
                const int32_t e = entries[static_cast<std::size_t>(k)];
                if (std::abs(e - centre) <= radius)
                    candidates[n++] = e;
            }
            return static_cast<float>(candidates[random.index(n)]);
        }
    }
    return static_cast<float>(centre);
}

} // namespace diriz_azurova
