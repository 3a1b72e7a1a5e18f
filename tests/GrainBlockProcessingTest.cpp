/*
 * Renders test signals through a grain engine and checks the results sample by sample or against
 * level bounds. Most tests set parameters, get an engine from preparedEngine, push audio through
 * run or process, then examine the output or read internals through inspect. The engine keeps its
 * state between calls, so several tests first render a stretch to load it and then change a
 * parameter or the input. process overwrites the buffers it is given, so input needed later has to
 * be generated again. Two parameterised suites repeat their checks over host sample rates and over
 * block sizes.
 */
#include "GrainTestSignals.h"
#include "tests/EngineViews.h"
#include "tests/support/WorstCase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace diriz_azurova;
using grain_test::preparedEngine;
using grain_test::run;
using grain_test::TestSignal;

namespace
{
bool allFinite(const std::vector<float>& v)
{
    for (float x : v)
        if (!std::isfinite(x))
            return false;
    return true;
}

// Largest absolute value from index from onwards; an empty range gives 0, so a lower-bound check
// on the peak fails instead of passing by accident.
float peakOf(const std::vector<float>& v, std::size_t from = 0)
{
    float p = 0.0f;
    for (std::size_t i = from; i < v.size(); ++i)
        p = std::max(p, std::abs(v[i]));
    return p;
}
} // namespace

TEST(GrainBlockProcessing, MixZeroPassesTheInputExactlyOnceTheRampHasSettled)
{
    GrainParameterValues params;
    params.feedback = 80.0f;
    params.voidMix = 100.0f;
    auto engine = preparedEngine(params);
    TestSignal signal;
    // Loads the capture buffer, feedback path and void with signal, so that any wet sound leaking
    // through at mix zero would show up below.
    run(*engine, params, signal, 20000, 512);

    params.mix = 0.0f;
    // The copy is taken before the next run, so reference continues from the same point in the
    // signal and reproduces the input that run is about to feed.
    TestSignal reference = signal;
    std::vector<float> outL, outR;
    run(*engine, params, signal, 10000, 333, &outL, &outR);
    std::vector<float> inL(10000), inR(10000);
    reference.fill(inL.data(), inR.data(), 10000);
    // 2400 samples are 50 ms at 48 kHz, the length of the mix ramp. From there the comparison is
    // exact: a wet gain that only came close to zero would fail.
    for (std::size_t i = 2400; i < inL.size(); ++i)
    {
        ASSERT_EQ(outL[i], inL[i]) << i;
        ASSERT_EQ(outR[i], inR[i]) << i;
    }
    EXPECT_NE(outL[100], inL[100]); // still ramping
}

TEST(GrainBlockProcessing, OutputGainRampsLinearlyOverFiftyMilliseconds)
{
    GrainParameterValues params;
    params.mix = 0.0f; // output = dry × gain
    // Mix is already zero when the engine is prepared, so no mix ramp overlaps the gain ramp.
    // Output changes only afterwards, which is what starts the ramp.
    auto engine = preparedEngine(params);
    params.output = -24.0f;
    const float target = std::pow(10.0f, -24.0f / 20.0f);
    std::vector<float> l(3000, 1.0f), r(3000, 1.0f);
    engine->process(l.data(), r.data(), 3000, params);
    for (int i = 0; i < 2400; ++i)
    {
        // The first sample already takes one step: the target is about 0.0631, so sample 0 is
        // about 0.9996 and sample 2399 reaches the target.
        const float expected = 1.0f + (target - 1.0f) * static_cast<float>(i + 1) / 2400.0f;
        ASSERT_NEAR(l[static_cast<std::size_t>(i)], expected, 1e-4f) << i;
    }
    // Exact equality means the ramp has to end on the target value itself, not on a sum of steps
    // with rounding left in it.
    for (std::size_t i = 2399; i < 3000; ++i)
        ASSERT_EQ(l[i], target);
}

TEST(GrainBlockProcessing, VoidMixFadesInOverFiftyMillisecondsAfterPrepare)
{
    GrainParameterValues params;
    params.voidMix = 100.0f;
    auto engine = preparedEngine(params);
    TestSignal signal;
    run(*engine, params, signal, 1, 1);
    // The level follows a one-pole curve from zero with a time constant of 2400 samples, even
    // though voidMix was 100 before prepare. One sample gives about 0.0004, 2400 samples about
    // 0.632, and 12000 samples about 0.993, hence the wider tolerance in the last check.
    EXPECT_NEAR(inspect(*engine).smoothedVoidMixLevel(), 1.0f - std::exp(-1.0f / 2400.0f), 1e-6f);
    run(*engine, params, signal, 2399, 64);
    EXPECT_NEAR(inspect(*engine).smoothedVoidMixLevel(), 1.0f - std::exp(-1.0f), 0.001f);
    run(*engine, params, signal, 4 * 2400, 64);
    EXPECT_NEAR(inspect(*engine).smoothedVoidMixLevel(), 1.0f, 0.01f);
}

TEST(GrainBlockProcessing, FullFeedbackStaysBoundedForBoundedInput)
{
    GrainParameterValues params;
    params.feedback = 95.0f;
    params.count = 64.0f;
    params.size = 1000.0f;
    params.mix = 100.0f;
    params.voidMix = 100.0f;
    params.voidSize = 100.0f;
    auto engine = preparedEngine(params);
    std::vector<float> out;
    // Full-scale square-ish input: the worst case for build-up.
    grain_test::StereoBlock block(512);
    // Integer division gives 1406 blocks, or 719872 samples. That is more than the 524288 frames
    // the capture buffer holds at 48 kHz, so the check at the end sees a buffer overwritten
    // throughout.
    for (int b = 0; b < 48000 * 15 / 512; ++b)
    {
        // The block must be refilled on each pass because process left its output there. Counting
        // from b * 512 + i keeps the 50-sample half-periods unbroken across blocks.
        for (int i = 0; i < 512; ++i)
            block.left[static_cast<std::size_t>(i)] = block.right[static_cast<std::size_t>(i)] =
                ((b * 512 + i) / 50) % 2 == 0 ? 1.0f : -1.0f;
        engine->process(block.left.data(), block.right.data(), 512, params);
        out.insert(out.end(), block.left.begin(), block.left.end());
    }
    ASSERT_TRUE(allFinite(out));
    EXPECT_LT(peakOf(out), 20.0f);
    // What is recorded is the input plus at most ±0.95 from tanh.
    const auto& cap = inspect(*engine).captureBuffer();
    for (int64_t i = 0; i < cap.size(); ++i)
        ASSERT_LE(std::abs(cap.leftAt(i)), 1.95f + 1e-6f);
}

TEST(GrainBlockProcessing, NonFiniteInputIsTreatedAsSilence)
{
    GrainParameterValues params;
    params.feedback = 60.0f;
    params.voidMix = 80.0f;
    params.mix = 100.0f;
    auto engine = preparedEngine(params);
    TestSignal signal;
    run(*engine, params, signal, 24000, 256);

    // Covers single bad samples of each kind and a run of 50 in one channel, placed mid-stream
    // while grains and feedback are active.
    grain_test::StereoBlock bad(256);
    signal.fill(bad.left.data(), bad.right.data(), 256);
    bad.left[10] = std::numeric_limits<float>::quiet_NaN();
    bad.right[11] = std::numeric_limits<float>::infinity();
    bad.left[200] = -std::numeric_limits<float>::infinity();
    for (int i = 50; i < 100; ++i)
        bad.right[static_cast<std::size_t>(i)] = std::numeric_limits<float>::quiet_NaN();
    engine->process(bad.left.data(), bad.right.data(), 256, params);
    for (std::size_t i = 0; i < 256; ++i)
        ASSERT_TRUE(std::isfinite(bad.left[i]) && std::isfinite(bad.right[i])) << i;

    // Five more seconds give a bad value time to come back through feedback or the void, and the
    // peak check rules out an engine that has merely gone silent.
    std::vector<float> outL, outR;
    run(*engine, params, signal, 5 * 48000, 256, &outL, &outR);
    EXPECT_TRUE(allFinite(outL));
    EXPECT_TRUE(allFinite(outR));
    EXPECT_GT(peakOf(outL), 0.01f);
    // Only 264256 samples have been rendered, fewer than the buffer's 524288, so the frames
    // recorded from the bad block are still there. This finds a bad value even if no grain read
    // it.
    const auto& cap = inspect(*engine).captureBuffer();
    for (int64_t i = 0; i < cap.size(); ++i)
        ASSERT_TRUE(std::isfinite(cap.leftAt(i)) && std::isfinite(cap.rightAt(i)));
}

// Expected capture length in frames for a host rate. The listed lengths are powers of two holding
// at least about 10.9 s; at 32000 Hz, 262144 frames would hold only about 8.2 s.
struct RateCase
{
    double sampleRate;
    int64_t bufferLength;
};

class EveryHostRate : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(EveryHostRate, EveryBlockSizeGivesFiniteAudibleOutput)
{
    const auto c = GetParam();
    GrainParameterValues params;
    params.pitchRand = 50.0f;
    params.feedback = 50.0f;
    for (int blockSize : {1, 2, 31, 64, 1000, 4096, 8192})
    {
        auto engine = preparedEngine(params, c.sampleRate);
        ASSERT_EQ(inspect(*engine).captureBuffer().size(), c.bufferLength);
        // The write position starts one whole buffer length in, so a position up to a full buffer
        // behind it is still not negative.
        ASSERT_EQ(inspect(*engine).captureBuffer().writePosition(), c.bufferLength);
        // One-sample blocks render a shorter stretch: about 57600 samples at 192 kHz instead of
        // about 230400.
        const int n =
            blockSize == 1 ? static_cast<int>(c.sampleRate * 0.3) : static_cast<int>(c.sampleRate * 1.2);
        std::vector<float> out;
        TestSignal signal;
        run(*engine, params, signal, n, blockSize, &out);
        EXPECT_TRUE(allFinite(out)) << "block " << blockSize;
        // Only the second half counts, since the capture buffer starts out silent and the grains
        // need recorded material first.
        EXPECT_GT(peakOf(out, out.size() / 2), 0.01f) << "block " << blockSize;
        // The position is a running count that does not wrap: at 48 kHz it ends at 524288 + 57600
        // = 581888, beyond the buffer size.
        EXPECT_EQ(inspect(*engine).captureBuffer().writePosition(), c.bufferLength + n);
    }
}

INSTANTIATE_TEST_SUITE_P(GrainBlockProcessing, EveryHostRate,
                         ::testing::Values(RateCase{22050.0, 262144}, RateCase{32000.0, 524288},
                                           RateCase{44100.0, 524288}, RateCase{48000.0, 524288},
                                           RateCase{88200.0, 1048576}, RateCase{96000.0, 1048576},
                                           RateCase{176400.0, 2097152}, RateCase{192000.0, 2097152}));

TEST(GrainBlockProcessing, PrepareCanBeCalledAgainAtAnyTime)
{
    GrainParameterValues params;
    params.engine = 1.0f;
    auto engine = preparedEngine(params);
    TestSignal signal;
    std::vector<float> out;
    // The rates go up, down and stay the same twice in a row, so the reset cannot depend on the
    // rate having changed.
    for (double rate : {48000.0, 96000.0, 22050.0, 96000.0, 96000.0, 44100.0})
    {
        run(*engine, params, signal, 7777, 300, &out);
        engine->prepare(rate, params);
        EXPECT_EQ(inspect(*engine).captureBuffer().writePosition(), inspect(*engine).captureBuffer().size());
        EXPECT_EQ(grain_test::activeVoices(*engine), 0);
        EXPECT_EQ(engine->monitorFeed().completedBins(), 0);
        EXPECT_EQ(inspect(*engine).currentSettings().sampleRate, static_cast<float>(rate));
        EXPECT_EQ(inspect(*engine).smoothedVoidMixLevel(), 0.0f);
    }
    run(*engine, params, signal, 44100, 512, &out);
    EXPECT_TRUE(allFinite(out));
    EXPECT_GT(peakOf(out, out.size() - 22050), 0.01f);
}

TEST(GrainBlockProcessing, MixFullAndVoidMixZeroOutputsTheGrainsAlone)
{
    // With no void and no dry signal, a silent buffer gives exact silence, whatever the grains do.
    GrainParameterValues params;
    params.mix = 100.0f;
    params.voidMix = 0.0f;
    auto engine = preparedEngine(params);
    std::vector<float> l(4096, 0.0f), r(4096, 0.0f);
    for (int b = 0; b < 20; ++b)
    {
        engine->process(l.data(), r.data(), 4096, params);
        // The zeros written here are also the next block's input, because the same buffers go back
        // in.
        for (float x : l)
            ASSERT_EQ(x, 0.0f);
    }
}

TEST(GrainMonitorFeed, BinsCountRecordedFramesAndRecordsMirrorTheVoices)
{
    GrainParameterValues params;
    auto engine = preparedEngine(params);
    const auto& feed = engine->monitorFeed();
    const int perBin = feed.samplesInBin();
    // 7 * 48000 / 256 is 1312.5, truncated to 1312 samples per bin.
    EXPECT_EQ(perBin, static_cast<int>(7.0f * 48000.0f / 256.0f));
    TestSignal signal;
    // The five extra samples start a bin without finishing it, so the completed count must stay at
    // 300.
    run(*engine, params, signal, perBin * 300 + 5, 256);
    EXPECT_EQ(feed.completedBins(), 300);
    // Bins are addressed by their running number; this reads the latest 256, from 299 down to 44.
    for (int j = 1; j <= 256; ++j)
    {
        EXPECT_GT(feed.bin(300 - j), 0.0f);
        EXPECT_LE(feed.bin(300 - j), 0.3f);
    }

    // The records must describe the voices as they stand after the last process call, so nothing
    // may be rendered between that call and these comparisons. A voice reading 24000 frames behind
    // the write position has a readAge of 0.5 s.
    const double w = static_cast<double>(inspect(*engine).captureBuffer().writePosition());
    int active = 0;
    for (int k = 0; k < numGrainVoices; ++k)
    {
        const auto rec = feed.record(k);
        const auto& v = inspect(*engine).voice(k);
        EXPECT_EQ((rec.flags & GrainSnapshot::flagActive) != 0, v.active);
        EXPECT_EQ((rec.flags & GrainSnapshot::flagBackwards) != 0, v.rate < 0.0);
        EXPECT_EQ(rec.serial, v.serial);
        EXPECT_EQ(v.peak, 0.0f); // taken by the snapshot
        if (v.active)
        {
            ++active;
            EXPECT_NEAR(rec.readAge, (w - v.readPosition) / 48000.0, 1e-6);
            EXPECT_NEAR(rec.progress, static_cast<float>(v.age) / static_cast<float>(v.length), 1e-6f);
            EXPECT_EQ(rec.pan, v.pan);
        }
        else
            EXPECT_EQ(rec.peak, 0.0f);
    }
    EXPECT_GT(active, 0);
    EXPECT_FALSE(feed.isFrozen());
    params.freeze = 1.0f;
    params.reverse = 1.0f;
    run(*engine, params, signal, 64, 64);
    EXPECT_TRUE(feed.isFrozen());
    EXPECT_TRUE(feed.isReverse());
}

// Voices are rendered in runs between scheduling events. With one-sample blocks every run is one
// sample long, so the engine degenerates to a plain sample-by-sample loop; any other block size must
// give the same bits. Parameter changes fall on multiples of 512, where every block size here starts
// a block.
struct BlockSizeCase
{
    const char* name;
    GrainParameterValues params;
    // Edits the parameters at the start of a block, given the index of its first sample; empty
    // when a case changes nothing. Since the functions below test for exact indexes, those must be
    // multiples of 4096, the largest block rendered. At sample 512, for instance, a 4096-sample
    // render would miss the change and differ from the reference.
    std::function<void(int, GrainParameterValues&)> changes;
};

class BlockSizeIndependence : public testing::TestWithParam<BlockSizeCase>
{
};

TEST_P(BlockSizeIndependence, AnyBlockSizeGivesTheSameBitsAsOneSampleBlocks)
{
    const auto& c = GetParam();
    constexpr int length = 24576;

    auto render = [&](int blockSize, std::vector<float>& outL, std::vector<float>& outR)
    {
        // Each render gets its own parameter copy, engine and signal, so edits made by changes do
        // not carry over to the next block size.
        GrainParameterValues params = c.params;
        auto engine = preparedEngine(params);
        TestSignal signal;
        run(*engine, params, signal, length, blockSize, &outL, &outR, c.changes);
    };

    std::vector<float> refL, refR;
    render(1, refL, refR);
    for (int blockSize : {64, 512, 4096})
    {
        std::vector<float> outL, outR;
        render(blockSize, outL, outR);
        for (std::size_t i = 0; i < refL.size(); ++i)
        {
            ASSERT_EQ(outL[i], refL[i]) << "block " << blockSize << ", sample " << i;
            ASSERT_EQ(outR[i], refR[i]) << "block " << blockSize << ", sample " << i;
        }
    }
}

namespace
{
// Many small grains of varied size put voice starts and ends at scattered points inside a block,
// which cuts rendering into many runs.
GrainParameterValues shortSnappyGrains()
{
    GrainParameterValues p;
    p.count = 64.0f;
    p.size = 10.0f;
    p.shape = 1.0f;
    p.sizeJitter = 100.0f;
    return p;
}

GrainParameterValues denseWorstCase()
{
    return nimbet::test::worstCaseValues();
}

// Long grains an octave up, the fastest a grain can travel toward the write position.
GrainParameterValues highLongGrains()
{
    GrainParameterValues p;
    p.count = 32.0f;
    p.size = 1000.0f;
    p.sizeJitter = 100.0f;
    p.spray = 0.0f;
    p.transpose = 12.0f;
    p.pitchRand = 100.0f;
    p.freePitch = 1.0f;
    p.feedback = 60.0f;
    return p;
}

// Mixes both directions, so some voices read toward the write position while others move away from
// it.
GrainParameterValues someBackwards()
{
    GrainParameterValues p;
    p.count = 24.0f;
    p.size = 80.0f;
    p.revChance = 50.0f;
    p.shape = 3.0f;
    p.spray = 100.0f;
    return p;
}

// Freezing fades the forward grains that would run into the stopped write position; the Count
// engine restarts each one the sample after its fade runs out.
GrainParameterValues longGrainsNearTheWritePosition()
{
    GrainParameterValues p;
    p.count = 16.0f;
    p.size = 300.0f;
    p.spray = 0.0f;
    p.transpose = 7.0f;
    return p;
}

// Stays frozen for 8192 samples and leaves as many after the thaw, so both the fades and the
// restarts fall within the 24576 rendered.
void freezeAndThaw(int firstSample, GrainParameterValues& p)
{
    if (firstSample == 8192)
        p.freeze = 1.0f;
    if (firstSample == 16384)
        p.freeze = 0.0f;
}

// Fewer voices (their fades), freeze on and off, and a switch of engine, each at a block boundary.
void changeAlongTheWay(int firstSample, GrainParameterValues& p)
{
    if (firstSample == 4096)
        p.count = 6.0f;
    if (firstSample == 8192)
        p.freeze = 1.0f;
    if (firstSample == 12288)
        p.freeze = 0.0f;
    if (firstSample == 16384)
        p.engine = 1.0f;
    // Earlier edits stay in p, so this new count takes effect with the engine value set at 16384.
    if (firstSample == 20480)
        p.count = 40.0f;
}
} // namespace

// GoogleTest builds test names from the case names, so these must be unique and use only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    GrainBlockProcessing, BlockSizeIndependence,
    testing::Values(BlockSizeCase{"ShortSnappyGrains", shortSnappyGrains(), {}},
                    BlockSizeCase{"DenseWorstCase", denseWorstCase(), {}},
                    BlockSizeCase{"HighLongGrains", highLongGrains(), {}},
                    BlockSizeCase{"SomeBackwards", someBackwards(), {}},
                    BlockSizeCase{"ChangesAtBlockBoundaries", shortSnappyGrains(), changeAlongTheWay},
                    BlockSizeCase{"FreezeFades", longGrainsNearTheWritePosition(), freezeAndThaw}),
    [](const testing::TestParamInfo<BlockSizeCase>& caseInfo) { return std::string(caseInfo.param.name); });
