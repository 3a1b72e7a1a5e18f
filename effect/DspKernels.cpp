#include "DspKernels.h"

namespace diriz_azurova
{

namespace baseline_kernels
{
extern const DspKernels kernels;
}

#if NIMBET_HAVE_AVX2_KERNELS
namespace avx2_kernels
{
extern const DspKernels kernels;
}
#endif

const DspKernels& baselineDspKernels() noexcept
{
    return baseline_kernels::kernels;
}

const DspKernels& bestDspKernels() noexcept
{
#if NIMBET_HAVE_AVX2_KERNELS
    // The check includes the operating system's support for the wider registers.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return avx2_kernels::kernels;
#endif
    return baseline_kernels::kernels;
}

} // namespace diriz_azurova
