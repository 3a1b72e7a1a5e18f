// The state tree in its two forms: the host's (with program, preset name and Random amount) and the
// snapshot kept by undo and preset files; writing it, and applying either form back.

#include "framework/processor/BaseProcessor.h"
#include "framework/processor/StateTree.h"
#include "framework/processor/StoredXml.h"

#include <cmath>
#include <map>

namespace ambient
{

std::optional<float> state::readStoredValue(const juce::ValueTree& parameterChild)
{
    if (!parameterChild.hasProperty(valueProperty))
        return std::nullopt;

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

// A stored property as a finite number; nothing for anything else ("large", "1.5x", "nan").
std::optional<double> readNumber(const juce::var& stored)
{
    const auto text = stored.toString().trim();

    if (!text.containsOnly("0123456789+-.eE") || !text.containsAnyOf("0123456789"))
        return std::nullopt;

    const auto value = text.getDoubleValue();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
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

    getVary().write(copy);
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

    if (const auto scale = getEditorScale())
        tree.setProperty(state::editorScale, *scale, nullptr);

    // Only when on, so that a state of a project that never used it stays as it was.
    if (isRepeatable())
        tree.setProperty(state::repeatable, 1, nullptr);

    // Likewise only when the sound was changed since its program or preset was chosen.
    if (differsFromLoadedSound(tree))
        tree.setProperty(state::presetModified, 1, nullptr);

    auto extra = tree.getChildWithName(state::extraType);
    writeRecordedAudio(extra);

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
    // Per ID the last child counts, as in the value-tree state.
    std::map<juce::String, std::optional<float>> storedValues;

    for (auto child : tree)
    {
        if (!child.hasProperty(state::idProperty))
            continue;

        const auto stored = state::readStoredValue(child);

        // Without its "value" the value-tree state gives the parameter its default.
        if (!stored.has_value())
            child.removeProperty(state::valueProperty, nullptr);

        storedValues[child[state::idProperty].toString()] = stored;
    }

    // Kept apart from the parameters' tree, so that no snapshot (undo step, preset file) holds it.
    if (const auto scale = readNumber(tree.getProperty(state::editorScale)))
        setEditorScale(static_cast<float>(*scale));
    tree.removeProperty(state::editorScale, nullptr);

    // A project's setting: a state without it (or from before it existed) plays as it always did.
    const auto repeatableValue = readNumber(tree.getProperty(state::repeatable));
    setRepeatable(repeatableValue.has_value() && *repeatableValue > 0.5);
    tree.removeProperty(state::repeatable, nullptr);

    const auto modifiedValue = readNumber(tree.getProperty(state::presetModified));
    const bool restoredModified = modifiedValue.has_value() && *modifiedValue > 0.5;
    tree.removeProperty(state::presetModified, nullptr);

    // The effect reads its part below; the parameters' tree never keeps it (every state and snapshot
    // writes it afresh), so recorded audio in it is not held twice.
    const auto extra = tree.getChildWithName(state::extraType);
    tree.removeChild(extra, nullptr);

    if (!tree.hasProperty(state::randomAmount))
        tree.setProperty(state::randomAmount, static_cast<double>(state::defaultRandomAmount), nullptr);

    {
        const juce::ScopedLock lock(stateLock);
        parameters.replaceState(tree);
        currentProgram = static_cast<int>(tree.getProperty(state::preset, 0));
        currentPresetName = tree.getProperty(state::presetName, "Init").toString();
        // The state does not say which file its preset came from.
        currentPresetFile = juce::File();
    }

    // The value-tree state leaves a parameter alone when its plain value already matches, but a
    // host may have set a switch to any normalised value (0.13 is "off" as much as 0 is), and the
    // parameter keeps that raw value. Every parameter must read back exactly what was stored, or its
    // default when nothing usable was, and the host hears of each one that moves.
    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);

        if (ranged == nullptr)
            continue;

        const auto stored = storedValues.find(ranged->getParameterID());
        const auto expected = stored != storedValues.end() && stored->second.has_value()
                                  ? ranged->convertTo0to1(*stored->second)
                                  : ranged->getDefaultValue();

        if (ranged->getValue() != expected)
            ranged->setValueNotifyingHost(expected);
    }

    readExtraState(extra);
    getVary().read(tree.getChildWithName(state::varyType));

    // The program or preset the sound was changed from is not in the state, only that it was: the mark
    // stays until the next program or preset is loaded or saved.
    if (restoredModified)
        forgetLoadedSound();
    else
        rememberLoadedSound();
    announceParameterValues();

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

std::optional<float> BaseProcessor::getEditorScale() const
{
    const auto scale = editorScale.load();
    return scale > 0.0f ? std::optional<float>(scale) : std::nullopt;
}

void BaseProcessor::setEditorScale(float scale)
{
    if (std::isfinite(scale))
        editorScale = juce::jlimit(smallestEditorScale, largestEditorScale, scale);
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
    getVary().read(snapshot.getChildWithName(state::varyType));
}

} // namespace ambient
