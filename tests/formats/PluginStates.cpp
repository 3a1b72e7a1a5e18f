#include "tests/formats/PluginStates.h"

namespace nimbet::formats::test
{

namespace
{

// The literal after the plug-in's StateString key: JUCE's base-64 text, which has no quotes in it.
juce::Range<int> stateStringIn(const juce::String& turtle)
{
    const juce::String key = "<" NIMBET_LV2_URI ":StateString> \"";
    const int start = turtle.indexOf(key);

    if (start < 0)
        return {};

    const int begin = start + key.length();
    const int end = turtle.indexOfChar(begin, '"');
    return end < 0 ? juce::Range<int>() : juce::Range<int>(begin, end);
}

} // namespace

juce::MemoryBlock stateOf(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation(block);
    return block;
}

std::unique_ptr<juce::XmlElement> pluginTreeOfLv2State(const juce::MemoryBlock& hostState)
{
    const auto turtle = hostState.toString();
    const auto range = stateStringIn(turtle);

    if (range.isEmpty())
        return {};

    juce::MemoryBlock bytes;

    if (!bytes.fromBase64Encoding(turtle.substring(range.getStart(), range.getEnd())))
        return {};

    return juce::AudioProcessor::getXmlFromBinary(bytes.getData(), (int)bytes.getSize());
}

juce::MemoryBlock lv2StateWithPluginBytes(const juce::MemoryBlock& hostState, const juce::MemoryBlock& bytes)
{
    const auto turtle = hostState.toString();
    const auto range = stateStringIn(turtle);
    const auto replaced =
        turtle.replaceSection(range.getStart(), range.getLength(), bytes.toBase64Encoding());
    return juce::MemoryBlock(replaced.toRawUTF8(), replaced.getNumBytesAsUTF8());
}

juce::MemoryBlock lv2StateWithPluginTree(const juce::MemoryBlock& hostState, const juce::XmlElement& tree)
{
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary(tree, bytes);
    return lv2StateWithPluginBytes(hostState, bytes);
}

} // namespace nimbet::formats::test
