#pragma once

// The plug-in's own state inside the state JUCE's LV2 host keeps: a Turtle preset whose
// <URI:StateString> property holds the plug-in's "VC2!" blob, base64-encoded.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace nimbet::host
{

// The text of the StateString literal as it stands; empty when there is none.
juce::String stateStringOfLv2State(const juce::MemoryBlock& hostState, const juce::String& pluginUri);

// Null when the host state holds no plug-in tree.
std::unique_ptr<juce::XmlElement> pluginTreeOfLv2State(const juce::MemoryBlock& hostState,
                                                       const juce::String& pluginUri);

// The same host state with the StateString literal's text replaced as it is given (base 64 or not,
// so that a test can damage it); empty when it holds no plug-in state to replace.
juce::MemoryBlock lv2StateWithStateString(const juce::MemoryBlock& hostState, const juce::String& pluginUri,
                                          const juce::String& text);

// The same host state, carrying these bytes (or this tree) as the plug-in's state; empty when it
// holds no plug-in state to replace.
juce::MemoryBlock lv2StateWithPluginBytes(const juce::MemoryBlock& hostState, const juce::String& pluginUri,
                                          const juce::MemoryBlock& bytes);
juce::MemoryBlock lv2StateWithPluginTree(const juce::MemoryBlock& hostState, const juce::String& pluginUri,
                                         const juce::XmlElement& tree);

} // namespace nimbet::host
