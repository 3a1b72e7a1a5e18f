/*
 * Reads and rewrites the plug-in's state inside the state an LV2 host saves, by passing the host
 * library's functions of the same names the plug-in's URI, which callers then never supply. Blocks
 * come in by const reference, so a rewrite comes back as a new block.
 */
#include "tests/formats/PluginStates.h"

#include "tools/host/Lv2HostState.h"

namespace nimbet::formats::test
{

// What comes back is the hosting instance's own form of the state, still wrapped.
juce::MemoryBlock stateOf(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation(block);
    return block;
}

juce::String stateStringOfLv2State(const juce::MemoryBlock& hostState)
{
    return host::stateStringOfLv2State(hostState, NIMBET_LV2_URI);
}

std::unique_ptr<juce::XmlElement> pluginTreeOfLv2State(const juce::MemoryBlock& hostState)
{
    return host::pluginTreeOfLv2State(hostState, NIMBET_LV2_URI);
}

juce::MemoryBlock lv2StateWithStateString(const juce::MemoryBlock& hostState, const juce::String& text)
{
    return host::lv2StateWithStateString(hostState, NIMBET_LV2_URI, text);
}

juce::MemoryBlock lv2StateWithPluginBytes(const juce::MemoryBlock& hostState, const juce::MemoryBlock& bytes)
{
    return host::lv2StateWithPluginBytes(hostState, NIMBET_LV2_URI, bytes);
}

juce::MemoryBlock lv2StateWithPluginTree(const juce::MemoryBlock& hostState, const juce::XmlElement& tree)
{
    return host::lv2StateWithPluginTree(hostState, NIMBET_LV2_URI, tree);
}

} // namespace nimbet::formats::test
