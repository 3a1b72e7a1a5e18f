#pragma once

// The plug-in's own state tree inside the state JUCE's VST3 host keeps: the host wraps the module's
// component state, base64-encoded, in XML of its own; inside it is the plug-in's "VC2!" blob.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace nimbet::host
{

// Null when the host state holds no plug-in tree.
std::unique_ptr<juce::XmlElement> pluginTreeOfVst3State(const juce::MemoryBlock& hostState);

// The same host state with the plug-in's tree replaced; empty when it holds none.
juce::MemoryBlock vst3StateWithPluginTree(const juce::MemoryBlock& hostState, const juce::XmlElement& tree);

} // namespace nimbet::host
