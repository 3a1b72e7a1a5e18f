#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vx
{

// A line thickness of at least one physical pixel: thin requested widths are widened so they
// neither vanish nor blur on a scaled display.
float hairline(juce::Graphics& g, float width);

} // namespace vx
