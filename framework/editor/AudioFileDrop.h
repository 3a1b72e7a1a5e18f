#pragma once

// Which dragged files the editor treats as audio: existing files with a common audio extension.

#include <juce_core/juce_core.h>

namespace ambient
{

constexpr const char* audioFileExtensions = "wav;aif;aiff;flac;ogg;mp3";

bool isAcceptedAudioFile(const juce::File& file);

// The first accepted file of a drag, in the drag's order; a non-existent File when there is none.
juce::File firstAcceptedAudioFile(const juce::StringArray& paths);

} // namespace ambient
