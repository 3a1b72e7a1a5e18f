#pragma once

// Puts a component into a named cell of a computed layout at the editor's scale.

#include "toolkit/layout/LayoutResult.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx::layout
{

// The cell's pixel rectangle at scale s. Edges are rounded, not sizes, so touching cells stay
// touching; an unknown name gives an empty rectangle at the origin.
juce::Rectangle<int> cellBounds(const Result& layout, const juce::String& cellName, float s);

// Sets the component's bounds to the cell (given in the editor's coordinates, converted into the
// parent's when the parent is not the editor) and hands a coloured cell's group colour to the
// first slider of the component as its arcColour.
void place(const Result& layout, juce::Component& component, const juce::String& cellName, float s);

} // namespace vx::layout
