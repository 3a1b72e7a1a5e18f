#pragma once

// What the layout-driven editor paints behind its controls: section panels and titles, dividers
// between neighbouring groups, group title strips and captions.

#include "toolkit/layout/LayoutResult.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace vx::layout
{

// Decides whether a group's title strip is drawn active; empty means every strip is.
using GroupActive = std::function<bool(const GroupHeader&)>;

void paintDecorations(const Result& layout, juce::Graphics& g, float s, const GroupActive& groupActive);

// The x (design units, before scaling) of the divider between two neighbouring groups.
float dividerPosition(const Result& layout, const SectionInfo& section, const GroupHeader& left,
                      const GroupHeader& right);

} // namespace vx::layout
