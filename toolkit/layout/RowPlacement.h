#pragma once

#include "toolkit/layout/LayoutDescription.h"
#include "toolkit/layout/LayoutResult.h"

namespace vx::layout
{

// Adds one cell per item of the row (and a caption per labelled item) to the result. The row is
// centred in width unless it is a stretch row, whose slots share the spare width by units.
void placeRow(const Row& row, float x, float y, float width, bool compact, int colour, Result& result);

} // namespace vx::layout
