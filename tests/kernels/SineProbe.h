#pragma once

// The void's sine polynomial as each kernel build compiles it, eight values at a time. The polynomial is
// internal to the kernels' source, so each probe compiles that source again with the same flags as the
// build it stands for and calls the polynomial directly.

namespace diriz_azurova::sine_probe
{
void baselineSines(const float* x, float* out);
void avx2Sines(const float* x, float* out); // built on x86-64 only
} // namespace diriz_azurova::sine_probe
