/*
 * Checks when GrainEngine starts, fades and ends its grains, and where in the captured audio they
 * read. A test prepares an engine, feeds it the repeatable TestSignal through run or watchSpawns,
 * and reads voices, capture buffer and random state through inspect. Exact timing checks use
 * one-sample blocks, so the state after process belongs to a known sample. Tests of start delays
 * copy the voices and the random state just before a parameter change, then replay the draws on a
 * generator of their own. The number and order of the engine's random draws are therefore part of
 * what is tested.
 */
#include "GrainTestSignals.h"
#include "tests/EngineViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

using namespace diriz_azurova;
using grain_test::activeVoices;
using grain_test::preparedEngine;
using grain_test::run;
using grain_test::TestSignal;

namespace
{
constexpr double rate48k = 48000.0;

// Parameters that make every grain identical apart from its start time: no jitter, no spray, no
// random pitch.
GrainParameterValues steadyGrains()
{
    // The other parameters keep their defaults, so a test that depends on count, size or transpose
    // has to set it itself.
    GrainParameterValues p;
    p.sizeJitter = 0.0f;
    p.spray = 0.0f;
    p.pitchRand = 0.0f;
    p.revChance = 0.0f;
    return p;
}

// Calls onSpawn(voice index, engine) after every one-sample block in which a voice was spawned.
template<typename F>
void watchSpawns(GrainEngine& engine, GrainParameterValues& params, int numSamples, F onSpawn)
{
    TestSignal signal;
    // Serials are compared with 0 at first, so on an engine that has already run, a voice with
    // another serial is reported after the first sample even if its grain began before this call.
    std::vector<int32_t> serials(numGrainVoices, 0);
    float l = 0.0f, r = 0.0f;
    for (int i = 0; i < numSamples; ++i)
    {
        signal.fill(&l, &r, 1);
        engine.process(&l, &r, 1, params);
        for (int k = 0; k < numGrainVoices; ++k)
        {
            if (inspect(engine).voice(k).serial != serials[static_cast<std::size_t>(k)])
            {
                // Stored before the callback runs, so one grain is reported once.
                serials[static_cast<std::size_t>(k)] = inspect(engine).voice(k).serial;
                onSpawn(k, engine);
            }
        }
    }
}
} // namespace

TEST(GrainScheduling, TwoFreshEnginesGiveIdenticalOutput)
{
    GrainParameterValues params;
    params.pitchRand = 60.0f;
    params.revChance = 30.0f;
    params.feedback = 40.0f;
    std::vector<float> a, b;
    for (auto* out : {&a, &b})
    {
        auto engine = preparedEngine(params);
        TestSignal signal;
        run(*engine, params, signal, 96000, 256, out);
    }
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b);
    // Two silent outputs would also compare equal; this makes sure there was something to compare.
    EXPECT_GT(*std::max_element(a.begin(), a.end()), 0.01f);
}

TEST(GrainScheduling, BlockSizeDoesNotChangeOutputWhileParametersHold)
{
    // Scheduling, void mapping and ramps act at block starts; with constant parameters none of them
    // may depend on where the blocks split.
    GrainParameterValues params;
    params.pitchRand = 40.0f;
    params.feedback = 30.0f;
    params.count = 24.0f;
    std::vector<float> reference;
    // The first size, 8192, supplies the reference. 40000 is not a multiple of 8192, 97 or 512, so
    // those runs also end in a shorter block, for example 7232 samples after four blocks of 8192.
    for (int blockSize : {8192, 1, 97, 512})
    {
        auto engine = preparedEngine(params);
        TestSignal signal;
        std::vector<float> out;
        run(*engine, params, signal, 40000, blockSize, &out);
        // The comparison is exact, with no tolerance: even a change in the last bit between block
        // sizes fails.
        if (reference.empty())
            reference = out;
        else
            EXPECT_TRUE(out == reference) << "block size " << blockSize;
    }
}

TEST(GrainScheduling, CountOnePlaysGrainsBackToBack)
{
    GrainParameterValues params;
    params.count = 1.0f;
    params.size = 40.0f;
    auto engine = preparedEngine(params);
    TestSignal signal;
    float l = 0.0f, r = 0.0f;
    int32_t lastSerial = 0;
    int spawns = 0;
    bool previousEnded = false;
    for (int i = 0; i < 48000; ++i)
    {
        signal.fill(&l, &r, 1);
        engine->process(&l, &r, 1, params);
        const auto& v = inspect(*engine).voice(0);
        ASSERT_LE(activeVoices(*engine), 1);
        if (v.serial != lastSerial)
        {
            // A new grain renders on its spawn sample, and (after the first) on the sample right
            // after the previous one ended.
            EXPECT_EQ(v.age, 1);
            if (spawns > 0)
            {
                EXPECT_TRUE(previousEnded) << "gap before grain " << v.serial;
            }
            lastSerial = v.serial;
            ++spawns;
        }
        previousEnded = !v.active && v.age == v.length;
    }
    // 40 ms is 1920 samples, so one second holds 25 grains of nominal length. The bound leaves
    // room for size jitter, which keeps its default here.
    EXPECT_GT(spawns, 20);
}

TEST(GrainScheduling, RaisingCountGivesOnlyTheNewVoicesStartDelays)
{
    GrainParameterValues params = steadyGrains();
    params.count = 4.0f;
    params.size = 1000.0f;
    auto engine = preparedEngine(params);
    TestSignal signal;
    // A grain lasts 48000 samples, so this runs for a little over two grain lengths, enough for
    // the first start delays to pass and the four voices to be playing.
    run(*engine, params, signal, 100000, 512);

    // Wait for a sample where none of the four voices ends, so no spawn draws interfere.
    for (int guard = 0; guard < 1000; ++guard)
    {
        bool quiet = true;
        for (int k = 0; k < 4; ++k)
            quiet = quiet && inspect(*engine).voice(k).active &&
                    inspect(*engine).voice(k).length - inspect(*engine).voice(k).age > 2;
        if (quiet)
            break;
        run(*engine, params, signal, 1, 1);
    }

    std::vector<GrainVoice> before;
    for (int k = 0; k < numGrainVoices; ++k)
        before.push_back(inspect(*engine).voice(k));
    // Starts from the engine's present state, so it yields the same numbers the engine will draw
    // next. It has to be made before count changes, or the engine would already be ahead of it.
    GrainRandom replica(inspect(*engine).randomState());
    // Has to match the range the engine draws delays from: 1000 ms at 48 kHz gives 48000.
    const auto nominal = static_cast<uint32_t>(1000.0f * 0.001f * 48000.0f);

    params.count = 8.0f;
    run(*engine, params, signal, 1, 1);

    for (int k = 0; k < 4; ++k)
    {
        EXPECT_TRUE(inspect(*engine).voice(k).active);
        EXPECT_EQ(inspect(*engine).voice(k).serial, before[static_cast<std::size_t>(k)].serial);
        // One sample further on in the same grain: the voices already playing were neither
        // restarted nor held.
        EXPECT_EQ(inspect(*engine).voice(k).age, before[static_cast<std::size_t>(k)].age + 1);
    }
    for (int k = 4; k < 8; ++k)
    {
        // One draw per new voice, in voice order; drawing in another order would give the delays
        // to the wrong voices.
        const auto delay = static_cast<int32_t>(replica.index(nominal));
        // A delay of 0 would let the voice spawn within this block, and the draws of that spawn
        // would put the replica out of step.
        ASSERT_GT(delay, 0);
        // The one-sample block has already counted the delay down once: a draw of 1200 shows as
        // 1199.
        EXPECT_EQ(inspect(*engine).voice(k).startDelay, delay - 1) << "voice " << k;
    }
    for (int k = 8; k < numGrainVoices; ++k)
        EXPECT_EQ(inspect(*engine).voice(k).startDelay, before[static_cast<std::size_t>(k)].startDelay);
    // Equal states mean the engine drew exactly four numbers, none of them for the voices that
    // were playing or lie beyond the count.
    EXPECT_EQ(inspect(*engine).randomState(), replica.state());
}

TEST(GrainScheduling, LoweringCountFadesRetiredVoicesOverSixtyMilliseconds)
{
    GrainParameterValues params = steadyGrains();
    params.count = 8.0f;
    params.size = 1000.0f;
    auto engine = preparedEngine(params);
    TestSignal signal;
    run(*engine, params, signal, 100000, 512);
    for (int k = 0; k < 8; ++k)
        ASSERT_TRUE(inspect(*engine).voice(k).active);

    params.count = 4.0f;
    // One sample is enough to see the fades begin while the retired voices still sound.
    run(*engine, params, signal, 1, 1);
    for (int k = 4; k < 8; ++k)
    {
        EXPECT_GT(inspect(*engine).voice(k).fadeStep, 0.0f) << "voice " << k << " is not fading";
        EXPECT_TRUE(inspect(*engine).voice(k).active) << "voice " << k << " was cut";
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(inspect(*engine).voice(k).fadeStep, 0.0f);

    run(*engine, params, signal, 2000, 100); // ~42 ms: still fading, not gone
    int stillFading = 0;
    for (int k = 4; k < 8; ++k)
        stillFading += inspect(*engine).voice(k).active ? 1 : 0;
    // One voice is enough here, since a retired grain may also reach its own end during the fade.
    EXPECT_GT(stillFading, 0);

    // The fade takes 2880 samples at 48 kHz. With this run 1 + 2000 + 900 = 2901 samples have
    // passed since the count fell, just beyond it.
    run(*engine, params, signal, 900, 100); // silent once the 60 ms have passed
    for (int k = 4; k < 8; ++k)
        EXPECT_FALSE(inspect(*engine).voice(k).active);
    // Another full grain length, so that a retired voice still being scheduled would have time to
    // start again.
    run(*engine, params, signal, 48000, 512);
    for (int k = 4; k < numGrainVoices; ++k)
        EXPECT_FALSE(inspect(*engine).voice(k).active) << "retired voice " << k << " respawned";
}

TEST(GrainScheduling, EngineSwitchGivesIdleVoicesNewDelaysAndKeepsPlayingOnes)
{
    GrainParameterValues params = steadyGrains();
    params.count = 8.0f;
    params.size = 1000.0f;
    auto engine = preparedEngine(params);
    TestSignal signal;
    // Shorter than the 48000-sample grains, so no grain has ended yet. Start delays may be as long
    // as a grain, so some voices can still be waiting while others play.
    run(*engine, params, signal, 30000, 512);

    std::vector<GrainVoice> before;
    for (int k = 0; k < numGrainVoices; ++k)
        before.push_back(inspect(*engine).voice(k));
    GrainRandom replica(inspect(*engine).randomState());
    params.engine = 1.0f;
    params.density = 1.0f; // the first Density event comes at once; keep the rest far away
    run(*engine, params, signal, 1, 1);

    const auto nominal = static_cast<uint32_t>(1000.0f * 0.001f * 48000.0f);
    for (int k = 0; k < numGrainVoices; ++k)
    {
        const auto& b = before[static_cast<std::size_t>(k)];
        if (b.active)
        {
            EXPECT_TRUE(inspect(*engine).voice(k).active);
            EXPECT_EQ(inspect(*engine).voice(k).serial, b.serial);
        }
        else
        {
            // The Density engine never counts start delays down; the lowest idle voice may have been
            // spawned by the first Density event, after its delay was drawn.
            const auto delay = static_cast<int32_t>(replica.index(nominal));
            // The draw above is made for each idle voice, even when the comparison is skipped,
            // because the engine drew for that voice too. Moving it inside this condition would
            // shift the delays expected for the voices after it.
            if (!inspect(*engine).voice(k).active)
            {
                EXPECT_EQ(inspect(*engine).voice(k).startDelay, delay) << k;
            }
        }
    }
}

TEST(GrainScheduling, DensityEngineNeverExceedsCountAndLosesEventsWhenFull)
{
    GrainParameterValues params;
    params.engine = 1.0f;
    params.count = 2.0f;
    params.density = 100.0f;
    params.size = 1000.0f;
    auto engine = preparedEngine(params);
    TestSignal signal;
    float l = 0.0f, r = 0.0f;
    int maxActive = 0;
    for (int i = 0; i < 5 * 48000; ++i)
    {
        signal.fill(&l, &r, 1);
        engine->process(&l, &r, 1, params);
        maxActive = std::max(maxActive, activeVoices(*engine));
        for (int k = 2; k < numGrainVoices; ++k)
            ASSERT_FALSE(inspect(*engine).voice(k).active);
    }
    // Equality also shows that both voices were in use at once, not merely that the limit held.
    EXPECT_EQ(maxActive, 2);
    // 5 s at 100 events per second would be ~500 grains; with two one-second voices only ~10 fit.
    EXPECT_LT(inspect(*engine).voice(0).serial + inspect(*engine).voice(1).serial, 20);
}

TEST(GrainScheduling, FirstDensityGrainStartsOnTheFirstSample)
{
    GrainParameterValues params;
    params.engine = 1.0f;
    auto engine = preparedEngine(params);
    float l = 0.0f, r = 0.0f;
    // Silent input will do, as only the voice state is checked.
    engine->process(&l, &r, 1, params);
    EXPECT_TRUE(inspect(*engine).voice(0).active);
    EXPECT_EQ(inspect(*engine).voice(0).age, 1);
}

struct SprayZeroCase
{
    // Becomes the 0 or 1 of the reverse parameter.
    bool reverse;
    // In semitones: 12 doubles the reading speed and -12 halves it.
    float transpose;
};

// Holds no state; it ties the test to its parameter type, and each case prepares its own engine.
class SprayZeroStart : public ::testing::TestWithParam<SprayZeroCase>
{
};

TEST_P(SprayZeroStart, StartsAtSafetyDistanceBehindTheWritePosition)
{
    const auto c = GetParam();
    GrainParameterValues params = steadyGrains();
    params.count = 1.0f;
    params.size = 50.0f;
    params.reverse = c.reverse ? 1.0f : 0.0f;
    params.transpose = c.transpose;
    auto engine = preparedEngine(params);
    int spawns = 0;
    watchSpawns(*engine, params, 20000,
                [&](int k, const GrainEngine& e)
                {
                    const auto& v = inspect(e).voice(k);
                    const auto w = static_cast<double>(inspect(e).captureBuffer().writePosition());
                    const double ratio = std::pow(2.0, static_cast<double>(c.transpose) / 12.0);
                    // Forward grains faster than the write head start a further (span − length) back.
                    const double extra = c.reverse ? 0.0 : std::max(v.length * ratio - v.length, 0.0);
                    // With 2400-sample grains, ratio 2 gives an extra of 4800 - 2400 = 2400. Ratio
                    // 0.5 gives 1200 - 2400, which is clamped to 0, and reverse grains add nothing
                    // because they read away from the write position.
                    EXPECT_NEAR(v.startPosition, w - inspect(e).safetyDistanceSamples() - extra, 1e-6);
                    // The sign of the rate carries the direction, its size the pitch ratio.
                    EXPECT_NEAR(v.rate, c.reverse ? -ratio : ratio, 1e-6);
                    ++spawns;
                });
    // The checks sit in the callback, so without this the test would pass if no grain ever
    // spawned.
    EXPECT_GT(spawns, 5);
}

INSTANTIATE_TEST_SUITE_P(GrainScheduling, SprayZeroStart,
                         ::testing::Values(SprayZeroCase{false, 0.0f}, SprayZeroCase{true, 0.0f},
                                           SprayZeroCase{false, 12.0f}, SprayZeroCase{true, 12.0f},
                                           SprayZeroCase{false, -12.0f}));

TEST(GrainScheduling, RatioTwoStartsOneLengthFurtherBack)
{
    GrainParameterValues params = steadyGrains();
    params.count = 1.0f;
    params.size = 1000.0f / 48.0f; // about 1000 samples
    params.transpose = 12.0f;
    auto engine = preparedEngine(params);
    int spawns = 0;
    watchSpawns(*engine, params, 6000,
                [&](int k, const GrainEngine& e)
                {
                    const auto& v = inspect(e).voice(k);
                    // The size in milliseconds is not exact in float, so converting it back may
                    // land one sample off 1000.
                    EXPECT_NEAR(v.length, 1000, 1);
                    const auto w = static_cast<double>(inspect(e).captureBuffer().writePosition());
                    // At ratio 2 the extra distance is 2 * length - length, which is the length
                    // itself.
                    EXPECT_DOUBLE_EQ(v.startPosition, w - inspect(e).safetyDistanceSamples() - v.length);
                    // It never overtakes the write position: its last read stays behind W at the end.
                    EXPECT_LT(v.startPosition + 2.0 * v.length, w + v.length);
                    ++spawns;
                });
    EXPECT_GT(spawns, 2);
}

TEST(GrainScheduling, StartsNeverReachAudioThatIsOverwrittenDuringTheGrain)
{
    GrainParameterValues params;
    params.count = 64.0f;
    params.spray = 100.0f;
    params.size = 1000.0f;
    params.sizeJitter = 100.0f;
    params.pitchRand = 100.0f;
    params.freePitch = 1.0f;
    params.transpose = -24.0f;
    params.revChance = 50.0f;
    auto engine = preparedEngine(params, 22050.0);
    int spawns = 0;
    int block = 0;
    TestSignal signal;
    std::vector<int32_t> serials(numGrainVoices, 0);
    for (int i = 0; i < 22050 * 8; i += 64)
    {
        // Toggle freeze and pitch every second so both regimes and both directions get exercised.
        params.freeze = (i / 22050) % 3 == 2 ? 1.0f : 0.0f;
        // Over the eight seconds, seconds 2 and 5 are frozen, the first at -24 semitones and the
        // other at +12, so freeze meets both pitches.
        params.transpose = (i / 22050) % 2 == 0 ? -24.0f : 12.0f;
        grain_test::StereoBlock b(64);
        signal.fill(b.left.data(), b.right.data(), 64);
        engine->process(b.left.data(), b.right.data(), 64, params);
        ++block;
        const auto& cap = inspect(*engine).captureBuffer();
        for (int k = 0; k < numGrainVoices; ++k)
        {
            const auto& v = inspect(*engine).voice(k);
            if (v.serial == serials[static_cast<std::size_t>(k)])
                continue;
            serials[static_cast<std::size_t>(k)] = v.serial;
            ++spawns;
            // Spawned within this block: W has moved on by at most the block, which only makes the
            // oldest intact position later; allow for it.
            const double oldest = static_cast<double>(cap.writePosition() - cap.size() + 64) - 64.0;
            // A reverse grain reads downwards, so its lowest position is its end: start 10000,
            // rate -0.5 and length 2000 give 9000. A forward grain is lowest where it starts.
            const double lowest = v.rate < 0.0 ? v.startPosition + v.rate * v.length : v.startPosition;
            EXPECT_GE(lowest, oldest - 1e-6) << "voice " << k << " block " << block;
        }
    }
    EXPECT_GT(spawns, 200);
}

TEST(GrainScheduling, FreezeHoldsTheWritePositionAndFadesGrainsThatWouldCrossIt)
{
    GrainParameterValues params = steadyGrains();
    params.count = 1.0f;
    params.size = 200.0f;
    params.transpose = 12.0f;
    auto engine = preparedEngine(params);
    TestSignal signal;
    run(*engine, params, signal, 30000, 1);
    // Wait until a grain is well under way: reading at twice the speed it heads for W.
    while (inspect(*engine).voice(0).age < 1000 ||
           inspect(*engine).voice(0).length - inspect(*engine).voice(0).age < 2000)
        run(*engine, params, signal, 1, 1);

    const int64_t w = inspect(*engine).captureBuffer().writePosition();
    const int64_t bins = engine->monitorFeed().completedBins();
    // With one voice, the next grain reuses voice 0; the serial tells it apart from the grain that
    // has to fade.
    const int32_t serial = inspect(*engine).voice(0).serial;
    // The grain reads two samples per output sample and W now stands still. At age 1000 of 9600 it
    // would still read across 17200 samples, with W only 8600 plus the safety distance ahead, so
    // it cannot finish.
    params.freeze = 1.0f;
    run(*engine, params, signal, 1, 1);
    EXPECT_GT(inspect(*engine).voice(0).fadeStep, 0.0f);
    EXPECT_TRUE(engine->monitorFeed().isFrozen());

    run(*engine, params, signal, 576, 1); // silent once 12 ms have passed
    EXPECT_TRUE(!inspect(*engine).voice(0).active || inspect(*engine).voice(0).serial != serial);

    // Later grains fit wholly inside the frozen audio.
    int spawns = 0;
    watchSpawns(*engine, params, 40000,
                [&](int k, const GrainEngine& e)
                {
                    const auto& v = inspect(e).voice(k);
                    // Rates are positive here, so this is the end of the grain. W no longer moves
                    // away, so a 9600-sample grain at double speed has to start at least 19200
                    // samples behind it.
                    EXPECT_LE(v.startPosition + v.rate * v.length, static_cast<double>(w) + 1e-6);
                    ++spawns;
                });
    EXPECT_GE(spawns, 3);
    // Input kept arriving during the freeze, yet neither the capture buffer nor the monitor's bins
    // may have moved on.
    EXPECT_EQ(inspect(*engine).captureBuffer().writePosition(), w);
    EXPECT_EQ(engine->monitorFeed().completedBins(), bins);

    params.freeze = 0.0f;
    run(*engine, params, signal, 100, 10);
    // Writing resumes exactly where it stopped: 100 samples later W is 100 further, with no jump
    // for the time spent frozen.
    EXPECT_EQ(inspect(*engine).captureBuffer().writePosition(), w + 100);
}

TEST(GrainScheduling, GrainsAreNeverShorterThanSixteenSamples)
{
    GrainParameterValues params;
    params.size = 0.0f; // clamped to 10 ms
    // Jitter can shorten grains further below the nominal 10 samples, so the lower limit of 16 has
    // to hold after jitter is applied.
    params.sizeJitter = 100.0f;
    params.count = 64.0f;
    auto engine = preparedEngine(params, 1000.0); // absurdly low rate: 10 ms = 10 samples
    int spawns = 0;
    watchSpawns(*engine, params, 5000,
                [&](int k, const GrainEngine& e)
                {
                    EXPECT_GE(inspect(e).voice(k).length, 16);
                    ++spawns;
                });
    EXPECT_GT(spawns, 100);
}
