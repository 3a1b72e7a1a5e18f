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

bool BaseProcessor::differsFromLoadedSound()
{
    const auto now = createSnapshot();
    juce::ValueTree loaded;

    {
        const juce::ScopedLock lock(stateLock);
        loaded = loadedSound;
    }

    return !loaded.isValid() || !isSameSnapshot(loaded, now);
}

} // namespace ambient
