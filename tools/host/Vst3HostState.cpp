#include "tools/host/Vst3HostState.h"

namespace nimbet::host
{

std::unique_ptr<juce::XmlElement> pluginTreeOfVst3State(const juce::MemoryBlock& hostState)
{
    const auto host = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), (int)hostState.getSize());

    if (host == nullptr || host->getChildByName("IComponent") == nullptr)
        return {};

    juce::MemoryBlock component;
    component.fromBase64Encoding(host->getChildByName("IComponent")->getAllSubText());
    return juce::AudioProcessor::getXmlFromBinary(component.getData(), (int)component.getSize());
}

juce::MemoryBlock vst3StateWithPluginTree(const juce::MemoryBlock& hostState, const juce::XmlElement& tree)
{
    const auto host = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), (int)hostState.getSize());
    auto* element = host != nullptr ? host->getChildByName("IComponent") : nullptr;

    if (element == nullptr)
        return {};

    juce::MemoryBlock component;
    juce::AudioProcessor::copyXmlToBinary(tree, component);
    element->deleteAllChildElements();
    element->addTextElement(component.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary(*host, result);
    return result;
}

} // namespace nimbet::host
