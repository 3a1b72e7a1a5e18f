#pragma once

// Bottom-up sizes of the layout tree, and the fixed dimensions both measuring and placement use.

#include "toolkit/layout/LayoutDescription.h"

namespace vx::layout
{

constexpr float sectionHeaderHeight = 24.0f;
constexpr float sectionChrome = 36.0f;    // header plus bottom margin
constexpr float sectionPadding = 12.0f;   // left and right, inside a section
constexpr float stripHeight = 48.0f;      // optional strip under a section header
constexpr float groupTitleHeight = 20.0f; // title strip band above a group's rows
constexpr float gap = 8.0f;               // between siblings, bands and areas

float unitWidth(const Row& row);
float rowHeight(const Row& row, bool compact);
float rowWidth(const Row& row); // natural width: units times unit width

// Sets width, height (and groupWidth for sections with groups) on the node and all below it.
void measure(Node& node);

bool treeGrows(const Node& node);

// Rough width of the title in the header's title font, from character classes alone.
float estimateTitleWidth(const juce::String& title);

int sourceStripWidth(const std::vector<SourceItem>& items);

} // namespace vx::layout
