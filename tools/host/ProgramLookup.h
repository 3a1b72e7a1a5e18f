#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace nimbet::host
{

// A program by its name (any case) or its index from 0; -1 when there is none.
int findProgram(juce::AudioPluginInstance& plugin, const juce::String& nameOrIndex);

} // namespace nimbet::host
