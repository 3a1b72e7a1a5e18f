#pragma once

#include "toolkit/layout/LayoutDescription.h"
#include "toolkit/layout/LayoutResult.h"

namespace vx::layout
{

// Measures the Spec, chooses the design size on the 8-unit grid and places every cell. Bad
// proportions never stop it: they only add messages to the result.
Result computeLayout(Spec spec);

} // namespace vx::layout
