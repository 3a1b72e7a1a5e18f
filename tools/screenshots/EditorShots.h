#pragma once

// The pictures of the real editor: the effect's window idle and with grains playing, the same
// window with the preset menu open, with a knob's menu open, with a value being typed, at its
// smallest size with the save dialog, and the generic editor for the same processor. Each is written
// as <folder>/<name>.png at scale 1 and <folder>/<name>@2x.png at scale 2.

#include <juce_core/juce_core.h>

namespace nimbet::screenshots
{

// Writes every picture and names each file on stdout; false when one could not be made. The menu
// is a real window, so it needs a display with a window manager (xvfb-run with openbox will do).
bool writeEditorShots(const juce::File& folder);

} // namespace nimbet::screenshots
