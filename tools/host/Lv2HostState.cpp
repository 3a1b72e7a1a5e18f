#include "tools/host/Lv2HostState.h"

namespace nimbet::host
{

namespace
{

// The literal after the plug-in's StateString key: JUCE's base-64 text, which has no quotes in it.
juce::Range<int> stateStringIn(const juce::String& turtle, const juce::String& pluginUri)
{
    const auto key = "<" + pluginUri + ":StateString> \"";
    const int start = turtle.indexOf(key);

    if (start < 0)
        return {};

    const int begin = start + key.length();
    const int end = turtle.indexOfChar(begin, '"');
    return end < 0 ? juce::Range<int>() : juce::Range<int>(begin, end);
}

} // namespace

std::unique_ptr<juce::XmlElement> pluginTreeOfLv2State(const juce::MemoryBlock& hostState,
                                                       const juce::String& pluginUri)
{
    const auto turtle = hostState.toString();
    const auto range = stateStringIn(turtle, pluginUri);

    if (range.isEmpty())
        return {};

    juce::MemoryBlock bytes;

    if (!bytes.fromBase64Encoding(turtle.substring(range.getStart(), range.getEnd())))
        return {};

    return juce::AudioProcessor::getXmlFromBinary(bytes.getData(), (int)bytes.getSize());
}

juce::MemoryBlock lv2StateWithPluginBytes(const juce::MemoryBlock& hostState, const juce::String& pluginUri,
                                          const juce::MemoryBlock& bytes)
{
    const auto turtle = hostState.toString();
    const auto range = stateStringIn(turtle, pluginUri);

    if (range.isEmpty())
        return {};

    const auto replaced =
        turtle.replaceSection(range.getStart(), range.getLength(), bytes.toBase64Encoding());
    return juce::MemoryBlock(replaced.toRawUTF8(), replaced.getNumBytesAsUTF8());
}

juce::MemoryBlock lv2StateWithPluginTree(const juce::MemoryBlock& hostState, const juce::String& pluginUri,
                                         const juce::XmlElement& tree)
{
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary(tree, bytes);
    return lv2StateWithPluginBytes(hostState, pluginUri, bytes);
}

} // namespace nimbet::host
