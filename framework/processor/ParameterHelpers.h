#pragma once

// Declaring a parameter pairs its range with its value texts, so hosts, the editor and stored
// states all agree on what a value looks like and how typed text is read back.

#include <juce_audio_processors/juce_audio_processors.h>

namespace ambient
{

// Every parameter ID of the framework carries this version hint.
constexpr int parameterVersionHint = 1;

// What layouts pass as the centre of a linear parameter. It means linear even where -1 lies inside
// the range (Output, -24..12 dB), which the bare "strictly inside" test would skew.
constexpr float linearRange = -1.0f;

// A centre strictly inside min..max skews the range so the centre sits at the control's middle;
// any other centre keeps the range linear.
juce::NormalisableRange<float> makeFloatRange(float min, float max, float centre);

// "160 ms", "35.0 %", "0.00 dB": 2 decimals below 10, 1 below 100, otherwise up to 6 significant
// digits; values within 0.005 of zero show as zero so no "-0.00" ever appears.
juce::String formatFloatValue(float value, const juce::String& unit);

// The leading number of the text; anything after it (a unit, stray letters) is ignored, and a
// text without a leading number reads as 0.
float parseFloatValue(const juce::String& text);

void addFloat(juce::AudioProcessorValueTreeState::ParameterLayout& layout, const char* id, const char* name,
              float min, float max, float defaultValue, const char* unit, float centre);

// A list; it starts at its first entry unless another is given.
void addChoice(juce::AudioProcessorValueTreeState::ParameterLayout& layout, const char* id, const char* name,
               const juce::StringArray& choices, int defaultIndex = 0);

void addBool(juce::AudioProcessorValueTreeState::ParameterLayout& layout, const char* id, const char* name);

} // namespace ambient
