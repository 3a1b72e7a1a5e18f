#pragma once

// Reading a value the user typed for a parameter: "180 ms", "180", "+7 st", "fifths", "1/4D". The text goes
// through the parameter's own text-to-value; what that would silently read as zero (no number, no
// choice of that name) is refused instead, so a typing slip never moves a control.

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace ambient
{

// The normalised value the text stands for, clamped to the parameter's range; nothing when the
// text names no value of this parameter.
std::optional<float> readTypedValue(const juce::RangedAudioParameter& parameter, const juce::String& typed);

} // namespace ambient
