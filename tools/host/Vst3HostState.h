#pragma once

// The plug-in's own state inside the state JUCE's VST3 host keeps: the host wraps the module's
// component state, base64-encoded, in XML of its own. The component state is the plug-in's "VC2!"
// blob followed by the trailer JUCE's VST3 wrapper adds (its private data, such as the bypass).

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace nimbet::host
{

// The component state byte for byte; empty when the host state holds none.
juce::MemoryBlock componentStateOfVst3State(const juce::MemoryBlock& hostState);

// The same host state with the component state replaced byte for byte; empty when it holds none.
juce::MemoryBlock vst3StateWithComponentState(const juce::MemoryBlock& hostState,
                                              const juce::MemoryBlock& componentState);

// Null when the host state holds no plug-in tree.
std::unique_ptr<juce::XmlElement> pluginTreeOfVst3State(const juce::MemoryBlock& hostState);

// The same host state with the plug-in's tree replaced (and the wrapper's trailer left out); empty
// when it holds none.
juce::MemoryBlock vst3StateWithPluginTree(const juce::MemoryBlock& hostState, const juce::XmlElement& tree);

} // namespace nimbet::host
