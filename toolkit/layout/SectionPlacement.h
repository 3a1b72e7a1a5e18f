#pragma once

#include "toolkit/layout/LayoutDescription.h"
#include "toolkit/layout/LayoutResult.h"

namespace vx::layout
{

// Places a measured section in its rectangle: its record, strip, rows or groups, and the header
// items at its top right. Spare height is spread between the rows.
void placeSection(const Node& section, float x, float y, float w, float h, Result& result);

} // namespace vx::layout
