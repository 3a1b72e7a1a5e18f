/*
 * Filters dragged paths by existence and extension, stopping at the first match.
 */
#include "framework/editor/AudioFileDrop.h"

namespace ambient
{

bool isAcceptedAudioFile(const juce::File& file)
{
    // File::hasFileExtension ignores case, so "MP3" counts.
    return file.existsAsFile() && file.hasFileExtension(audioFileExtensions);
}

juce::File firstAcceptedAudioFile(const juce::StringArray& paths)
{
    // Relative paths are skipped before a File is built, since JUCE asserts on them.
    for (const auto& path : paths)
        if (juce::File::isAbsolutePath(path))
            if (const juce::File file(path); isAcceptedAudioFile(file))
                return file;
    return {};
}

} // namespace ambient
