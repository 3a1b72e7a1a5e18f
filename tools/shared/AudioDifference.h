#pragma once

// How far one render is from another, for the tools and tests that compare renders of the same
// settings across formats, builds and processors.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace nimbet::tools
{

// sqrt(sum (a - b)^2 / sum a^2) over every channel and sample from `from` on, a being the reference.
// Silence against silence is 0; anything against silence, or buffers of different shapes, infinity,
// so that no tolerance passes them.
inline double relativeRmsDifference(const juce::AudioBuffer<float>& reference,
                                    const juce::AudioBuffer<float>& other, int from = 0)
{
    if (reference.getNumChannels() != other.getNumChannels() ||
        reference.getNumSamples() != other.getNumSamples())
        return HUGE_VAL;

    double difference = 0.0, energy = 0.0;
    for (int channel = 0; channel < reference.getNumChannels(); ++channel)
        for (int i = juce::jmax(from, 0); i < reference.getNumSamples(); ++i)
        {
            const double a = reference.getSample(channel, i), b = other.getSample(channel, i);
            difference += (a - b) * (a - b);
            energy += a * a;
        }
    if (energy == 0.0)
        return difference == 0.0 ? 0.0 : HUGE_VAL;
    return std::sqrt(difference / energy);
}

} // namespace nimbet::tools
