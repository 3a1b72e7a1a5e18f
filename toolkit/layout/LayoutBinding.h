#pragma once

// How a control tells the layout machinery (section dice among others) which parameter it stands
// for and which cell it sits in.

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx::layout
{

// Tags the component with the parameter and its cell; an empty cell name means the cell is named
// after the parameter.
void bindToCell(juce::Component& component, const juce::String& parameterID, const juce::String& cellName);

} // namespace vx::layout
