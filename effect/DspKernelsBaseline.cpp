// The kernels for every x86-64 processor (and for any other architecture the code is built for).
#define NIMBET_KERNEL_NAMESPACE baseline_kernels
#define NIMBET_KERNEL_NAME "baseline"
#include "DspKernelsImpl.h"
