#pragma once

// The kernels' portable loops, compiled for aarch64 beside the NEON loops the product runs there, so
// that a test can hold the two to each other.

#include "effect/DspKernels.h"

namespace diriz_azurova::portable_loops_probe
{
const DspKernels& portableLoops() noexcept;
} // namespace diriz_azurova::portable_loops_probe
