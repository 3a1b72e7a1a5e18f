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
    const auto text = stateStringOfLv2State(hostState);
    juce::MemoryBlock bytes;

    if (text.isEmpty() || !bytes.fromBase64Encoding(text))
        return {};

    return juce::AudioProcessor::getXmlFromBinary(bytes.getData(), (int)bytes.getSize());
}

juce::String stateStringOfLv2State(const juce::MemoryBlock& hostState)
{
    const auto turtle = hostState.toString();
    const auto range = stateStringIn(turtle);
    return turtle.substring(range.getStart(), range.getEnd());
}

juce::MemoryBlock lv2StateWithStateString(const juce::MemoryBlock& hostState, const juce::String& text)
{
    const auto turtle = hostState.toString();
    const auto range = stateStringIn(turtle);
    const auto replaced = turtle.replaceSection(range.getStart(), range.getLength(), text);
    return juce::MemoryBlock(replaced.toRawUTF8(), replaced.getNumBytesAsUTF8());
}

juce::MemoryBlock lv2StateWithPluginBytes(const juce::MemoryBlock& hostState, const juce::MemoryBlock& bytes)
{
    return lv2StateWithStateString(hostState, bytes.toBase64Encoding());
}

juce::MemoryBlock lv2StateWithPluginTree(const juce::MemoryBlock& hostState, const juce::XmlElement& tree)
{
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary(tree, bytes);
    return lv2StateWithPluginBytes(hostState, bytes);
}

} // namespace nimbet::formats::test
