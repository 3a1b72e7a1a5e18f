// The vector kernels on their own, against scalar references written for these tests: one sample at a
// time, in double precision, with every wrap taken by masking the frame index. Each case runs on the
// baseline build and, where the processor has it, on the AVX2 build; on aarch64 the baseline is the
// NEON build, the only one there.
//
// Tolerances: the kernels work in single precision (and the AVX2 build fuses multiply-adds), so a
// sample may differ from the double reference by a few float roundings of the values involved. The
// voice and predelay cases read signals bounded by 1 with at most one window and gain product, so 2e-6
// covers them. The network case runs its feedback for hundreds of samples and computes the long lines'
// read positions in float, as its design note says (up to a thousandth of a sample), so its bound is
// larger and its line contents change slowly.
#include "effect/DspKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
using diriz_azurova::DspKernels;
using diriz_azurova::VoiceRun;
using diriz_azurova::VoidNetwork;

constexpr int maxRun = 64;
constexpr int windowPoints = 1024;
constexpr double twoPi = 6.283185307179586;

// The builds this processor can run: the baseline always, the fastest one where it is another.
std::vector<const DspKernels*> kernelBuilds()
{
    std::vector<const DspKernels*> builds{&diriz_azurova::baselineDspKernels()};
    if (&diriz_azurova::bestDspKernels() != builds.front())
        builds.push_back(&diriz_azurova::bestDspKernels());
    return builds;
}

// ---- Voice ------------------------------------------------------------------------------------------

// A capture buffer of mask + 1 stereo frames plus the guard copy of frame 0 the kernel relies on, filled
// with two unrelated smooth signals so that every interpolation error shows.
struct Capture
{
    explicit Capture(int32_t frames)
        : mask(frames - 1)
        , data(static_cast<std::size_t>(2 * (frames + 1)), 0.0f)
    {
        for (int32_t i = 0; i < frames; ++i)
        {
            data[static_cast<std::size_t>(2 * i)] = static_cast<float>(std::sin(0.37 * i) * 0.9);
            data[static_cast<std::size_t>(2 * i + 1)] = static_cast<float>(std::cos(0.11 * i + 1.0) * 0.8);
        }
        data[static_cast<std::size_t>(2 * frames)] = data[0];
        data[static_cast<std::size_t>(2 * frames + 1)] = data[1];
    }

    float at(int64_t frame, int channel) const
    {
        return data[static_cast<std::size_t>(2 * (frame & mask) + channel)];
    }

    int32_t mask;
    std::vector<float> data;
};

// A window table with distinct values at every index, its closing point, and the zeros after it that
// let the kernel load sixteen floats at any index.
std::vector<float> windowTable()
{
    std::vector<float> table(windowPoints + 16, 0.0f);
    for (int i = 0; i <= windowPoints; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<float>(0.2 + 0.8 * std::sin(3.0 * i / windowPoints));
    return table;
}

struct VoiceCase
{
    const char* name;
    double position;
    double rate;
    int n;
    int32_t age;
    float inverseLength;
    float attackRate = 0.0f;
    bool fading = false;
    float leftGain = 1.0f;
    float rightGain = 1.0f;
    int32_t frames = 4096;
};

struct VoiceResult
{
    std::array<double, maxRun> left{};
    std::array<double, maxRun> right{};
    double peak = 0.0;
};

// Sample j: window at age / length (interpolated, the age clamped to the grain), the attack ramp, the
// window gain and fade; the stereo frame at position + j·rate, interpolated; the pan gains.
VoiceResult referenceVoice(const VoiceRun& v, int n, const Capture& capture)
{
    VoiceResult r;
    for (int j = 0; j < n; ++j)
    {
        const double age = v.age + j;
        const double x = std::clamp(age * v.inverseLength, 0.0, 1.0) * windowPoints;
        const int index = std::min(static_cast<int>(x), windowPoints - 1);
        double w =
            v.window[index] + (static_cast<double>(v.window[index + 1]) - v.window[index]) * (x - index);
        if (v.attackRate != 0.0f)
            w *= std::min(age * v.attackRate, 1.0);
        double e = w * v.windowGain;
        if (v.fade != nullptr)
            e *= v.fade[j];

        const double p = v.position + j * v.rate;
        const auto whole = static_cast<int64_t>(std::floor(p));
        const double frac = p - static_cast<double>(whole);
        double sample[2];
        for (int c = 0; c < 2; ++c)
        {
            const double a = capture.at(whole, c);
            sample[c] = a + (capture.at(whole + 1, c) - a) * frac;
        }
        r.left[static_cast<std::size_t>(j)] = sample[0] * e * v.leftGain;
        r.right[static_cast<std::size_t>(j)] = sample[1] * e * v.rightGain;
        r.peak = std::max(r.peak, 0.5 * std::abs(sample[0] + sample[1]) * e);
    }
    return r;
}

class VoiceKernel : public ::testing::TestWithParam<VoiceCase>
{
};

TEST_P(VoiceKernel, MatchesTheScalarReferenceAndAddsIntoTheBus)
{
    const auto& c = GetParam();
    const Capture capture(c.frames);
    const auto window = windowTable();
    std::array<float, maxRun> fade{};
    for (int j = 0; j < maxRun; ++j)
        fade[static_cast<std::size_t>(j)] = 0.9f - 0.013f * static_cast<float>(j);

    VoiceRun run;
    run.frames = capture.data.data();
    run.mask = capture.mask;
    run.window = window.data();
    run.fade = c.fading ? fade.data() : nullptr;
    run.position = c.position;
    run.rate = c.rate;
    run.age = c.age;
    run.prefetchFrames = static_cast<int32_t>(c.rate * 192.0);
    run.inverseLength = c.inverseLength;
    run.attackRate = c.attackRate;
    run.windowGain = 0.85f;
    run.leftGain = c.leftGain;
    run.rightGain = c.rightGain;

    const auto expected = referenceVoice(run, c.n, capture);
    constexpr double tolerance = 2e-6;

    for (const auto* kernels : kernelBuilds())
    {
        SCOPED_TRACE(kernels->name);
        // The bus already holds other voices' sums: the kernel adds to them.
        std::array<float, maxRun> busLeft{}, busRight{};
        for (int j = 0; j < maxRun; ++j)
        {
            busLeft[static_cast<std::size_t>(j)] = 0.25f;
            busRight[static_cast<std::size_t>(j)] = -0.5f;
        }

        const float peak = kernels->renderVoiceRun(run, c.n, busLeft.data(), busRight.data());

        for (int j = 0; j < c.n; ++j)
        {
            const auto k = static_cast<std::size_t>(j);
            ASSERT_NEAR(busLeft[k] - 0.25, expected.left[k], tolerance) << "sample " << j;
            ASSERT_NEAR(busRight[k] + 0.5, expected.right[k], tolerance) << "sample " << j;
        }
        EXPECT_NEAR(peak, expected.peak, tolerance);
        EXPECT_GE(peak, 0.0f);
    }
}

// At rate 1 the kernel reads consecutive frames with plain loads where the run stays inside the buffer
// and inside one binade of positions (the first two cases), and like any other rate elsewhere.
// Lengths 1 to 64 cover a single sample, a partial first group, whole groups and a partial last group.
// Ages at 0 and near the grain's end read both ends of the window table; past the end the window holds
// its last point.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceKernel,
    ::testing::Values(
        VoiceCase{"rateOneConsecutiveFrames", 130.25, 1.0, 64, 300, 1.0f / 4800.0f},
        VoiceCase{"rateOneWholePosition", 1100.0, 1.0, 63, 10, 1.0f / 4800.0f},
        VoiceCase{"rateOneAcrossTheWrap", 4060.5, 1.0, 64, 10, 1.0f / 4800.0f},
        VoiceCase{"rateOneAcrossABinade", 2040.75, 1.0, 64, 10, 1.0f / 4800.0f},
        VoiceCase{"fractionalRateBelowOne", 1234.567, 0.629960524947437, 64, 77, 1.0f / 3000.0f},
        VoiceCase{"rateAboveOne", 511.125, 1.887748625363387, 64, 77, 1.0f / 3000.0f},
        VoiceCase{"rateAboveOneAcrossTheWrap", 4050.875, 2.5, 64, 77, 1.0f / 3000.0f},
        VoiceCase{"reverse", 3000.5, -1.0, 64, 5, 1.0f / 2000.0f},
        VoiceCase{"reverseFractional", 2999.3, -1.498307076876682, 64, 5, 1.0f / 2000.0f},
        VoiceCase{"reverseAcrossTheWrap", 20.75, -0.75, 64, 5, 1.0f / 2000.0f},
        VoiceCase{"singleSample", 700.5, 1.25, 1, 40, 1.0f / 1000.0f},
        VoiceCase{"sevenSamples", 700.5, 1.25, 7, 40, 1.0f / 1000.0f},
        VoiceCase{"eightSamples", 700.5, 0.5, 8, 40, 1.0f / 1000.0f},
        VoiceCase{"partialLastGroup", 700.5, 0.8, 37, 40, 1.0f / 1000.0f},
        VoiceCase{"windowStartWithAttack", 900.0, 1.0, 64, 0, 1.0f / 2400.0f, 1.0f / 96.0f},
        VoiceCase{"attackEndsWithinTheRun", 900.5, 1.5, 64, 20, 1.0f / 2400.0f, 1.0f / 48.0f},
        VoiceCase{"windowEnd", 900.5, 1.0, 64, 2400 - 40, 1.0f / 2400.0f},
        VoiceCase{"shortGrainSpanningTheWindow", 900.5, 1.0, 64, 0, 1.0f / 48.0f},
        VoiceCase{"fading", 1500.5, 0.75, 64, 200, 1.0f / 2400.0f, 0.0f, true},
        VoiceCase{"fadingWithAttackPartial", 1500.5, 1.0, 23, 2, 1.0f / 2400.0f, 1.0f / 96.0f, true},
        VoiceCase{"hardLeft", 1500.5, 1.0, 64, 200, 1.0f / 2400.0f, 0.0f, false, 1.41421356f, 0.0f},
        VoiceCase{"hardRight", 1500.5, 1.2, 64, 200, 1.0f / 2400.0f, 0.0f, false, 0.0f, 1.41421356f},
        VoiceCase{"smallBufferWrapsTwice", 250.5, 3.75, 64, 200, 1.0f / 2400.0f, 0.0f, false, 1.0f, 1.0f,
                  128}),
    [](const ::testing::TestParamInfo<VoiceCase>& caseInfo) { return std::string(caseInfo.param.name); });

// ---- Void network -----------------------------------------------------------------------------------

struct NetworkState
{
    explicit NetworkState(int32_t size)
        : lines(static_cast<std::size_t>((size + 1) * VoidNetwork::numLines))
    {
        net.mask = size - 1;
        net.writeIndex = 0;
        net.damping = 0.6f;
        net.depth = 7.5f;
        for (int k = 0; k < VoidNetwork::numLines; ++k)
        {
            net.phase[k] = 0.4f + 0.77f * static_cast<float>(k);
            // Large enough that the phases pass 2π and wrap within the run.
            net.phaseStep[k] = 0.031f * (1.0f + 0.137f * static_cast<float>(k));
            net.length[k] = 400.0f + 97.3f * static_cast<float>(k);
            net.gain[k] = 0.93f - 0.01f * static_cast<float>(k);
            net.dampState[k] = 0.01f * static_cast<float>(k);
        }
        // Slowly varying line contents, a different one per line, and the copy of element 0.
        for (int32_t i = 0; i < size; ++i)
            for (int k = 0; k < VoidNetwork::numLines; ++k)
                lines[static_cast<std::size_t>(i * VoidNetwork::numLines + k)] =
                    static_cast<float>(0.5 * std::sin(0.01 * i + k));
        for (int k = 0; k < VoidNetwork::numLines; ++k)
            lines[static_cast<std::size_t>(size * VoidNetwork::numLines + k)] =
                lines[static_cast<std::size_t>(k)];
        net.lines = lines.data();
    }

    VoidNetwork net;
    std::vector<float> lines;
};

// One sample: each line reads behind the write index by its length plus its sine-swung modulation,
// interpolated; a one-pole damps the read; the gains scale it; the Householder reflection (each
// output less a quarter of their sum) plus 0.4 of the input (left into even lines, right into odd)
// is written back; the wet outputs are 0.6 times signed sums of the outputs.
void referenceNetwork(const VoidNetwork& start, std::vector<double> lines, const float* inLeft,
                      const float* inRight, std::vector<double>& wetLeft, std::vector<double>& wetRight,
                      int n)
{
    constexpr int numLines = VoidNetwork::numLines;
    const int32_t mask = start.mask;
    std::array<double, numLines> phase{}, damp{};
    for (int k = 0; k < numLines; ++k)
    {
        phase[static_cast<std::size_t>(k)] = start.phase[k];
        damp[static_cast<std::size_t>(k)] = start.dampState[k];
    }
    auto line = [&](int32_t index, int k) -> double&
    { return lines[static_cast<std::size_t>((index & mask) * numLines + k)]; };

    int32_t w = start.writeIndex;
    for (int s = 0; s < n; ++s)
    {
        std::array<double, numLines> out{};
        double sum = 0.0;
        for (int k = 0; k < numLines; ++k)
        {
            const auto kk = static_cast<std::size_t>(k);
            const double sine = std::sin(phase[kk]);
            phase[kk] += start.phaseStep[k];
            if (phase[kk] > twoPi)
                phase[kk] -= twoPi;
            const double position = (w - 1) - (start.length[k] + (sine + 1.0) * start.depth);
            const double whole = std::floor(position);
            const auto at = static_cast<int32_t>(whole);
            const double a = line(at, k);
            const double read = a + (line(at + 1, k) - a) * (position - whole);
            damp[kk] += (read - damp[kk]) * start.damping;
            out[kk] = damp[kk] * start.gain[k];
            sum += out[kk];
        }
        for (int k = 0; k < numLines; ++k)
            line(w, k) =
                out[static_cast<std::size_t>(k)] - 0.25 * sum + 0.4 * (k % 2 == 0 ? inLeft[s] : inRight[s]);
        wetLeft[static_cast<std::size_t>(s)] = 0.6 * (out[0] + out[2] - out[4] + out[6]);
        wetRight[static_cast<std::size_t>(s)] = 0.6 * (out[1] - out[3] + out[5] + out[7]);
        w = (w + 1) & mask;
    }
}

TEST(VoidNetworkKernel, MatchesTheScalarReferenceOverRunsOfEveryLength)
{
    constexpr int32_t size = 1024;
    constexpr int numLines = VoidNetwork::numLines;
    // Run lengths as the reverb hands them out, the write index passing the end of the lines on the way.
    const int lengths[] = {1, 7, 8, 63, 64, 33, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 17};
    int total = 0;
    for (int length : lengths)
        total += length;

    std::vector<float> inLeft(static_cast<std::size_t>(total)), inRight(static_cast<std::size_t>(total));
    for (int s = 0; s < total; ++s)
    {
        inLeft[static_cast<std::size_t>(s)] = static_cast<float>(0.3 * std::sin(0.02 * s));
        inRight[static_cast<std::size_t>(s)] = static_cast<float>(0.3 * std::cos(0.015 * s));
    }

    for (const auto* kernels : kernelBuilds())
    {
        SCOPED_TRACE(kernels->name);
        NetworkState state(size);
        state.net.writeIndex = size - 100;
        const VoidNetwork start = state.net;
        const std::vector<double> startLines(state.lines.begin(), state.lines.end() - numLines);

        std::vector<float> wetLeft(static_cast<std::size_t>(total)),
            wetRight(static_cast<std::size_t>(total));
        int done = 0;
        for (int length : lengths)
        {
            kernels->runVoidNetwork(state.net, inLeft.data() + done, inRight.data() + done,
                                    wetLeft.data() + done, wetRight.data() + done, length);
            done += length;
        }

        std::vector<double> expectedLeft(static_cast<std::size_t>(total)),
            expectedRight(static_cast<std::size_t>(total));
        referenceNetwork(start, startLines, inLeft.data(), inRight.data(), expectedLeft, expectedRight,
                         total);

        constexpr double tolerance = 1e-4;
        for (int s = 0; s < total; ++s)
        {
            const auto k = static_cast<std::size_t>(s);
            ASSERT_NEAR(wetLeft[k], expectedLeft[k], tolerance) << "sample " << s;
            ASSERT_NEAR(wetRight[k], expectedRight[k], tolerance) << "sample " << s;
        }
        EXPECT_EQ(state.net.writeIndex, (start.writeIndex + total) & start.mask);
        // The copy of element 0 follows element 0.
        for (int k = 0; k < numLines; ++k)
            EXPECT_EQ(state.lines[static_cast<std::size_t>(size * numLines + k)],
                      state.lines[static_cast<std::size_t>(k)]);
        // The phases stay wrapped into one turn.
        for (float phase : state.net.phase)
        {
            EXPECT_GE(phase, 0.0f);
            EXPECT_LE(phase, static_cast<float>(twoPi));
        }
    }
}

// ---- Predelay ---------------------------------------------------------------------------------------

struct DelayCase
{
    const char* name;
    int32_t writeIndex;
    float delay;
    int n;
};

class DelayKernel : public ::testing::TestWithParam<DelayCase>
{
};

// Sample i is the line at (writeIndex + i) − delay, linearly interpolated, the index taken round the line.
TEST_P(DelayKernel, ReadsTheLineBehindTheWritePosition)
{
    const auto& c = GetParam();
    constexpr int32_t size = 512;
    constexpr int32_t mask = size - 1;
    std::vector<float> buffer(size + 8, 0.0f);
    for (int32_t i = 0; i < size; ++i)
        buffer[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(0.29 * i) * 0.95);
    buffer[size] = buffer[0];

    for (const auto* kernels : kernelBuilds())
    {
        SCOPED_TRACE(kernels->name);
        std::array<float, maxRun> out{};
        out.fill(99.0f);
        kernels->readDelayRun(buffer.data(), mask, c.writeIndex, c.delay, out.data(), c.n);

        for (int i = 0; i < c.n; ++i)
        {
            const double position = static_cast<double>(c.writeIndex + i) - c.delay;
            const double whole = std::floor(position);
            const auto at = static_cast<int32_t>(whole);
            const double a = buffer[static_cast<std::size_t>(at & mask)];
            const double b = buffer[static_cast<std::size_t>((at + 1) & mask)];
            // Positions near the line's end are floats of three digits before the point.
            ASSERT_NEAR(out[static_cast<std::size_t>(i)], a + (b - a) * (position - whole), 2e-5)
                << "sample " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayKernel,
    ::testing::Values(DelayCase{"wholeDelay", 300, 40.0f, 64}, DelayCase{"fractionalDelay", 300, 40.375f, 64},
                      DelayCase{"readWrapsBelowZero", 10, 100.6f, 64},
                      DelayCase{"writeWrapsPastTheEnd", 490, 3.25f, 64},
                      DelayCase{"longestDelay", 200, 505.5f, 64}, DelayCase{"singleSample", 77, 12.5f, 1},
                      DelayCase{"sevenSamples", 77, 12.5f, 7}, DelayCase{"eightSamples", 77, 12.5f, 8},
                      DelayCase{"partialLastGroup", 511, 0.75f, 63}),
    [](const ::testing::TestParamInfo<DelayCase>& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
