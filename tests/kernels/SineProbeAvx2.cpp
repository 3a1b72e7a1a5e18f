// Compiles the kernel source into its own namespace so that its sineOf can be run directly on
// eight floats.
#define NIMBET_KERNEL_NAMESPACE sine_probe_avx2_kernels
#define NIMBET_KERNEL_NAME "sine probe avx2"
#include "effect/DspKernelsImpl.h"

#include "tests/kernels/SineProbe.h"

void diriz_azurova::sine_probe::avx2Sines(const float* x, float* out)
{
    using namespace diriz_azurova::sine_probe_avx2_kernels;
    store8(out, sineOf(load8(x)));
}
