/*
 * Chooses a grid for a number of controls and computes the pixel rectangle of each cell's control.
 * Cells are filled row by row, and the grid as a whole is centred across the area.
 */
#include "framework/editor/GenericGrid.h"

#include <algorithm>

namespace ambient
{
namespace
{

constexpr int sideMargin = 44;
constexpr int verticalMargin = 102;
constexpr float cellInset = 5.0f;
constexpr float gridTop = 16.0f;
constexpr float buttonHeight = 30.0f;
constexpr float choiceHeight = 54.0f;

// Up to four controls share one row, and zero still gives one column so that the row count can be
// divided by it.
int columnsFor(int n)
{
    if (n <= 4)
        return std::max(1, n);
    if (n <= 8)
        return 4;
    if (n <= 10)
        return 5;
    return 6;
}

} // namespace

GenericGrid makeGenericGrid(int numControls)
{
    GenericGrid grid;
    grid.columns = columnsFor(numControls);
    // Division rounded up: 9 controls in 5 columns give (8 + 5) / 5 = 2 rows, and no controls give
    // 0.
    grid.rows = (numControls - 1 + grid.columns) / grid.columns;
    grid.designWidth = std::max(grid.columns * genericCellWidth + sideMargin, genericMinimumWidth);
    grid.designHeight = grid.rows * genericCellHeight + verticalMargin;
    return grid;
}

juce::Rectangle<int> genericControlBounds(juce::Rectangle<int> area, float s, int columns, int index,
                                          GenericCellKind kind)
{
    // Protects the division and remainder below from a column count of zero.
    columns = std::max(1, columns);
    const auto inset = static_cast<int>(cellInset * s);
    const auto cw = static_cast<float>(genericCellWidth) * s;
    const auto ch = static_cast<float>(genericCellHeight) * s;
    const auto column = static_cast<float>(index % columns);
    const auto row = static_cast<float>(index / columns);

    const auto x =
        static_cast<int>((static_cast<float>(area.getWidth()) - static_cast<float>(columns) * cw) * 0.5f +
                         static_cast<float>(area.getX()) + column * cw) +
        inset;
    auto y = static_cast<int>(static_cast<float>(area.getY()) + gridTop * s + ch * row) + inset;
    // The inset comes off both sides, so neighbours at scale 1 are about 10 pixels apart.
    const auto w = std::max(0, static_cast<int>(cw) - 2 * inset);
    const auto h = std::max(0, static_cast<int>(ch) - 2 * inset);

    if (kind == GenericCellKind::knob)
        return {x, y, w, h};

    const auto ownHeight =
        static_cast<int>((kind == GenericCellKind::button ? buttonHeight : choiceHeight) * s);
    // Buttons and choices keep their own height and sit in the middle of the cell: with h at 100
    // and scale 1, a button moves down by 35.
    y += (h - ownHeight) / 2;
    return {x, y, w, ownHeight};
}

} // namespace ambient
