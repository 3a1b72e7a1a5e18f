#pragma once

// Where the shell puts its header bars, help bar and content at a given editor size. Everything is
// worked out in design units times the editor scale, so the window can be any size within its limits.

#include <juce_graphics/juce_graphics.h>

namespace ambient
{

// Design heights of the dark header strip and of the help bar along the bottom.
constexpr float headerDesignHeight = 36.0f;
constexpr float helpBarDesignHeight = 26.0f;

// Editor width over design width; 1 when there is no design width.
float editorScale(int editorWidth, int designWidth);

// Nearest integer, halves to even.
int roundHalfEven(double value);

// The rows between header and help bar.
juce::Rectangle<int> contentArea(int width, int height, float scale);

// Height of the dark band at the top, for vxDarkTop.
int darkTopHeight(float scale);

struct HeaderBounds
{
    juce::Rectangle<int> presetBar;
    juce::Rectangle<int> randomBar;
    juce::Rectangle<int> advancedButton; // empty when it gets no room
    juce::Rectangle<int> helpBar;
};

// Default arrangement: the bars right of the effect's title, the brand reserved at the right.
HeaderBounds classicHeader(int width, int height, float scale, bool advancedVisible);

// Arrangement around the product mark once the editor follows a layout.
HeaderBounds layoutHeader(int width, int height, float scale);

// Width the layout-mode header keeps at the left for product name (and tagline from 900 units).
float layoutLeftBlock(float designWidth);
// Width it keeps at the right for the brand (the bare mark below 680 units).
float layoutRightBlock(float designWidth);

// A design-unit rectangle in pixels, each of x, y, width and height scaled and rounded.
juce::Rectangle<int> scaledDesignRect(float x, float y, float w, float h, float scale);

} // namespace ambient
