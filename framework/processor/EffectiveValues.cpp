/*
 * Turns raw parameter values into varied ones through two parallel lists in the processor's
 * parameter order: pointers to the plain values, and atomics holding the values after vary. build
 * fills both and has to run once before the rest. From then on step rewrites each entry that has a
 * raw value, parameterChanged rewrites a single one, and readers follow the atomics that
 * pointerFor gave them.
 */
#include "framework/processor/EffectiveValues.h"

namespace ambient
{

void EffectiveValues::build(juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters)
{
    varyEngine.rebuild(processor);

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);
        auto* raw = ranged != nullptr ? parameters.getRawParameterValue(ranged->getParameterID()) : nullptr;

        // A parameter without a raw value still takes a slot, which keeps positions here equal to
        // parameter indices; step skips its null.
        rawValues.push_back(raw);
        // Allocated one by one, so an atomic's address survives the vector growing.
        effective.push_back(std::make_unique<std::atomic<float>>(raw != nullptr ? raw->load() : 0.0f));
    }
}

const std::atomic<float>*
EffectiveValues::pointerFor(const char* parameterID,
                            const juce::AudioProcessorValueTreeState& parameters) const
{
    const auto index = varyEngine.indexOf(parameterID);

    if (index >= 0 && index < static_cast<int>(effective.size()))
        return effective[(size_t)index].get();

    return parameters.getRawParameterValue(parameterID);
}

void EffectiveValues::step(int numSamples, const Transport& transport, double sampleRate)
{
    varyEngine.step(clock, transport, sampleRate, numSamples);

    const auto& offsets = varyEngine.getCurrentOffsets();

    for (size_t i = 0; i < effective.size(); ++i)
        if (rawValues[i] != nullptr)
            effective[i]->store(
                varyEngine.apply(static_cast<int>(i), rawValues[i]->load(std::memory_order_relaxed), offsets),
                std::memory_order_relaxed);
}

void EffectiveValues::restart(std::uint32_t seed)
{
    varyEngine.restart(clock, seed);
}

void EffectiveValues::parameterChanged(int index, float plainValue)
{
    if (index < 0 || index >= static_cast<int>(effective.size()))
        return;

    effective[(size_t)index]->store(varyEngine.apply(index, plainValue, varyEngine.getCurrentOffsets()),
                                    std::memory_order_relaxed);
}

} // namespace ambient
