// Loading and saving user preset files: the snapshot form of the state as XML text.

#include "framework/processor/BaseProcessor.h"
#include "framework/processor/StateTree.h"
#include "framework/processor/StoredXml.h"

namespace ambient
{
namespace
{
// JUCE's own file replacement moves its temporary file into place even when a write came up short
// (a full disk reports no error for a partial write), so the temporary copy is read back first:
// a failed save never replaces a good preset of the same name.
bool writeWhole(const juce::File& file, const juce::String& text)
{
    juce::TemporaryFile temporary(file);

    {
        juce::FileOutputStream out(temporary.getFile());

        if (!out.openedOk() || !out.write(text.toRawUTF8(), text.getNumBytesAsUTF8()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.getFile().loadFileAsString() == text && temporary.overwriteTargetFileWithTemporary() &&
           file.loadFileAsString() == text;
}
} // namespace

void BaseProcessor::setCurrentPresetFile(const juce::File& file)
{
    const juce::ScopedLock lock(stateLock);
    currentPresetFile = file;
}

juce::File BaseProcessor::getCurrentPresetFile() const
{
    const juce::ScopedLock lock(stateLock);
    return currentPresetFile;
}

bool BaseProcessor::loadUserPreset(const juce::File& file)
{
    if (!file.existsAsFile())
        return false;

    juce::MemoryBlock bytes;

    if (!file.loadFileAsData(bytes))
        return false;

    const auto xml = parseStoredXmlBytes(static_cast<const char*>(bytes.getData()), bytes.getSize());

    if (xml == nullptr)
        return false;

    const auto tree = juce::ValueTree::fromXml(*xml);

    performUndoable(
        [this, &tree, &file]
        {
            applySnapshot(tree);
            setCurrentPresetName(UserPresets::presetNameOf(file));
            setCurrentPresetFile(file);
        });
    rememberLoadedSound();

    return true;
}

bool BaseProcessor::saveUserPreset(const juce::String& name, const juce::String& category,
                                   bool withRecordedAudio)
{
    const auto trimmedName = name.trim();

    if (trimmedName.isEmpty())
        return false;

    const auto file = userPresets.fileFor(trimmedName, category.trim());

    if (!file.getParentDirectory().createDirectory())
        return false;

    auto snapshot = createSnapshot();
    if (withRecordedAudio)
    {
        auto extra = snapshot.getChildWithName(state::extraType);
        writeRecordedAudio(extra);
    }

    const auto xml = snapshot.createXml();

    if (xml == nullptr)
        return false;

    if (!writeWhole(file, xml->toString()))
        return false;

    setCurrentPresetName(trimmedName);
    setCurrentPresetFile(file);
    rememberLoadedSound();
    sendChangeMessage();
    return true;
}

} // namespace ambient
