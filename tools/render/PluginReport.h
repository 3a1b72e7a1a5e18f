#pragma once

// The text --info prints: what a DAW learns about the plug-in when it scans and loads it.

#include "tools/host/PluginLoader.h"

namespace nimbet::render
{

// Asks the plug-in about bus arrangements, so it must not be prepared. Programs are listed by the
// plug-in's own numbers, the same in both formats.
juce::String describePlugin(const host::LoadedPlugin& loaded);

// How long a render may run on after its input, at most: the tail the plug-in reports, or where its
// format gives none (JUCE's LV2 host cannot ask, LV2 having no such property) the tail the effect
// reports through VST3. Renders stop earlier once the output has gone quiet.
double tailToRender(juce::AudioPluginInstance& plugin);

} // namespace nimbet::render
