#pragma once

// Gives a hosted plug-in the sound the command line asks for (a program or a user preset, then the
// --set values), saying what each step set, as the plug-in shows it.

#include "tools/host/PluginLoader.h"
#include "tools/render/CommandLine.h"
#include "tools/render/ProgressBoard.h"

namespace nimbet::render
{

// Returns an error text, or an empty string once the plug-in has the sound; with a board, says what it
// set there. Before the plug-in is prepared (an LV2 host passes the values on with the first block).
// Message thread.
juce::String applySound(host::LoadedPlugin& loaded, const Options& options, ProgressBoard* board);

} // namespace nimbet::render
