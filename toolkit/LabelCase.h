#pragma once

#include <juce_core/juce_core.h>

namespace vx
{

// Turns an all-capitals text into word case ("GRAIN SIZE" -> "Grain Size"), keeping known
// abbreviations in capitals ("LFO RATE" -> "LFO Rate"). Any other text comes back unchanged.
juce::String labelCase(const juce::String& text);

} // namespace vx
