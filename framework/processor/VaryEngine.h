#pragma once

// Vary: tempo-locked random ranges.
//
// Each float or integer parameter may carry a random range (half the band width, in normalised
// units). Once per note division of the host tempo the audio thread draws a new target offset in
// [-1, 1) for every entry with a range and glides the current offset there within 30 ms, so the
// value the DSP reads wanders around the knob while the knob, the automation and the stored value
// stay put. The editor writes ranges and the rate with atomic exchanges on the message thread; the
// audio thread owns the clock, the offsets and the generator, and publishes display offsets with
// atomic stores. Nothing here locks or allocates after `rebuild`.

#include "framework/timing/Transport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

namespace ambient
{

// Ranges, offsets and the integer mask cover this many parameters; later ones never vary.
constexpr int maxVaryParameters = 256;

using VaryOffsets = std::array<std::atomic<float>, maxVaryParameters>;
using VaryOffsetValues = std::array<float, maxVaryParameters>;

struct NoteDivision
{
    juce::String name;
    double beats = 1.0;
};

// The 17 divisions the random bar lists (note values of the one table, framework/timing/NoteValues.h),
// ordered by note value and, within one value, triplet, plain, dotted (so not sorted by length).
const std::vector<NoteDivision>& getNoteDivisions();

// The audio thread's clock for the vary step; lives in the processor.
struct VaryClock
{
    double sampleRate = 48000.0;
    double samplesCounted = 0.0;
    std::int64_t lastSlot = -1;
    float glideProgress = 1.0f;
    VaryOffsetValues previousOffsets{};
    VaryOffsetValues targetOffsets{};
    double lastHostSampleRate = 0.0;
    // Set by a restart: the next draw is taken at once instead of glided to, so where the offsets stood
    // before the restart leaves no trace.
    bool settleNextDraw = false;
};

class VaryEngine
{
public:
    static constexpr int defaultRateIndex = 13; // "1/1"
    static constexpr float maxRange = 0.5f;
    static constexpr double glideSeconds = 0.03;

    VaryEngine();

    // Message thread, for the editor.
    int indexOf(const juce::String& parameterID) const;
    float getAmount(int index) const;
    void setAmount(int index, float range);
    float getOffset(int index) const;
    int getRate() const { return rateIndex.load(); }
    void setRate(int index) { rateIndex.store(index); }
    int getActiveCount() const { return activeCount.load(); }
    int size() const { return static_cast<int>(parameterList.size()); }
    const juce::RangedAudioParameter* getParameter(int index) const;

    // Processor side.
    void rebuild(juce::AudioProcessor& processor);
    void read(const juce::ValueTree& varyTree);
    void write(juce::ValueTree& stateTree) const;
    float apply(int index, float plainValue, const VaryOffsets& offsets) const;
    void recount();

    // Audio thread, once per block before the effective values are computed.
    void step(VaryClock& clock, const Transport& transport, double hostSampleRate, int numSamples);

    const VaryOffsets& getCurrentOffsets() const { return currentOffsets; }

    // Audio thread: start the clock over with the generator at seed (a repeatable render's start).
    void restart(VaryClock& clock, std::uint32_t seed);

    // Lets tests and tools reproduce a sequence of draws.
    void setGeneratorState(std::uint32_t state) { generatorState = state != 0 ? state : fallbackSeed; }
    static float nextOffset(std::uint32_t& state);

private:
    static constexpr std::uint32_t seedMix = 0x5BD1E995u;
    static constexpr std::uint32_t fallbackSeed = 0x9E3779B9u;

    bool isActiveEntry(int index) const;

    std::atomic<int> rateIndex{defaultRateIndex};
    std::vector<juce::RangedAudioParameter*> parameterList;
    std::bitset<maxVaryParameters> integerMask;
    std::array<std::atomic<float>, maxVaryParameters> ranges;
    std::array<std::atomic<float>, maxVaryParameters> displayOffsets;
    std::atomic<int> activeCount{0};
    VaryOffsets currentOffsets;
    std::uint32_t generatorState = fallbackSeed;
};

} // namespace ambient
