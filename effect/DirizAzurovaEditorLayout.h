#pragma once

// The effect's editor described for the layout engine: which control goes where.

#include "toolkit/layout/LayoutDescription.h"

namespace diriz_azurova
{

vx::layout::Spec makeEditorSpec();

} // namespace diriz_azurova
