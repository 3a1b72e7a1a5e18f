#pragma once

// Loads an LV2 bundle from disk through JUCE's LV2 hosting, the way an LV2 host would, and makes
// sure the plug-in it got is the one in that bundle and not another copy of it elsewhere.

#include "tools/host/PluginLoader.h"

namespace nimbet::host
{

// Must run on the message thread (a juce::ScopedJuceInitialiser_GUI must exist).
LoadedPlugin loadLv2Plugin(const juce::File& bundle, double sampleRate = 48000.0, int blockSize = 512);

} // namespace nimbet::host
