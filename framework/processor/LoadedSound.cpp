// The sound as the last program or preset loaded or saved left it, for the preset bar's modified
// mark: a snapshot, compared the way undo compares its steps.

#include "framework/processor/BaseProcessor.h"

namespace ambient
{

void BaseProcessor::rememberLoadedSound()
{
    auto sound = createSnapshot();
    const juce::ScopedLock lock(stateLock);
    loadedSound = std::move(sound);
}

void BaseProcessor::forgetLoadedSound()
{
    const juce::ScopedLock lock(stateLock);
    loadedSound = {};
}

bool BaseProcessor::differsFromLoadedSound()
{
    return differsFromLoadedSound(createSnapshot());
}

bool BaseProcessor::differsFromLoadedSound(const juce::ValueTree& sound)
{
    juce::ValueTree loaded;

    {
        const juce::ScopedLock lock(stateLock);
        loaded = loadedSound;
    }

    return !loaded.isValid() || !isSameSnapshot(loaded, sound);
}

} // namespace ambient
