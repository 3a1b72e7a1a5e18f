/*
 * Reads and replaces the plug-in's state inside the XML that JUCE's VST3 host saves. The tree
 * functions build on the component functions, adding JUCE's binary XML form as a second layer.
 */
#include "tools/host/Vst3HostState.h"

namespace nimbet::host
{

namespace
{

std::unique_ptr<juce::XmlElement> hostXmlOf(const juce::MemoryBlock& hostState)
{
    return juce::AudioProcessor::getXmlFromBinary(hostState.getData(), (int)hostState.getSize());
}

} // namespace

juce::MemoryBlock componentStateOfVst3State(const juce::MemoryBlock& hostState)
{
    const auto host = hostXmlOf(hostState);
    juce::MemoryBlock component;

    // toBase64Encoding writes JUCE's own variant with the size in front, so only its counterpart
    // can read it back.
    if (host != nullptr && host->getChildByName("IComponent") != nullptr)
        component.fromBase64Encoding(host->getChildByName("IComponent")->getAllSubText());

    return component;
}

juce::MemoryBlock vst3StateWithComponentState(const juce::MemoryBlock& hostState,
                                              const juce::MemoryBlock& componentState)
{
    const auto host = hostXmlOf(hostState);
    auto* element = host != nullptr ? host->getChildByName("IComponent") : nullptr;

    if (element == nullptr)
        return {};

    // The old text has to go first, or reading the element back would join both encodings.
    element->deleteAllChildElements();
    element->addTextElement(componentState.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary(*host, result);
    return result;
}

std::unique_ptr<juce::XmlElement> pluginTreeOfVst3State(const juce::MemoryBlock& hostState)
{
    const auto component = componentStateOfVst3State(hostState);
    // A missing component gives an empty block here, from which getXmlFromBinary returns null.
    return juce::AudioProcessor::getXmlFromBinary(component.getData(), (int)component.getSize());
}

juce::MemoryBlock vst3StateWithPluginTree(const juce::MemoryBlock& hostState, const juce::XmlElement& tree)
{
    juce::MemoryBlock component;
    juce::AudioProcessor::copyXmlToBinary(tree, component);
    return vst3StateWithComponentState(hostState, component);
}

} // namespace nimbet::host
