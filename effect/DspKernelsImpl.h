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
#include "DspConstants.h"
#include "DspKernels.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__AVX__)
#include <immintrin.h>
#endif
#if defined(__aarch64__)
#include <arm_neon.h>
#endif

// Whether mulAdd and mulSub round once.
#if defined(__FMA__) || defined(__aarch64__)
#define NIMBET_KERNEL_FUSES 1
#else
#define NIMBET_KERNEL_FUSES 0
#endif

// The NEON loops, unless a test asks for the portable ones to hold them against.
#if defined(__aarch64__) && !defined(NIMBET_KERNEL_PORTABLE_LOOPS)
#define NIMBET_KERNEL_NEON_LOOPS 1
#else
#define NIMBET_KERNEL_NEON_LOOPS 0
#endif

#ifndef NIMBET_KERNEL_NAMESPACE
#error "define NIMBET_KERNEL_NAMESPACE before including DspKernelsImpl.h"
#endif

namespace diriz_azurova::NIMBET_KERNEL_NAMESPACE
{

namespace
{
typedef float f8 __attribute__((vector_size(32)));
typedef float f4 __attribute__((vector_size(16)));
typedef double d4 __attribute__((vector_size(32)));
typedef int32_t i8 __attribute__((vector_size(32)));
typedef int32_t i4 __attribute__((vector_size(16)));
typedef int64_t l4 __attribute__((vector_size(32)));

constexpr int lanes = 8;
constexpr int maxVoiceRun = 64;

inline f8 splat(float x)
{
    return f8{x, x, x, x, x, x, x, x};
}
inline i8 splat(int32_t x)
{
    return i8{x, x, x, x, x, x, x, x};
}
inline d4 splat(double x)
{
    return d4{x, x, x, x};
}

inline f8 load8(const float* p)
{
    f8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline f4 load4(const float* p)
{
    f4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store8(float* p, f8 v)
{
    std::memcpy(p, &v, sizeof v);
}

#if defined(__aarch64__)
// The two NEON registers of an eight-lane vector, and back; GCC keeps them in registers.
inline float32x4_t lowHalf(f8 v)
{
    return (float32x4_t)__builtin_shufflevector(v, v, 0, 1, 2, 3);
}
inline float32x4_t highHalf(f8 v)
{
    return (float32x4_t)__builtin_shufflevector(v, v, 4, 5, 6, 7);
}
inline int32x4_t lowHalf(i8 v)
{
    return (int32x4_t)__builtin_shufflevector(v, v, 0, 1, 2, 3);
}
inline int32x4_t highHalf(i8 v)
{
    return (int32x4_t)__builtin_shufflevector(v, v, 4, 5, 6, 7);
}
inline float64x2_t lowHalf(d4 v)
{
    return (float64x2_t)__builtin_shufflevector(v, v, 0, 1);
}
inline float64x2_t highHalf(d4 v)
{
    return (float64x2_t)__builtin_shufflevector(v, v, 2, 3);
}
inline f8 fromHalves(float32x4_t lo, float32x4_t hi)
{
    return __builtin_shufflevector((f4)lo, (f4)hi, 0, 1, 2, 3, 4, 5, 6, 7);
}
inline i8 fromHalves(int32x4_t lo, int32x4_t hi)
{
    return __builtin_shufflevector((i4)lo, (i4)hi, 0, 1, 2, 3, 4, 5, 6, 7);
}
inline d4 fromHalves(float64x2_t lo, float64x2_t hi)
{
    typedef double d2 __attribute__((vector_size(16)));
    return __builtin_shufflevector((d2)lo, (d2)hi, 0, 1, 2, 3);
}
#endif

// Lane-wise a where the mask is set, else b; masks come from comparisons (all ones or all zeros).
inline f8 select(i8 mask, f8 a, f8 b)
{
    return (f8)((mask & (i8)a) | (~mask & (i8)b));
}

// The smaller and the larger of each pair of lanes, one instruction each where the processor has them.
// lowerOf is for operands that are never NaN.
inline f8 lowerOf(f8 a, f8 b)
{
#if defined(__AVX__)
    return (f8)_mm256_min_ps((__m256)a, (__m256)b);
#elif defined(__aarch64__)
    return fromHalves(vminq_f32(lowHalf(a), lowHalf(b)), vminq_f32(highHalf(a), highHalf(b)));
#else
    return select(b < a, b, a);
#endif
}
// With a NaN in either, returns b, as the peak hold's comparison did.
inline f8 higherOf(f8 a, f8 b)
{
#if defined(__AVX__)
    return (f8)_mm256_max_ps((__m256)a, (__m256)b);
#else
    return select(a > b, a, b);
#endif
}
inline i8 lowerOf(i8 a, i8 b)
{
#if defined(__AVX2__)
    return (i8)_mm256_min_epi32((__m256i)a, (__m256i)b);
#elif defined(__aarch64__)
    return fromHalves(vminq_s32(lowHalf(a), lowHalf(b)), vminq_s32(highHalf(a), highHalf(b)));
#else
    return (i8)select(b < a, (f8)b, (f8)a);
#endif
}
inline f8 absOf(f8 v)
{
    return (f8)((i8)v & splat(0x7fffffff));
}

inline f8 joined(f4 lo, f4 hi)
{
    return __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7);
}
inline i8 joined(i4 lo, i4 hi)
{
    return __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7);
}

// Four rows of four floats in, their first two columns out (row k becomes lane k).
inline void firstTwoColumns(f4 r0, f4 r1, f4 r2, f4 r3, f4& c0, f4& c1)
{
    const f4 t0 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5); // r0[0] r1[0] r0[1] r1[1]
    const f4 t1 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
    c0 = __builtin_shufflevector(t0, t1, 0, 1, 4, 5);
    c1 = __builtin_shufflevector(t0, t1, 2, 3, 6, 7);
}

// Loads four floats at base + offset[k] for each lane k and returns their first two columns: the value
// at each offset and the one after it.
inline void loadPairs(const float* base, i8 offsets, f8& first, f8& second)
{
    // Through memory: eight scalar loads are cheaper than eight lane extractions.
    alignas(32) int32_t offset[lanes];
    std::memcpy(offset, &offsets, sizeof offset);
    f4 a0, b0, a1, b1;
    firstTwoColumns(load4(base + offset[0]), load4(base + offset[1]), load4(base + offset[2]),
                    load4(base + offset[3]), a0, b0);
    firstTwoColumns(load4(base + offset[4]), load4(base + offset[5]), load4(base + offset[6]),
                    load4(base + offset[7]), a1, b1);
    first = joined(a0, a1);
    second = joined(b0, b1);
}

// Adding and removing 1.5 · 2^52 rounds a double of magnitude below 2^51 to the nearest integer, which
// then sits in the low bits of the sum.
constexpr double roundingMagic = 6755399441055744.0;

// floor() of each lane, exact.
inline d4 floorOf(d4 p)
{
#if defined(__AVX__)
    return (d4)_mm256_round_pd((__m256d)p, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
#elif defined(__aarch64__)
    return fromHalves(vrndmq_f64(lowHalf(p)), vrndmq_f64(highHalf(p)));
#else
    const d4 r = (p + splat(roundingMagic)) - splat(roundingMagic);
    return r - (d4)((l4)(r > p) & (l4)splat(1.0));
#endif
}

// floor() of each lane, for values well inside the int32 range.
inline f8 floorOf(f8 x)
{
#if defined(__AVX__)
    return (f8)_mm256_round_ps((__m256)x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
#elif defined(__aarch64__)
    return fromHalves(vrndmq_f32(lowHalf(x)), vrndmq_f32(highHalf(x)));
#else
    // Truncate, then step down where that rounded up.
    const f8 t = __builtin_convertvector(__builtin_convertvector(x, i8), f8);
    return t - (f8)((i8)(t > x) & (i8)splat(1.0f));
#endif
}

inline int64_t floorToInt64(double p)
{
    const auto t = static_cast<int64_t>(p);
    return static_cast<double>(t) > p ? t - 1 : t;
}

// a · b + c, rounded once where the processor fuses it, twice where it does not.
inline f8 mulAdd(f8 a, f8 b, f8 c)
{
#if defined(__FMA__)
    return (f8)_mm256_fmadd_ps((__m256)a, (__m256)b, (__m256)c);
#elif defined(__aarch64__)
    return fromHalves(vfmaq_f32(lowHalf(c), lowHalf(a), lowHalf(b)),
                      vfmaq_f32(highHalf(c), highHalf(a), highHalf(b)));
#else
    return a * b + c;
#endif
}

inline d4 mulAdd(d4 a, d4 b, d4 c)
{
#if defined(__FMA__)
    return (d4)_mm256_fmadd_pd((__m256d)a, (__m256d)b, (__m256d)c);
#elif defined(__aarch64__)
    return fromHalves(vfmaq_f64(lowHalf(c), lowHalf(a), lowHalf(b)),
                      vfmaq_f64(highHalf(c), highHalf(a), highHalf(b)));
#else
    return a * b + c;
#endif
}

// c − a · b, the same way.
inline f8 mulSub(f8 a, f8 b, f8 c)
{
#if defined(__FMA__)
    return (f8)_mm256_fnmadd_ps((__m256)a, (__m256)b, (__m256)c);
#elif defined(__aarch64__)
    return fromHalves(vfmsq_f32(lowHalf(c), lowHalf(a), lowHalf(b)),
                      vfmsq_f32(highHalf(c), highHalf(a), highHalf(b)));
#else
    return c - a * b;
#endif
}

// The eight floats at base + offset[k] (offsets in floats).
inline f8 gather(const float* base, i8 offsets)
{
#if defined(__AVX2__)
    return (f8)_mm256_i32gather_ps(base, (__m256i)offsets, 4);
#else
    // Through memory: eight scalar loads are cheaper than eight lane extractions.
    alignas(32) int32_t at[lanes];
    std::memcpy(at, &offsets, sizeof at);
    return f8{base[at[0]], base[at[1]], base[at[2]], base[at[3]],
              base[at[4]], base[at[5]], base[at[6]], base[at[7]]};
#endif
}

// The sum of all eight lanes, in every lane.
inline f8 sumInEveryLane(f8 v)
{
    v = v + __builtin_shufflevector(v, v, 4, 5, 6, 7, 0, 1, 2, 3);
    v = v + __builtin_shufflevector(v, v, 2, 3, 0, 1, 6, 7, 4, 5);
    return v + __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6);
}

// sin(x) for |x| up to a few thousand, in single precision: x = qπ + r with |r| ≤ π/2 (π in two parts,
// the product qπ taken exactly enough by fused or split steps), then the odd Taylor series to r^13,
// whose truncation error there is below 1e-9. Within 1.1e-7 of the true sine where multiply-adds fuse,
// 1.2e-7 where every step rounds (both under two steps of a float near 1, where the library's sinf is
// within 0.6); the read positions it sets move by at most 1e-5 of a sample.
#if NIMBET_KERNEL_NEON_LOOPS
inline float32x4_t sineOfHalf(float32x4_t x)
{
    const float32x4_t q = vrndmq_f32(vfmaq_f32(vdupq_n_f32(0.5f), x, vdupq_n_f32(0.318309886f)));
    float32x4_t r = vfmsq_f32(x, q, vdupq_n_f32(3.14159274f));
    r = vfmsq_f32(r, q, vdupq_n_f32(-8.74227766e-8f));
    const float32x4_t r2 = vmulq_f32(r, r);
    float32x4_t poly = vdupq_n_f32(1.0f / 6227020800.0f);
    poly = vfmaq_f32(vdupq_n_f32(-1.0f / 39916800.0f), poly, r2);
    poly = vfmaq_f32(vdupq_n_f32(1.0f / 362880.0f), poly, r2);
    poly = vfmaq_f32(vdupq_n_f32(-1.0f / 5040.0f), poly, r2);
    poly = vfmaq_f32(vdupq_n_f32(1.0f / 120.0f), poly, r2);
    poly = vfmaq_f32(vdupq_n_f32(-1.0f / 6.0f), poly, r2);
    const float32x4_t s = vfmaq_f32(r, vmulq_f32(r, r2), poly);
    const int32x4_t sign = vshlq_n_s32(vcvtq_s32_f32(q), 31);
    return vreinterpretq_f32_s32(veorq_s32(vreinterpretq_s32_f32(s), sign));
}
#endif

inline f8 sineOf(f8 x)
{
#if NIMBET_KERNEL_NEON_LOOPS
    // The same steps on each half (see the NEON loops below).
    return fromHalves(sineOfHalf(lowHalf(x)), sineOfHalf(highHalf(x)));
#else
    const f8 q = floorOf(mulAdd(x, splat(0.318309886f), splat(0.5f)));
#if NIMBET_KERNEL_FUSES
    f8 r = mulSub(q, splat(3.14159274f), x);
    r = mulSub(q, splat(-8.74227766e-8f), r);
#else
    // Without fusing, π in three parts short enough that q times each is exact.
    f8 r = x - q * splat(3.140625f);
    r = r - q * splat(9.67502593994140625e-4f);
    r = r - q * splat(1.509957990978376432e-7f);
#endif
    const f8 r2 = r * r;
    f8 poly = splat(1.0f / 6227020800.0f);
    poly = mulAdd(poly, r2, splat(-1.0f / 39916800.0f));
    poly = mulAdd(poly, r2, splat(1.0f / 362880.0f));
    poly = mulAdd(poly, r2, splat(-1.0f / 5040.0f));
    poly = mulAdd(poly, r2, splat(1.0f / 120.0f));
    poly = mulAdd(poly, r2, splat(-1.0f / 6.0f));
    const f8 s = mulAdd(r * r2, poly, r);
    // sin(qπ + r) = (−1)^q sin(r): the parity of q goes into the sign bit.
    return (f8)((i8)s ^ (__builtin_convertvector(q, i8) << 31));
#endif
}

#if NIMBET_KERNEL_NEON_LOOPS
// The NEON loops (see the top of the file). A splat takes one register here rather than two, which
// the voice loop, with its many run constants, needs to stay out of memory.

// The floats at base + offset and the one after it, for the four byte offsets of each half:
// first = the values, second = the ones after them. One eight-byte load per lane, unzipped.
inline void loadPairs(const float* base, int32x4_t offsetsLow, int32x4_t offsetsHigh, float32x4_t& firstLow,
                      float32x4_t& firstHigh, float32x4_t& secondLow, float32x4_t& secondHigh)
{
    alignas(32) int32_t offset[lanes];
    vst1q_s32(offset, offsetsLow);
    vst1q_s32(offset + 4, offsetsHigh);
    const auto* bytes = reinterpret_cast<const char*>(base);
    const auto pair = [bytes](int32_t at) { return vld1_f32(reinterpret_cast<const float*>(bytes + at)); };
    const float32x4_t p01 = vcombine_f32(pair(offset[0]), pair(offset[1]));
    const float32x4_t p23 = vcombine_f32(pair(offset[2]), pair(offset[3]));
    const float32x4_t p45 = vcombine_f32(pair(offset[4]), pair(offset[5]));
    const float32x4_t p67 = vcombine_f32(pair(offset[6]), pair(offset[7]));
    firstLow = vuzp1q_f32(p01, p23);
    secondLow = vuzp2q_f32(p01, p23);
    firstHigh = vuzp1q_f32(p45, p67);
    secondHigh = vuzp2q_f32(p45, p67);
}

// Four rows in, four columns out (row k becomes lane k).
inline void transpose(float32x4_t r0, float32x4_t r1, float32x4_t r2, float32x4_t r3, float32x4_t& c0,
                      float32x4_t& c1, float32x4_t& c2, float32x4_t& c3)
{
    const float64x2_t t0 = vreinterpretq_f64_f32(vtrn1q_f32(r0, r1)); // r0[0] r1[0] r0[2] r1[2]
    const float64x2_t t1 = vreinterpretq_f64_f32(vtrn2q_f32(r0, r1)); // r0[1] r1[1] r0[3] r1[3]
    const float64x2_t t2 = vreinterpretq_f64_f32(vtrn1q_f32(r2, r3));
    const float64x2_t t3 = vreinterpretq_f64_f32(vtrn2q_f32(r2, r3));
    c0 = vreinterpretq_f32_f64(vtrn1q_f64(t0, t2));
    c1 = vreinterpretq_f32_f64(vtrn1q_f64(t1, t3));
    c2 = vreinterpretq_f32_f64(vtrn2q_f64(t0, t2));
    c3 = vreinterpretq_f32_f64(vtrn2q_f64(t1, t3));
}

// higherOf for one half: fmaxnm gives what a > b ? a : b gives (a NaN yields b) wherever b is neither
// −0 nor a NaN, which holds for both callers (0 and a peak that starts at +0 and only rises).
inline float32x4_t higherOfHalf(float32x4_t a, float32x4_t b)
{
    return vmaxnmq_f32(a, b);
}

float renderVoiceRun(const VoiceRun& v, int n, float* busLeft, float* busRight)
{
    const float* const frames = v.frames;
    const float* const window = v.window;
    const float* const fade = v.fade;
    const int32_t mask = v.mask;
    const bool attack = v.attackRate != 0.0f;

    const float32x4_t zero = vdupq_n_f32(0.0f);
    const float32x4_t one = vdupq_n_f32(1.0f);
    const float32x4_t windowScale = vdupq_n_f32(static_cast<float>(windowPoints));
    const int32x4_t lastWindowIndex = vdupq_n_s32(windowPoints - 1);
    const float32x4_t inverseLength = vdupq_n_f32(v.inverseLength);
    const float32x4_t attackRate = vdupq_n_f32(v.attackRate);
    const float32x4_t windowGain = vdupq_n_f32(v.windowGain);
    const float32x4_t leftGain = vdupq_n_f32(v.leftGain);
    const float32x4_t rightGain = vdupq_n_f32(v.rightGain);
    const float64x2_t rate = vdupq_n_f64(v.rate);
    const float64x2_t start = vdupq_n_f64(v.position);

    const int64_t first = floorToInt64(v.position);
    const int32_t firstMasked = static_cast<int32_t>(first & mask);
    // A floor() plus this is, exactly, 1.5 · 2^52 + (floor − first) + firstMasked, whose pattern holds
    // the portable loop's firstMasked + relative in its low 32 bits: its subtraction, conversion and
    // addition in one step.
    const float64x2_t frameBias = vdupq_n_f64(
        static_cast<double>(static_cast<int64_t>(roundingMagic) - first + static_cast<int64_t>(firstMasked)));
    const int32x4_t frameMask = vdupq_n_s32(mask);
    // The loads take byte offsets: a frame is two floats.
    const int32_t prefetchBytes = 8 * v.prefetchFrames;
    const int32_t wrapBytes = 8 * mask + 7;

    // As in the portable loop.
    const int32_t startFrame = firstMasked;
    const int64_t last = first + maxVoiceRun + lanes;
    const bool straight =
        v.rate == 1.0 && first > 0 &&
        __builtin_clzll(static_cast<uint64_t>(first)) == __builtin_clzll(static_cast<uint64_t>(last)) &&
        startFrame + maxVoiceRun + lanes + 1 <= mask;
    const float32x4_t straightFrac = vdupq_n_f32(static_cast<float>(v.position - static_cast<double>(first)));

    const int32x4_t laneIndex = {0, 1, 2, 3};
    float32x4_t ageLow = vcvtq_f32_s32(vaddq_s32(vdupq_n_s32(v.age), laneIndex));
    float32x4_t ageHigh = vcvtq_f32_s32(vaddq_s32(vdupq_n_s32(v.age + 4), laneIndex));
    float64x2_t j01 = {0.0, 1.0}, j23 = {2.0, 3.0}, j45 = {4.0, 5.0}, j67 = {6.0, 7.0};
    const float64x2_t groupStep = vdupq_n_f64(static_cast<double>(lanes));

    float32x4_t peakLow = zero, peakHigh = zero;
    for (int j0 = 0; j0 < n; j0 += lanes)
    {
        const float32x4_t xLow =
            vmulq_f32(vminq_f32(higherOfHalf(vmulq_f32(ageLow, inverseLength), zero), one), windowScale);
        const float32x4_t xHigh =
            vmulq_f32(vminq_f32(higherOfHalf(vmulq_f32(ageHigh, inverseLength), zero), one), windowScale);
        const int32x4_t indexLow = vminq_s32(vcvtq_s32_f32(xLow), lastWindowIndex);
        const int32x4_t indexHigh = vminq_s32(vcvtq_s32_f32(xHigh), lastWindowIndex);
        float32x4_t w0Low, w0High, w1Low, w1High;
        loadPairs(window, vshlq_n_s32(indexLow, 2), vshlq_n_s32(indexHigh, 2), w0Low, w0High, w1Low, w1High);
        float32x4_t wLow =
            vfmaq_f32(w0Low, vsubq_f32(w1Low, w0Low), vsubq_f32(xLow, vcvtq_f32_s32(indexLow)));
        float32x4_t wHigh =
            vfmaq_f32(w0High, vsubq_f32(w1High, w0High), vsubq_f32(xHigh, vcvtq_f32_s32(indexHigh)));
        if (attack)
        {
            wLow = vmulq_f32(wLow, vminq_f32(vmulq_f32(ageLow, attackRate), one));
            wHigh = vmulq_f32(wHigh, vminq_f32(vmulq_f32(ageHigh, attackRate), one));
        }
        float32x4_t eLow = vmulq_f32(wLow, windowGain);
        float32x4_t eHigh = vmulq_f32(wHigh, windowGain);
        if (fade != nullptr)
        {
            eLow = vmulq_f32(eLow, vld1q_f32(fade + j0));
            eHigh = vmulq_f32(eHigh, vld1q_f32(fade + j0 + 4));
        }
        if (j0 + lanes > n)
        {
            // The bus beyond the run is scratch, but the peak must not see it.
            const int32x4_t jLow = vaddq_s32(laneIndex, vdupq_n_s32(j0));
            const int32x4_t jHigh = vaddq_s32(jLow, vdupq_n_s32(4));
            eLow = vbslq_f32(vcltq_s32(jLow, vdupq_n_s32(n)), eLow, zero);
            eHigh = vbslq_f32(vcltq_s32(jHigh, vdupq_n_s32(n)), eHigh, zero);
        }
        ageLow = vaddq_f32(ageLow, vdupq_n_f32(static_cast<float>(lanes)));
        ageHigh = vaddq_f32(ageHigh, vdupq_n_f32(static_cast<float>(lanes)));

        float32x4_t fracLow, fracHigh;
        float32x4_t left0Low, left0High, right0Low, right0High, left1Low, left1High, right1Low, right1High;
        if (straight)
        {
            fracLow = fracHigh = straightFrac;
            const float* f = frames + 2 * (startFrame + j0);
            const float32x4x2_t a = vld2q_f32(f);
            const float32x4x2_t b = vld2q_f32(f + lanes);
            const float32x4x2_t c = vld2q_f32(f + 2);
            const float32x4x2_t d = vld2q_f32(f + 2 + lanes);
            left0Low = a.val[0], right0Low = a.val[1], left0High = b.val[0], right0High = b.val[1];
            left1Low = c.val[0], right1Low = c.val[1], left1High = d.val[0], right1High = d.val[1];
            __builtin_prefetch(reinterpret_cast<const char*>(f) + prefetchBytes);
        }
        else
        {
            const float64x2_t p01 = vfmaq_f64(start, j01, rate);
            const float64x2_t p23 = vfmaq_f64(start, j23, rate);
            const float64x2_t p45 = vfmaq_f64(start, j45, rate);
            const float64x2_t p67 = vfmaq_f64(start, j67, rate);
            const float64x2_t whole01 = vrndmq_f64(p01);
            const float64x2_t whole23 = vrndmq_f64(p23);
            const float64x2_t whole45 = vrndmq_f64(p45);
            const float64x2_t whole67 = vrndmq_f64(p67);
            fracLow = vcvt_high_f32_f64(vcvt_f32_f64(vsubq_f64(p01, whole01)), vsubq_f64(p23, whole23));
            fracHigh = vcvt_high_f32_f64(vcvt_f32_f64(vsubq_f64(p45, whole45)), vsubq_f64(p67, whole67));
            const auto frameOf = [&](float64x2_t a, float64x2_t b)
            {
                const int32x4_t frame = vuzp1q_s32(vreinterpretq_s32_f64(vaddq_f64(a, frameBias)),
                                                   vreinterpretq_s32_f64(vaddq_f64(b, frameBias)));
                return vshlq_n_s32(vandq_s32(frame, frameMask), 3);
            };
            alignas(32) int32_t offset[lanes];
            vst1q_s32(offset, frameOf(whole01, whole23));
            vst1q_s32(offset + 4, frameOf(whole45, whole67));
            const auto* bytes = reinterpret_cast<const char*>(frames);

            // Up to 64 voices stream through a buffer far larger than the caches; fetching each one's
            // audio a few lines ahead hides most of the misses.
            __builtin_prefetch(bytes + ((offset[0] + prefetchBytes) & wrapBytes));
            __builtin_prefetch(bytes + ((offset[lanes - 1] + prefetchBytes) & wrapBytes));

            // Each load brings left and right of the frame and of the next one.
            const auto row = [bytes](int32_t at)
            { return vld1q_f32(reinterpret_cast<const float*>(bytes + at)); };
            transpose(row(offset[0]), row(offset[1]), row(offset[2]), row(offset[3]), left0Low, right0Low,
                      left1Low, right1Low);
            transpose(row(offset[4]), row(offset[5]), row(offset[6]), row(offset[7]), left0High, right0High,
                      left1High, right1High);
        }
        j01 = vaddq_f64(j01, groupStep);
        j23 = vaddq_f64(j23, groupStep);
        j45 = vaddq_f64(j45, groupStep);
        j67 = vaddq_f64(j67, groupStep);

        const float32x4_t leftLow = vfmaq_f32(left0Low, vsubq_f32(left1Low, left0Low), fracLow);
        const float32x4_t leftHigh = vfmaq_f32(left0High, vsubq_f32(left1High, left0High), fracHigh);
        const float32x4_t rightLow = vfmaq_f32(right0Low, vsubq_f32(right1Low, right0Low), fracLow);
        const float32x4_t rightHigh = vfmaq_f32(right0High, vsubq_f32(right1High, right0High), fracHigh);

        peakLow = higherOfHalf(vmulq_f32(vabsq_f32(vaddq_f32(leftLow, rightLow)), eLow), peakLow);
        peakHigh = higherOfHalf(vmulq_f32(vabsq_f32(vaddq_f32(leftHigh, rightHigh)), eHigh), peakHigh);

        float* const l = busLeft + j0;
        float* const r = busRight + j0;
        vst1q_f32(l, vfmaq_f32(vld1q_f32(l), leftLow, vmulq_f32(eLow, leftGain)));
        vst1q_f32(l + 4, vfmaq_f32(vld1q_f32(l + 4), leftHigh, vmulq_f32(eHigh, leftGain)));
        vst1q_f32(r, vfmaq_f32(vld1q_f32(r), rightLow, vmulq_f32(eLow, rightGain)));
        vst1q_f32(r + 4, vfmaq_f32(vld1q_f32(r + 4), rightHigh, vmulq_f32(eHigh, rightGain)));
    }

    // The peaks are +0 or above and never NaN, so the largest lane is what a scalar search finds.
    return 0.5f * vmaxvq_f32(vmaxq_f32(peakLow, peakHigh));
}
#else
float renderVoiceRun(const VoiceRun& v, int n, float* busLeft, float* busRight)
{
    // Everything the loop needs, in locals: the bus stores could otherwise alias the run's fields, and
    // the compiler would load them again in every group.
    const float* const frames = v.frames;
    const float* const window = v.window;
    const float* const fade = v.fade;
    const int32_t mask = v.mask;
    const int32_t prefetchOffset = 2 * v.prefetchFrames;
    const bool attack = v.attackRate != 0.0f;

    const i8 laneIndex = {0, 1, 2, 3, 4, 5, 6, 7};
    const f8 zero = splat(0.0f);
    const f8 one = splat(1.0f);
    const f8 windowScale = splat(static_cast<float>(windowPoints));
    const i8 lastWindowIndex = splat(windowPoints - 1);
    const f8 inverseLength = splat(v.inverseLength);
    const f8 attackRate = splat(v.attackRate);
    const f8 windowGain = splat(v.windowGain);
    const f8 leftGain = splat(v.leftGain);
    const f8 rightGain = splat(v.rightGain);
    const i8 frameMask = splat(mask);
    const d4 rate = splat(v.rate);
    const d4 start = splat(v.position);

    // Frame indices are taken relative to the run's first frame, in 32 bits: the positions of a run lie
    // within a few thousand frames of it, and their difference from it is an exact small integer.
    const int64_t first = floorToInt64(v.position);
    const d4 firstFrame = splat(static_cast<double>(first));
    const i8 firstMasked = splat(static_cast<int32_t>(first & mask));

    // At a rate of exactly 1, position j is p0 + j, exactly so while the run stays within one binade
    // (the additions then round nothing), which makes every fraction that of p0 and the frames
    // consecutive; taken only where the frames do not wrap round the buffer either.
    const int32_t startFrame = static_cast<int32_t>(first & mask);
    const int64_t last = first + maxVoiceRun + lanes;
    const bool straight =
        v.rate == 1.0 && first > 0 &&
        __builtin_clzll(static_cast<uint64_t>(first)) == __builtin_clzll(static_cast<uint64_t>(last)) &&
        startFrame + maxVoiceRun + lanes + 1 <= mask;
    const f8 straightFrac = splat(static_cast<float>(v.position - static_cast<double>(first)));

    // Ages as floats (exact: grains are far shorter than 2^24 samples) and sample indices as doubles,
    // both stepped by a group at a time.
    f8 age = __builtin_convertvector(splat(v.age) + laneIndex, f8);
    d4 jLow = {0.0, 1.0, 2.0, 3.0};
    d4 jHigh = {4.0, 5.0, 6.0, 7.0};

    f8 peak = zero;
    for (int j0 = 0; j0 < n; j0 += lanes)
    {
        // Window: table lookup with linear interpolation at age / length.
        const f8 x = lowerOf(higherOf(age * inverseLength, zero), one) * windowScale;
        const i8 index = lowerOf(__builtin_convertvector(x, i8), lastWindowIndex);
        f8 w0, w1;
#if defined(__AVX2__) && !defined(__clang__)
        // The indices rise with age; in all but the shortest grains the eight lie within eight entries,
        // which a load at the first (and one at the entry after it) and a permute bring into the lanes.
        const int32_t firstIndex = index[0];
        if (index[lanes - 1] - firstIndex < lanes)
        {
            const i8 step = index - splat(firstIndex);
            w0 = __builtin_shuffle(load8(window + firstIndex), step);
            w1 = __builtin_shuffle(load8(window + firstIndex + 1), step);
        }
        else
#endif
            loadPairs(window, index, w0, w1);
        f8 w = mulAdd(w1 - w0, x - __builtin_convertvector(index, f8), w0);
        if (attack)
            w = w * lowerOf(age * attackRate, one);
        f8 e = w * windowGain;
        if (fade != nullptr)
            e = e * load8(fade + j0);
        if (j0 + lanes > n)
        {
            // The bus beyond the run is scratch, but the peak must not see it.
            const i8 j = laneIndex + splat(j0);
            e = select(j < splat(n), e, zero);
        }
        age = age + splat(static_cast<float>(lanes));

        f8 frac, left0, right0, left1, right1;
        if (straight)
        {
            // At the original pitch the run reads consecutive frames at one fraction: two plain loads
            // per pair of frames, split into channels.
            frac = straightFrac;
            const float* f = frames + 2 * (startFrame + j0);
            const f8 a = load8(f);
            const f8 b = load8(f + lanes);
            const f8 c = load8(f + 2);
            const f8 d = load8(f + 2 + lanes);
            left0 = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
            right0 = __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15);
            left1 = __builtin_shufflevector(c, d, 0, 2, 4, 6, 8, 10, 12, 14);
            right1 = __builtin_shufflevector(c, d, 1, 3, 5, 7, 9, 11, 13, 15);
            __builtin_prefetch(f + prefetchOffset);
        }
        else
        {
            // Read positions, four doubles at a time: p0 + j·rate, the product exact, so fusing the
            // addition changes nothing.
            const d4 pLow = mulAdd(jLow, rate, start);
            const d4 pHigh = mulAdd(jHigh, rate, start);
            const d4 wholeLow = floorOf(pLow);
            const d4 wholeHigh = floorOf(pHigh);
            frac = joined(__builtin_convertvector(pLow - wholeLow, f4),
                          __builtin_convertvector(pHigh - wholeHigh, f4));
            const i8 relative = joined(__builtin_convertvector(wholeLow - firstFrame, i4),
                                       __builtin_convertvector(wholeHigh - firstFrame, i4));
            const i8 offsets = ((firstMasked + relative) & frameMask) << 1;
            alignas(32) int32_t frameOffset[lanes];
            std::memcpy(frameOffset, &offsets, sizeof frameOffset);

            // Up to 64 voices stream through a buffer far larger than the caches; fetching each one's
            // audio a few lines ahead hides most of the misses.
            const int32_t wrap = 2 * mask + 1;
            __builtin_prefetch(frames + ((frameOffset[0] + prefetchOffset) & wrap));
            __builtin_prefetch(frames + ((frameOffset[lanes - 1] + prefetchOffset) & wrap));

            // Each load brings left and right of the frame and of the next one. Rows k and k + 4 share
            // a vector, so both 4 × 4 transposes happen at once and no shuffle crosses the halves.
            const f8 r04 = joined(load4(frames + frameOffset[0]), load4(frames + frameOffset[4]));
            const f8 r15 = joined(load4(frames + frameOffset[1]), load4(frames + frameOffset[5]));
            const f8 r26 = joined(load4(frames + frameOffset[2]), load4(frames + frameOffset[6]));
            const f8 r37 = joined(load4(frames + frameOffset[3]), load4(frames + frameOffset[7]));
            const f8 t0 = __builtin_shufflevector(r04, r15, 0, 8, 1, 9, 4, 12, 5, 13);
            const f8 t1 = __builtin_shufflevector(r26, r37, 0, 8, 1, 9, 4, 12, 5, 13);
            const f8 t2 = __builtin_shufflevector(r04, r15, 2, 10, 3, 11, 6, 14, 7, 15);
            const f8 t3 = __builtin_shufflevector(r26, r37, 2, 10, 3, 11, 6, 14, 7, 15);
            left0 = __builtin_shufflevector(t0, t1, 0, 1, 8, 9, 4, 5, 12, 13);
            right0 = __builtin_shufflevector(t0, t1, 2, 3, 10, 11, 6, 7, 14, 15);
            left1 = __builtin_shufflevector(t2, t3, 0, 1, 8, 9, 4, 5, 12, 13);
            right1 = __builtin_shufflevector(t2, t3, 2, 3, 10, 11, 6, 7, 14, 15);
        }
        jLow = jLow + splat(static_cast<double>(lanes));
        jHigh = jHigh + splat(static_cast<double>(lanes));

        const f8 sampleLeft = mulAdd(left1 - left0, frac, left0);
        const f8 sampleRight = mulAdd(right1 - right0, frac, right0);

        peak = higherOf(absOf(sampleLeft + sampleRight) * e, peak);

        store8(busLeft + j0, mulAdd(sampleLeft, e * leftGain, load8(busLeft + j0)));
        store8(busRight + j0, mulAdd(sampleRight, e * rightGain, load8(busRight + j0)));
    }

    float largest = 0.0f;
    for (int k = 0; k < lanes; ++k)
        if (peak[k] > largest)
            largest = peak[k];
    // The level is the mean of the two channels; halving is exact, so it can wait until here.
    return 0.5f * largest;
}
#endif

#if NIMBET_KERNEL_NEON_LOOPS
// For each lane k of a half, the float at at[k] and the one a row (eight floats) after it.
inline void gatherRows(const float* lines, int32x4_t at, float32x4_t& a, float32x4_t& b)
{
    const float* const p0 = lines + vgetq_lane_s32(at, 0);
    const float* const p1 = lines + vgetq_lane_s32(at, 1);
    const float* const p2 = lines + vgetq_lane_s32(at, 2);
    const float* const p3 = lines + vgetq_lane_s32(at, 3);
    a = float32x4_t{p0[0], p1[0], p2[0], p3[0]};
    b = float32x4_t{p0[lanes], p1[lanes], p2[lanes], p3[lanes]};
}

void runVoidNetwork(VoidNetwork& net, const float* inLeft, const float* inRight, float* wetLeft,
                    float* wetRight, int n)
{
    const float32x4_t phaseStepLow = vld1q_f32(net.phaseStep), phaseStepHigh = vld1q_f32(net.phaseStep + 4);
    const float32x4_t lengthLow = vld1q_f32(net.length), lengthHigh = vld1q_f32(net.length + 4);
    const float32x4_t gainLow = vld1q_f32(net.gain), gainHigh = vld1q_f32(net.gain + 4);
    const float32x4_t depth = vdupq_n_f32(net.depth);
    const float32x4_t damping = vdupq_n_f32(net.damping);
    const float32x4_t quarter = vdupq_n_f32(-0.25f);
    const int32_t lineMask = net.mask;
    const int32x4_t mask = vdupq_n_s32(lineMask);
    const int32x4_t lineLow = {0, 1, 2, 3}, lineHigh = {4, 5, 6, 7};
    const float32x4_t wetSignsLow = {0.6f, 0.6f, 0.6f, -0.6f}, wetSignsHigh = {-0.6f, 0.6f, 0.6f, 0.6f};
    const float32x4_t one = vdupq_n_f32(1.0f);
    const float32x4_t period = vdupq_n_f32(twoPi);
    float32x4_t phaseLow = vld1q_f32(net.phase), phaseHigh = vld1q_f32(net.phase + 4);
    float32x4_t dampLow = vld1q_f32(net.dampState), dampHigh = vld1q_f32(net.dampState + 4);
    int32_t w = net.writeIndex;
    float* const lines = net.lines;
    float* const guardRow = lines + (lineMask + 1) * lanes;

    for (int s = 0; s < n; ++s)
    {
        const float32x4_t sineLow = sineOfHalf(phaseLow);
        const float32x4_t sineHigh = sineOfHalf(phaseHigh);
        phaseLow = vaddq_f32(phaseLow, phaseStepLow);
        phaseHigh = vaddq_f32(phaseHigh, phaseStepHigh);
        phaseLow = vbslq_f32(vcgtq_f32(phaseLow, period), vsubq_f32(phaseLow, period), phaseLow);
        phaseHigh = vbslq_f32(vcgtq_f32(phaseHigh, period), vsubq_f32(phaseHigh, period), phaseHigh);
        const float32x4_t newest = vdupq_n_f32(static_cast<float>(w - 1));
        const float32x4_t positionLow =
            vsubq_f32(newest, vaddq_f32(lengthLow, vmulq_f32(vaddq_f32(sineLow, one), depth)));
        const float32x4_t positionHigh =
            vsubq_f32(newest, vaddq_f32(lengthHigh, vmulq_f32(vaddq_f32(sineHigh, one), depth)));

        const float32x4_t wholeLow = vrndmq_f32(positionLow);
        const float32x4_t wholeHigh = vrndmq_f32(positionHigh);
        const float32x4_t fracLow = vsubq_f32(positionLow, wholeLow);
        const float32x4_t fracHigh = vsubq_f32(positionHigh, wholeHigh);
        const int32x4_t atLow = vaddq_s32(vshlq_n_s32(vandq_s32(vcvtq_s32_f32(wholeLow), mask), 3), lineLow);
        const int32x4_t atHigh =
            vaddq_s32(vshlq_n_s32(vandq_s32(vcvtq_s32_f32(wholeHigh), mask), 3), lineHigh);
        float32x4_t aLow, bLow, aHigh, bHigh;
        gatherRows(lines, atLow, aLow, bLow);
        gatherRows(lines, atHigh, aHigh, bHigh);
        const float32x4_t readLow = vfmaq_f32(aLow, vsubq_f32(bLow, aLow), fracLow);
        const float32x4_t readHigh = vfmaq_f32(aHigh, vsubq_f32(bHigh, aHigh), fracHigh);

        dampLow = vfmaq_f32(dampLow, vsubq_f32(readLow, dampLow), damping);
        dampHigh = vfmaq_f32(dampHigh, vsubq_f32(readHigh, dampHigh), damping);
        const float32x4_t outLow = vmulq_f32(dampLow, gainLow);
        const float32x4_t outHigh = vmulq_f32(dampHigh, gainHigh);

        // Householder reflection. The sum of all eight comes out the same in both halves (the first
        // step adds the same two values either way round), so one register carries it.
        float32x4_t sum = vaddq_f32(outLow, outHigh);
        sum = vaddq_f32(sum, vextq_f32(sum, sum, 2));
        sum = vaddq_f32(sum, vrev64q_f32(sum));
        const float32x2_t in = vmul_n_f32(vld1_lane_f32(inRight + s, vld1_dup_f32(inLeft + s), 1), 0.4f);
        const float32x4_t feed = vcombine_f32(in, in);
        float* const row = lines + w * lanes;
        const float32x4_t nextLow = vaddq_f32(vfmaq_f32(outLow, sum, quarter), feed);
        const float32x4_t nextHigh = vaddq_f32(vfmaq_f32(outHigh, sum, quarter), feed);
        vst1q_f32(row, nextLow);
        vst1q_f32(row + 4, nextHigh);
        if (w == 0)
        {
            vst1q_f32(guardRow, nextLow);
            vst1q_f32(guardRow + 4, nextHigh);
        }

        // The two wet sums: lanes 0 and 1 after folding the signed outputs twice.
        const float32x4_t folded =
            vaddq_f32(vmulq_f32(outLow, wetSignsLow), vmulq_f32(outHigh, wetSignsHigh));
        const float32x2_t wet = vadd_f32(vget_low_f32(folded), vget_high_f32(folded));
        vst1_lane_f32(wetLeft + s, wet, 0);
        vst1_lane_f32(wetRight + s, wet, 1);
        w = (w + 1) & lineMask;
    }

    vst1q_f32(net.phase, phaseLow);
    vst1q_f32(net.phase + 4, phaseHigh);
    vst1q_f32(net.dampState, dampLow);
    vst1q_f32(net.dampState + 4, dampHigh);
    net.writeIndex = w;
}

void readDelayRun(const float* buffer, int32_t mask, int32_t writeIndex, float delay, float* out, int n)
{
    const int32x4_t laneLow = {0, 1, 2, 3}, laneHigh = {4, 5, 6, 7};
    const int32x4_t masks = vdupq_n_s32(mask);
    const int32x4_t oneIndex = vdupq_n_s32(1);
    const float32x4_t delays = vdupq_n_f32(delay);
    for (int i0 = 0; i0 < n; i0 += lanes)
    {
        const int32x4_t next = vdupq_n_s32(writeIndex + i0 + 1);
        const auto positionOf = [&](int32x4_t lane)
        {
            const int32x4_t written = vandq_s32(vaddq_s32(next, lane), masks);
            return vsubq_f32(vcvtq_f32_s32(vsubq_s32(written, oneIndex)), delays);
        };
        // Truncation, then a step down where it rounded up (the comparison's true is −1).
        const auto floorOfHalf = [](float32x4_t position)
        {
            const int32x4_t whole = vcvtq_s32_f32(position);
            return vaddq_s32(whole, vreinterpretq_s32_u32(vcgtq_f32(vcvtq_f32_s32(whole), position)));
        };
        const float32x4_t positionLow = positionOf(laneLow);
        const float32x4_t positionHigh = positionOf(laneHigh);
        const int32x4_t wholeLow = floorOfHalf(positionLow);
        const int32x4_t wholeHigh = floorOfHalf(positionHigh);
        const float32x4_t fracLow = vsubq_f32(positionLow, vcvtq_f32_s32(wholeLow));
        const float32x4_t fracHigh = vsubq_f32(positionHigh, vcvtq_f32_s32(wholeHigh));
        float32x4_t aLow, aHigh, bLow, bHigh;
        loadPairs(buffer, vshlq_n_s32(vandq_s32(wholeLow, masks), 2),
                  vshlq_n_s32(vandq_s32(wholeHigh, masks), 2), aLow, aHigh, bLow, bHigh);
        vst1q_f32(out + i0, vaddq_f32(aLow, vmulq_f32(vsubq_f32(bLow, aLow), fracLow)));
        vst1q_f32(out + i0 + 4, vaddq_f32(aHigh, vmulq_f32(vsubq_f32(bHigh, aHigh), fracHigh)));
    }
}
#else
void runVoidNetwork(VoidNetwork& net, const float* inLeft, const float* inRight, float* wetLeft,
                    float* wetRight, int n)
{
    const f8 phaseStep = load8(net.phaseStep);
    const f8 length = load8(net.length);
    const f8 gain = load8(net.gain);
    const f8 depth = splat(net.depth);
    const f8 damping = splat(net.damping);
    const i8 mask = splat(net.mask);
    const i8 lineIndex = {0, 1, 2, 3, 4, 5, 6, 7};
    // wet left = 0.6 (out0 + out2 − out4 + out6), wet right = 0.6 (out1 − out3 + out5 + out7).
    const f8 wetSigns = {0.6f, 0.6f, 0.6f, -0.6f, -0.6f, 0.6f, 0.6f, 0.6f};
    f8 phase = load8(net.phase);
    f8 damp = load8(net.dampState);
    int32_t w = net.writeIndex;
    float* const lines = net.lines;

    for (int s = 0; s < n; ++s)
    {
        // Each line's read position swings with its own sine.
        const f8 sine = sineOf(phase);
        phase = phase + phaseStep;
        phase = select(phase > splat(twoPi), phase - splat(twoPi), phase);
        // Not fused: the position of a long line is a float of four or five digits before the point,
        // so each rounding step here moves the read by up to a thousandth of a sample.
        const f8 position = splat(static_cast<float>(w - 1)) - (length + (sine + splat(1.0f)) * depth);

        const f8 whole = floorOf(position);
        const f8 frac = position - whole;
        const i8 at = ((__builtin_convertvector(whole, i8) & mask) << 3) + lineIndex;
        const f8 a = gather(lines, at);
        const f8 b = gather(lines + lanes, at);
        const f8 read = mulAdd(b - a, frac, a);

        damp = mulAdd(read - damp, damping, damp);
        const f8 out = damp * gain;

        // Householder reflection: every line gets its own output less a quarter of the sum of all.
        const float feedLeft = 0.4f * inLeft[s];
        const float feedRight = 0.4f * inRight[s];
        const f8 feed = {feedLeft, feedRight, feedLeft, feedRight, feedLeft, feedRight, feedLeft, feedRight};
        const f8 next = mulAdd(sumInEveryLane(out), splat(-0.25f), out) + feed;
        store8(lines + w * lanes, next);
        if (w == 0)
            store8(lines + (net.mask + 1) * lanes, next);

        // The two wet sums: lanes 0 and 1 after folding the signed outputs twice.
        f8 wet = out * wetSigns;
        wet = wet + __builtin_shufflevector(wet, wet, 4, 5, 6, 7, 0, 1, 2, 3);
        wet = wet + __builtin_shufflevector(wet, wet, 2, 3, 0, 1, 6, 7, 4, 5);
        wetLeft[s] = wet[0];
        wetRight[s] = wet[1];
        w = (w + 1) & net.mask;
    }

    store8(net.phase, phase);
    store8(net.dampState, damp);
    net.writeIndex = w;
}
void readDelayRun(const float* buffer, int32_t mask, int32_t writeIndex, float delay, float* out, int n)
{
    const i8 laneIndex = {0, 1, 2, 3, 4, 5, 6, 7};
    const i8 masks = splat(mask);
    for (int i0 = 0; i0 < n; i0 += lanes)
    {
        const i8 written = (splat(writeIndex + i0 + 1) + laneIndex) & masks;
        const f8 position = __builtin_convertvector(written - splat(1), f8) - splat(delay);
        i8 whole = __builtin_convertvector(position, i8);
        whole = whole + (__builtin_convertvector(whole, f8) > position);
        const f8 frac = position - __builtin_convertvector(whole, f8);
        f8 a, b;
        loadPairs(buffer, whole & masks, a, b);
        store8(out + i0, a + (b - a) * frac);
    }
}
#endif
} // namespace

extern const DspKernels kernels;
const DspKernels kernels{NIMBET_KERNEL_NAME, renderVoiceRun, runVoidNetwork, readDelayRun};

} // namespace diriz_azurova::NIMBET_KERNEL_NAMESPACE
