/*
 * Reads and replaces the plug-in's state within the Turtle text. stateStringIn finds the literal
 * for both directions. Reading goes from text to bytes to XML, and writing goes the other way,
 * each function handing on to the next simpler one until lv2StateWithStateString splices the text
 * in. The rest of the Turtle stays as it was.
 */
#include "tools/host/Lv2HostState.h"

namespace nimbet::host
{

namespace
{

// The literal after the plug-in's StateString key: JUCE's base-64 text, which has no quotes in it.
juce::Range<int> stateStringIn(const juce::String& turtle, const juce::String& pluginUri)
{
    // The key ends with the opening quote, so the literal begins right after it. The match is
    // exact, down to the single space.
    const auto key = "<" + pluginUri + ":StateString> \"";
    const int start = turtle.indexOf(key);

    if (start < 0)
        return {};

    const int begin = start + key.length();
    const int end = turtle.indexOfChar(begin, '"');
    // A missing closing quote gives the same empty range as a missing key.
    return end < 0 ? juce::Range<int>() : juce::Range<int>(begin, end);
}

} // namespace

juce::String stateStringOfLv2State(const juce::MemoryBlock& hostState, const juce::String& pluginUri)
{
    const auto turtle = hostState.toString();
    const auto range = stateStringIn(turtle, pluginUri);
    return turtle.substring(range.getStart(), range.getEnd());
}

std::unique_ptr<juce::XmlElement> pluginTreeOfLv2State(const juce::MemoryBlock& hostState,
                                                       const juce::String& pluginUri)
{
    const auto text = stateStringOfLv2State(hostState, pluginUri);
    juce::MemoryBlock bytes;

    // Text that does not decode ends here with null, as a missing literal does.
    if (text.isEmpty() || !bytes.fromBase64Encoding(text))
        return {};

    return juce::AudioProcessor::getXmlFromBinary(bytes.getData(), (int)bytes.getSize());
}

juce::MemoryBlock lv2StateWithStateString(const juce::MemoryBlock& hostState, const juce::String& pluginUri,
                                          const juce::String& text)
{
    const auto turtle = hostState.toString();
    const auto range = stateStringIn(turtle, pluginUri);

    // An existing but empty literal also has an empty range, so it counts as nothing to replace.
    if (range.isEmpty())
        return {};

    const auto replaced = turtle.replaceSection(range.getStart(), range.getLength(), text);
    // The byte count leaves out the terminating zero, so the block holds the text alone.
    return juce::MemoryBlock(replaced.toRawUTF8(), replaced.getNumBytesAsUTF8());
}

juce::MemoryBlock lv2StateWithPluginBytes(const juce::MemoryBlock& hostState, const juce::String& pluginUri,
                                          const juce::MemoryBlock& bytes)
{
    // This is JUCE's own base-64 form, the one fromBase64Encoding reads back in
    // pluginTreeOfLv2State.
    return lv2StateWithStateString(hostState, pluginUri, bytes.toBase64Encoding());
}

juce::MemoryBlock lv2StateWithPluginTree(const juce::MemoryBlock& hostState, const juce::String& pluginUri,
                                         const juce::XmlElement& tree)
{
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary(tree, bytes);
    return lv2StateWithPluginBytes(hostState, pluginUri, bytes);
}

} // namespace nimbet::host
