#pragma once

// Hands a hosted plug-in a state tree of its own ("PARAMS" with its "PARAM", "EXTRA" and "VARY"
// children), wrapped the way the format's host keeps states.

#include <juce_audio_processors/juce_audio_processors.h>

namespace nimbet::host
{

// Returns an error text, or an empty string once the plug-in has the tree. Message thread.
juce::String setPluginTree(juce::AudioPluginInstance& plugin, const juce::XmlElement& tree);

} // namespace nimbet::host
