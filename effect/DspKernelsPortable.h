// The kernels' loops on the compiler's generic vector types (see DspKernelsImpl.h): the x86-64 builds (the
// baseline and AVX2 with FMA) and any architecture without loops of its own.
#pragma once

#include "DspKernelsShared.h"

namespace diriz_azurova::NIMBET_KERNEL_NAMESPACE
{
namespace
{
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
    const f8 wetSigns = {voidWetGain,  voidWetGain, voidWetGain, -voidWetGain,
                         -voidWetGain, voidWetGain, voidWetGain, voidWetGain};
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
        const float feedLeft = voidInputGain * inLeft[s];
        const float feedRight = voidInputGain * inRight[s];
        const f8 feed = {feedLeft, feedRight, feedLeft, feedRight, feedLeft, feedRight, feedLeft, feedRight};
        const f8 next = mulAdd(sumInEveryLane(out), splat(voidHouseholderGain), out) + feed;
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
} // namespace
} // namespace diriz_azurova::NIMBET_KERNEL_NAMESPACE
