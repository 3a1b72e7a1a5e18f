#pragma once

// The generic editor's grid: how many columns and rows a number of controls takes, the editor's
// design size for it, and where each control sits at a scale.

#include <juce_graphics/juce_graphics.h>

namespace ambient
{

struct GenericGrid
{
    int columns = 1;
    int rows = 0;
    int designWidth = 0;
    int designHeight = 0;
};

// Cell pitch and the parts of the design size around the grid, in design units.
constexpr int genericCellWidth = 104;
constexpr int genericCellHeight = 122;
constexpr int genericMinimumWidth = 900;

GenericGrid makeGenericGrid(int numControls);

// What kind of control a cell holds; switches and lists are centred at their own height.
enum class GenericCellKind
{
    knob,
    button,
    choice
};

// Bounds of control `index` inside the content area at scale s.
juce::Rectangle<int> genericControlBounds(juce::Rectangle<int> area, float s, int columns, int index,
                                          GenericCellKind kind);

} // namespace ambient
