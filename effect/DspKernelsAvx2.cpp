// The kernels compiled with AVX2 and FMA (see effect/CMakeLists.txt); only called where the processor
// has both.
#define NIMBET_KERNEL_NAMESPACE avx2_kernels
#define NIMBET_KERNEL_NAME "avx2"
#include "DspKernelsImpl.h"
