#pragma once

// The text --info prints: what a DAW learns about the plug-in when it scans and loads it.

#include "tools/host/PluginLoader.h"

namespace nimbet::render
{

// Asks the plug-in about bus arrangements, so it must not be prepared. Programs are listed by the
// plug-in's own numbers, the same in both formats.
juce::String describePlugin(const host::LoadedPlugin& loaded);

} // namespace nimbet::render
