// Constants the DSP files share. Plain C++: the engine builds without the JUCE modules.
#pragma once

namespace diriz_azurova
{

constexpr float pi = 3.14159265358979323846f;
constexpr float twoPi = 2.0f * pi; // the float nearest 2π, as the literal would give

// A one-pole filter's cutoff stays below this fraction of the sample rate, under the Nyquist frequency,
// where its coefficient formula stops meaning a cutoff.
constexpr float highestOnePoleCutoff = 0.49f;

// Points of each grain window table; the table holds one more, so that the interpolated read at the
// last index needs no bounds test. Here rather than beside the windows because the vector kernels
// read the tables and must include nothing with inline functions (see DspKernelsImpl.h).
constexpr int windowPoints = 1024;

// The longest run of samples the engine renders a voice over in one go (its buffers hold this many);
// the vector kernels are written for it.
constexpr int maxRunSamples = 64;

} // namespace diriz_azurova
