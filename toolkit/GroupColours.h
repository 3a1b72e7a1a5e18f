#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vx
{

// Colour of the group at this index; any integer wraps into the six colours, negatives too.
juce::Colour groupColour(int index);

} // namespace vx
