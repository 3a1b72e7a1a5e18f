// The kernels' loops for aarch64, written on NEON's 128-bit registers, two to an eight-lane group (see
// DspKernelsImpl.h). Each lane goes through the operations of the portable loops (DspKernelsPortable.h)
// in the same order, so the output is the same to the bit.
#pragma once

#include "DspKernelsShared.h"

namespace diriz_azurova::NIMBET_KERNEL_NAMESPACE
{
namespace
{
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
    const float32x4_t quarter = vdupq_n_f32(voidHouseholderGain);
    const int32_t lineMask = net.mask;
    const int32x4_t mask = vdupq_n_s32(lineMask);
    const int32x4_t lineLow = {0, 1, 2, 3}, lineHigh = {4, 5, 6, 7};
    const float32x4_t wetSignsLow = {voidWetGain, voidWetGain, voidWetGain, -voidWetGain},
                      wetSignsHigh = {-voidWetGain, voidWetGain, voidWetGain, voidWetGain};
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
        const float32x2_t in =
            vmul_n_f32(vld1_lane_f32(inRight + s, vld1_dup_f32(inLeft + s), 1), voidInputGain);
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
} // namespace
} // namespace diriz_azurova::NIMBET_KERNEL_NAMESPACE
