#pragma once

// The plug-in's own state tree as each host keeps it: JUCE's VST3 host wraps the plug-in's "VC2!" blob
// in XML of its own, JUCE's LV2 host in a Turtle preset, under the plug-in's StateString property.

#include "tools/host/Vst3HostState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace nimbet::formats::test
{

using host::pluginTreeOfVst3State;
using host::vst3StateWithPluginTree;

juce::MemoryBlock stateOf(juce::AudioPluginInstance& plugin);

// Null when the host state holds no plug-in tree.
std::unique_ptr<juce::XmlElement> pluginTreeOfLv2State(const juce::MemoryBlock& hostState);

// The same host state, carrying this tree (or, for the LV2, these bytes) as the plug-in's state.
juce::MemoryBlock lv2StateWithPluginTree(const juce::MemoryBlock& hostState, const juce::XmlElement& tree);
juce::MemoryBlock lv2StateWithPluginBytes(const juce::MemoryBlock& hostState, const juce::MemoryBlock& bytes);

// The same host state with the text of the StateString literal replaced as it stands (base 64 or not).
juce::MemoryBlock lv2StateWithStateString(const juce::MemoryBlock& hostState, const juce::String& text);

// The base-64 text of the StateString literal; empty when there is none.
juce::String stateStringOfLv2State(const juce::MemoryBlock& hostState);

} // namespace nimbet::formats::test
