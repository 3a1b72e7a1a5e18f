/*
 * Replaces a hosted plug-in's own state by reading the host's full state, swapping the tree inside
 * it and restoring the result. The format name reported by the instance decides which wrapper is
 * used.
 */
#include "tools/host/PluginTree.h"

#include "tools/host/Lv2HostState.h"
#include "tools/host/Vst3HostState.h"

namespace nimbet::host
{

juce::String setPluginTree(juce::AudioPluginInstance& plugin, const juce::XmlElement& tree)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation(hostState);

    const auto description = plugin.getPluginDescription();
    const bool isLv2 = description.pluginFormatName == juce::LV2PluginFormat::getFormatName();
    const auto wrapped = isLv2 ? lv2StateWithPluginTree(hostState, description.fileOrIdentifier, tree)
                               : vst3StateWithPluginTree(hostState, tree);

    // An empty block means the wrapper found no place for the tree; returning here leaves the
    // plug-in's state untouched.
    if (wrapped.isEmpty())
        return "the " + description.pluginFormatName + " host keeps no state to put it in";

    plugin.setStateInformation(wrapped.getData(), static_cast<int>(wrapped.getSize()));
    return {};
}

} // namespace nimbet::host
