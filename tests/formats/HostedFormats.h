#pragma once

// The bundles this build made, loaded through our host as a DAW would load them.

#include "tools/host/PluginLoader.h"

#include <gtest/gtest.h>

namespace nimbet::formats::test
{

// The rate and block size the format tests play at, and the URI the LV2 bundle announces.
inline constexpr double sampleRate = 48000.0;
inline constexpr int blockSize = 512;
inline const juce::String pluginUri{NIMBET_LV2_URI};

inline host::LoadedPlugin loadVst3()
{
    return host::loadPlugin(juce::File(NIMBET_VST3_BUNDLE));
}

inline host::LoadedPlugin loadLv2()
{
    return host::loadPlugin(juce::File(NIMBET_LV2_BUNDLE));
}

// Sets a parameter the way the render tool's --set does: by the plug-in's ID and a value text.
void setParameter(juce::AudioPluginInstance& plugin, const juce::String& id, const juce::String& value);

// Selects a factory program by name: JUCE's LV2 host lists the presets in an order of its own.
void selectProgram(juce::AudioPluginInstance& plugin, const juce::String& name);

// Runs one block of silence, which is when an LV2 host hands the plug-in the values set since.
void runOneBlock(juce::AudioPluginInstance& plugin);

inline bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty();
}

} // namespace nimbet::formats::test
