#pragma once

// The text --info prints: what a DAW learns about the plug-in when it scans and loads it.

#include <juce_audio_processors/juce_audio_processors.h>

namespace nimbet::render
{

// Asks the plug-in about bus arrangements, so it must not be prepared.
juce::String describePlugin(juce::AudioPluginInstance& plugin, const juce::PluginDescription& description);

} // namespace nimbet::render
