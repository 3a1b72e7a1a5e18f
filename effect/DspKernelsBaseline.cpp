// The kernels for every processor of the architecture: the x86-64 baseline, or NEON on aarch64 (and
// the portable forms on any other architecture the code is built for).
#define NIMBET_KERNEL_NAMESPACE baseline_kernels
#if defined(__aarch64__)
#define NIMBET_KERNEL_NAME "neon"
#else
#define NIMBET_KERNEL_NAME "baseline"
#endif
#include "DspKernelsImpl.h"
