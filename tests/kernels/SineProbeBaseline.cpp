// The separate namespace keeps this copy's names apart from the other probe's, so one program can
// link both.
#define NIMBET_KERNEL_NAMESPACE sine_probe_baseline_kernels
#define NIMBET_KERNEL_NAME "sine probe baseline"
#include "effect/DspKernelsImpl.h"

#include "tests/kernels/SineProbe.h"

void diriz_azurova::sine_probe::baselineSines(const float* x, float* out)
{
    using namespace diriz_azurova::sine_probe_baseline_kernels;
    store8(out, sineOf(load8(x)));
}
