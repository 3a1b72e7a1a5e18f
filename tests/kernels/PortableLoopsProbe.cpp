// Compiles the kernel source into a namespace of its own, with the portable-loops switch set
// before the include, and returns that copy's kernels.
#define NIMBET_KERNEL_PORTABLE_LOOPS 1
#define NIMBET_KERNEL_NAMESPACE portable_loops_kernels
#define NIMBET_KERNEL_NAME "portable loops"
#include "effect/DspKernelsImpl.h"

#include "tests/kernels/PortableLoopsProbe.h"

const diriz_azurova::DspKernels& diriz_azurova::portable_loops_probe::portableLoops() noexcept
{
    return portable_loops_kernels::kernels;
}
