// The vectorised inner loops, written once with the compiler's generic vector types and compiled once
// per instruction set (DspKernelsBaseline.cpp, DspKernelsAvx2.cpp), each in a namespace of its own.
//
// Voices: a voice's read position, age and fade advance linearly within a run, so eight samples of one
// voice are computed side by side: window lookup, attack, read position (exactly p0 + j·rate, which is
// what the per-sample additions give as long as they round nothing), interpolated stereo read and the
// two bus products. The bus keeps summing voices in voice order per sample. Reads are four-float loads
// (both channels of two neighbouring frames; the buffers carry a guard copy of their first frame so no
// load needs a wrap test) turned into lanes by a 4 × 4 transpose; at the original pitch the frames are
// consecutive and come with plain loads. Not gathers: a group would take four, and gathers are slow on
// AMD's processors and, since the microcode that mitigates Gather Data Sampling, on most of Intel's,
// while loads and in-lane shuffles are fast everywhere. Everything that is the same for a whole run
// (gains, masks, pointers) stays in registers, ages and sample indices step a group at a time, and
// fused multiply-adds take the interpolations and the bus sums: the loop is bound by its instruction
// count, not by memory, so every instruction saved per group shows.
//
// Void: the eight lines are the eight lanes of one pass per sample: the modulation sines, read
// positions, interpolated reads (two gathers per sample where the processor has them, few enough to
// cost little where gathers are slow), damping, the Householder sum and the new line inputs; the lines
// are stored interleaved, so a sample's eight writes are one store. The sines come from a
// single-precision polynomial good to about 1e-7, where a library call per line per sample used to cost
// more than the rest of the network.
//
// Where the processor fuses multiply-adds they are fused; results differ from the baseline build in the
// last bits only, and each build is deterministic.
//
// On aarch64 the three loops have NEON forms of their own, written on the two 128-bit halves of each
// eight-lane group: GCC keeps a 256-bit generic vector that lives across statements in memory there,
// and takes its shuffles, conversions and comparisons apart lane by lane, which made the voice loop
// five times the AVX2 build's length. Each lane goes through the same operations in the same order as
// in the portable loops, so the output is the same to the bit. Reads are per-lane loads (NEON has no
// gathers): the voice's frames four floats at a time, transposed with trn, the window's two. NEON
// always fuses multiply-adds, so the aarch64 build rounds like the AVX2 build, not like the x86-64
// baseline. scripts/kernel-loop-counts.py counts each build's loop instructions per sample.
//
// No function here is shared with another translation unit: everything is static, so the linker can
// never hand baseline code a helper compiled for AVX2.
//
// The files: DspKernelsShared.h (types, helpers, constants), DspKernelsPortable.h (the loops on generic
// vectors), DspKernelsNeon.h (the aarch64 loops); this one picks the loops and makes the table.
#include "DspKernelsShared.h"

#if NIMBET_KERNEL_NEON_LOOPS
#include "DspKernelsNeon.h"
#else
#include "DspKernelsPortable.h"
#endif

namespace diriz_azurova::NIMBET_KERNEL_NAMESPACE
{

extern const DspKernels kernels;
const DspKernels kernels{NIMBET_KERNEL_NAME, renderVoiceRun, runVoidNetwork, readDelayRun};

} // namespace diriz_azurova::NIMBET_KERNEL_NAMESPACE
