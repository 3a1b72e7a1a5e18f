#pragma once

// How a user names a hosted parameter and a value for it on a command line or in a test.

#include <juce_audio_processors/juce_audio_processors.h>

namespace nimbet::host
{

// By name (any case), by the plug-in's own parameter ID ("voidMix") as the JUCE VST3 wrapper hashes
// it or as the LV2 URI ends, or by the VST3 parameter ID number. Null when nothing matches.
juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& plugin, const juce::String& key);

struct ParsedValue
{
    float normalised = 0.0f;
    juce::String error;   // empty when the text was understood
    juce::String warning; // set when a number outside the parameter's range was clamped
};

// Understands the parameter's own value texts ("250 ms", "+7 st", "Snappy", "On"), plain numbers in
// its units ("60"; out-of-range numbers are clamped by the plug-in, with a warning that names the
// range and the value used), and for lists and switches the entry's index ("1").
ParsedValue parseParameterValue(const juce::AudioProcessorParameter& parameter, const juce::String& text);

// The texts of every step of a discrete parameter, empty for a continuous one.
juce::StringArray stepTexts(const juce::AudioProcessorParameter& parameter);

} // namespace nimbet::host
