// The state tree in its two forms: the host's (with program, preset name and Random amount) and the
// snapshot kept by undo and preset files; writing it, and applying either form back.

#include "framework/processor/BaseProcessor.h"
#include "framework/processor/StateTree.h"
#include "framework/processor/StoredXml.h"

#include <cmath>

namespace ambient
{

std::optional<float> state::readStoredValue(const juce::ValueTree& parameterChild)
{
    const auto value = static_cast<double>(parameterChild.getProperty(valueProperty));

    if (!std::isfinite(value))
        return std::nullopt;

    return static_cast<float>(value);
}

namespace
{
void setParameterInGesture(juce::RangedAudioParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost(normalised);
    parameter.endChangeGesture();
}

float normalisedFromPlain(const juce::RangedAudioParameter& parameter, float plain)
{
    const auto& range = parameter.getNormalisableRange();
    return range.convertTo0to1(range.snapToLegalValue(plain));
}
} // namespace

juce::ValueTree BaseProcessor::copyStateWithChildren()
{
    juce::ValueTree copy;

    {
        const juce::ScopedLock lock(stateLock);
        copy = parameters.copyState();
    }

    if (auto existing = copy.getChildWithName(state::extraType); existing.isValid())
        copy.removeChild(existing, nullptr);

    juce::ValueTree extra(state::extraType);
    writeExtraState(extra);
    copy.appendChild(extra, nullptr);

    vary.write(copy);
    return copy;
}

void BaseProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    auto tree = copyStateWithChildren();

    {
        const juce::ScopedLock lock(stateLock);
        tree.setProperty(state::preset, currentProgram, nullptr);
        tree.setProperty(state::presetName, currentPresetName, nullptr);
    }

    if (const auto xml = tree.createXml())
        copyXmlToBinary(*xml, destination);
}

juce::ValueTree BaseProcessor::createSnapshot()
{
    auto snapshot = copyStateWithChildren();
    snapshot.removeProperty(state::randomAmount, nullptr);
    snapshot.removeProperty(state::presetName, nullptr);
    return snapshot;
}

void BaseProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    const auto xml = parseStateBlob(data, sizeInBytes);

    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase(state::rootType.toString()))
        return;

    auto tree = juce::ValueTree::fromXml(*xml);
    std::set<juce::String> storedIDs;

    for (auto child : tree)
    {
        if (!child.hasProperty(state::idProperty))
            continue;

        // Without its "value" the value-tree state gives the parameter its default.
        if (!state::readStoredValue(child).has_value())
            child.removeProperty(state::valueProperty, nullptr);

        storedIDs.insert(child[state::idProperty].toString());
    }

    if (!tree.hasProperty(state::randomAmount))
        tree.setProperty(state::randomAmount, static_cast<double>(state::defaultRandomAmount), nullptr);

    {
        const juce::ScopedLock lock(stateLock);
        parameters.replaceState(tree);
        currentProgram = static_cast<int>(tree.getProperty(state::preset, 0));
        currentPresetName = tree.getProperty(state::presetName, "Init").toString();
    }

    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            if (storedIDs.count(ranged->getParameterID()) == 0 &&
                ranged->getValue() != ranged->getDefaultValue())
                ranged->setValueNotifyingHost(ranged->getDefaultValue());

    readExtraState(tree.getChildWithName(state::extraType));
    vary.read(tree.getChildWithName(state::varyType));

    // The history belongs to the message thread; it restarts from the restored state there.
    juce::MessageManager::callAsync(
        [weak = juce::WeakReference<BaseProcessor>(this)]
        {
            if (auto* processor = weak.get())
            {
                processor->resetUndoHistory();
                processor->sendChangeMessage();
            }
        });
}

void BaseProcessor::applySnapshot(const juce::ValueTree& snapshot)
{
    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);

        if (ranged == nullptr)
            continue;

        const auto child = snapshot.getChildWithProperty(state::idProperty, ranged->getParameterID());

        if (const auto stored = child.isValid() ? state::readStoredValue(child) : std::nullopt)
            setParameterInGesture(*ranged, normalisedFromPlain(*ranged, *stored));
        else if (ranged->getValue() != ranged->getDefaultValue())
            setParameterInGesture(*ranged, ranged->getDefaultValue());
    }

    readExtraState(snapshot.getChildWithName(state::extraType));
    vary.read(snapshot.getChildWithName(state::varyType));
}

} // namespace ambient
