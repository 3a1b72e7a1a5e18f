// Factory programs: "Init" and the effect's list, applied as one undoable change.

#include "framework/processor/BaseProcessor.h"

namespace ambient
{

// The programs vector is the one source for the count, and the range checks on an index elsewhere
// rest on it.
int BaseProcessor::getNumPrograms()
{
    return static_cast<int>(programs.size());
}

int BaseProcessor::getCurrentProgram()
{
    const juce::ScopedLock lock(stateLock);
    return currentProgram;
}

const juce::String BaseProcessor::getProgramName(int index)
{
    return index >= 0 && index < getNumPrograms() ? programs[(size_t)index].name : juce::String();
}

juce::String BaseProcessor::getCurrentPresetName() const
{
    const juce::ScopedLock lock(stateLock);
    return currentPresetName;
}

void BaseProcessor::setCurrentPresetName(const juce::String& name)
{
    const juce::ScopedLock lock(stateLock);
    currentPresetName = name;
}

void BaseProcessor::setCurrentProgram(int index)
{
    // An index outside the list changes nothing, and the host is not told of a program change.
    if (index < 0 || index >= getNumPrograms())
        return;

    // The whole program goes in as one change, so a single undo takes back all the parameters
    // together.
    performUndoable([this, index] { applyProgram(index); });
    rememberLoadedSound();
    updateHostDisplay(ChangeDetails().withProgramChanged(true));
}

// Reads the list without a range check, so the caller must have checked index first.
void BaseProcessor::applyProgram(int index)
{
    const auto& program = programs[(size_t)index];

    {
        // Held for the name fields only and released before the loop, so parameter listeners are
        // not called under this lock.
        const juce::ScopedLock lock(stateLock);
        currentProgram = index;
        currentPresetName = program.name;
        currentPresetFile = juce::File();
    }

    // Every parameter is set: the ones a program leaves out return to their defaults.
    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);

        if (ranged == nullptr)
            continue;

        const auto& range = ranged->getNormalisableRange();
        // The default is already normalised, whereas program entries are in plain units and need
        // converting: 12 in a linear 0 to 10 range snaps to 10 and becomes 1.0.
        auto value = ranged->getDefaultValue();

        for (const auto& entry : program.values)
            if (entry.parameterID == ranged->getParameterID())
                value = range.convertTo0to1(range.snapToLegalValue(entry.value));

        ranged->beginChangeGesture();
        ranged->setValueNotifyingHost(value);
        ranged->endChangeGesture();
    }

    programLoaded(index);
    getVary().read(juce::ValueTree());
}

} // namespace ambient
