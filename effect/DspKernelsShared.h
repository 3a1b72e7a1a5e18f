// The helpers every form of the vector kernels shares (see DspKernelsImpl.h): the vector types, loads and
// stores, lane-wise operations that take one instruction where the processor has it, the sine
// polynomial, and the constants of the loops. Compiled into each kernel build's own namespace.
#pragma once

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
// The longest run the voice loop is asked for: the engine's.
constexpr int maxVoiceRun = maxRunSamples;

// The void network's mixing, the same in every form: each line takes this much of the input, the
// Householder feedback adds this multiple of the sum of all lines to each, and the wet output takes
// this much of each line (with the sign its place in the stereo image gives it).
constexpr float voidInputGain = 0.4f;
constexpr float voidHouseholderGain = -0.25f;
constexpr float voidWetGain = 0.6f;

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
} // namespace
} // namespace diriz_azurova::NIMBET_KERNEL_NAMESPACE
