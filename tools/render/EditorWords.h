#pragma once

// The words of Tessival Nimbet's own editor, which a user may well type on a command line: a control's
// caption ("Pitch Rnd", "Window", "Scale") and a button's short text ("5th"). The names and value
// texts a host sees always come first; these are only tried after them.

#include <juce_audio_processors/juce_audio_processors.h>

namespace nimbet::render
{

// The parameter whose editor caption is the key (any case), or null.
juce::AudioProcessorParameter* findParameterByCaption(juce::AudioPluginInstance& plugin,
                                                      const juce::String& key);

// The list entry a short button text stands for ("5th" for Pitch Mode is "Fifths"); the text itself
// when it is no such short text.
juce::String spelledInFull(juce::AudioPluginInstance& plugin, const juce::AudioProcessorParameter& parameter,
                           const juce::String& value);

} // namespace nimbet::render
