#pragma once

// The values the audio code hears: for each float and integer parameter its plain value moved by its
// vary offset, for switches and choices the plain value itself. Owns the vary engine and its clock.
// One stable pointer per parameter for the audio code; the audio thread brings every effective value
// up to date at each step, and a parameter's listener brings its own up to date at once (any thread).

#include "framework/processor/VaryEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

namespace ambient
{

class EffectiveValues
{
public:
    // Once, from the processor's parameters (their order is the vary list's).
    void build(juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters);

    // The pointer the audio code keeps for a parameter, or null for an unknown ID.
    const std::atomic<float>* pointerFor(const char* parameterID,
                                         const juce::AudioProcessorValueTreeState& parameters) const;

    // Audio thread: vary steps on by numSamples and every effective value is made again.
    void step(int numSamples, const Transport& transport, double sampleRate);
    // Audio thread: vary's generator and clock start over from the seed.
    void restart(std::uint32_t seed);
    // Any thread: the parameter at index took a new plain value.
    void parameterChanged(int index, float plainValue);

    VaryEngine& vary() noexcept { return varyEngine; }
    const VaryEngine& vary() const noexcept { return varyEngine; }

private:
    VaryEngine varyEngine;
    VaryClock clock;
    std::vector<std::atomic<float>*> rawValues;
    std::vector<std::unique_ptr<std::atomic<float>>> effective;
};

} // namespace ambient
