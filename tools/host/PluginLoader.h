#pragma once

// Loads a VST3 or LV2 bundle from disk into a JUCE plug-in instance, the way a DAW would, and says in
// plain words why when it cannot.

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>

namespace nimbet::host
{

struct LoadedPlugin
{
    std::shared_ptr<juce::AudioPluginFormat> format; // kept while the instance lives, where it needs it
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::PluginDescription description;
    // The number the plug-in itself gives each of its programs, by name. JUCE's LV2 host lists an LV2's
    // presets in no fixed order, so for an LV2 this comes from the bundle; empty for a VST3, whose host
    // keeps the plug-in's own order.
    std::map<juce::String, int> programNumbers;
    juce::String error; // empty when instance is set
};

// A bundle whose name ends in .lv2 is loaded as LV2 (see Lv2PluginLoader.h), anything else as VST3.
// Must run on the message thread (a juce::ScopedJuceInitialiser_GUI must exist).
LoadedPlugin loadPlugin(const juce::File& bundle, double sampleRate = 48000.0, int blockSize = 512);

// The binary inside a VST3 bundle that this machine would load.
juce::File moduleBinaryOf(const juce::File& bundle);

} // namespace nimbet::host
