/*
 * Checks grain playback at four levels: the precomputed window tables, the pan law, the level of a
 * single grain and the gain of the whole voice bus. The table and pan tests compare stored or
 * returned values directly. The rendering tests go through renderOneGrain, which feeds a constant
 * input, follows one grain by its serial and returns its level for each sample. The bus test
 * drives a complete engine and reads its smoothed voice count.
 */
#include "GrainTestSignals.h"
#include "tests/EngineViews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace diriz_azurova;

TEST(GrainWindowTables, GainsBringEveryShapeNearTheSmoothWindowsLoudness)
{
    const GrainWindows windows;
    // Indexed by shape number, so a further shape needs a further value here before the loop may
    // reach it.
    const float expected[] = {1.0f, 1.624f, 0.734f, 1.048f};
    for (int k = 0; k < numGrainShapes; ++k)
        EXPECT_NEAR(windows.gains[static_cast<std::size_t>(k)], expected[k], 0.001f) << "shape " << k;
}

TEST(GrainWindowTables, EndsAndShapes)
{
    const GrainWindows windows;
    const auto& smooth = windows.tables[shapeSmooth];
    EXPECT_EQ(smooth[0], 0.0f);
    EXPECT_NEAR(smooth[1024], 0.0f, 1e-6f);
    EXPECT_NEAR(smooth[512], 1.0f, 1e-6f);

    const auto& snappy = windows.tables[shapeSnappy];
    EXPECT_EQ(snappy[0], 1.0f);
    EXPECT_NEAR(snappy[1024], 0.0f, 1e-6f); // raised-cosine tail closes the decay
    // Halfway through, the value is still the bare exponential, about 0.105, so the closing tail
    // must begin after index 512.
    EXPECT_NEAR(snappy[512], std::exp(-2.25f), 1e-6f);

    const auto& sustained = windows.tables[shapeSustained];
    EXPECT_EQ(sustained[512], 1.0f);
    EXPECT_EQ(sustained[0], 0.0f);

    const auto& sloped = windows.tables[shapeSloped];
    EXPECT_EQ(sloped[0], 1.0f);
    EXPECT_EQ(sloped[1024], 0.0f);
    // A straight fall: 1 - 256 / 1024 = 0.75.
    EXPECT_EQ(sloped[256], 0.75f);
}

TEST(GrainPanLaw, ConstantPowerWithUnityAtTheCentre)
{
    const auto centre = panGains(0.0f);
    EXPECT_NEAR(centre.left, 1.0f, 1e-6f);
    EXPECT_NEAR(centre.right, 1.0f, 1e-6f);
    const auto hardLeft = panGains(-1.0f);
    EXPECT_NEAR(hardLeft.left, std::sqrt(2.0f), 1e-6f);
    EXPECT_NEAR(hardLeft.right, 0.0f, 1e-6f);
    // A step of 0.125 is exact in binary, so the loop lands on both ends and on the centre, 17
    // positions in all.
    for (float p = -1.0f; p <= 1.0f; p += 0.125f)
    {
        const auto g = panGains(p);
        EXPECT_NEAR(g.left * g.left + g.right * g.right, 2.0f, 1e-5f);
    }
}

namespace
{
// One grain of a given shape on a constant input: the grain's contribution shows its window.
std::vector<float> renderOneGrain(int shape)
{
    // With jitter, spray and spread at zero and a count of one, the grain lasts exactly 100 ms,
    // 4800 samples at 48 kHz, and nothing else adds to its level.
    GrainParameterValues p;
    p.count = 1.0f;
    p.size = 100.0f;
    p.sizeJitter = 0.0f;
    p.spray = 0.0f;
    p.spread = 0.0f;
    p.shape = static_cast<float>(shape);
    p.mix = 100.0f;
    p.voidMix = 0.0f;
    auto engine = std::make_unique<GrainEngine>();
    engine->prepare(48000.0, p);
    std::vector<float> out;
    float l = 0.0f, r = 0.0f;
    // Fill the buffer first with a constant so every read returns it; then watch one grain.
    int32_t serial = -1;
    for (int i = 0; i < 48000; ++i)
    {
        // Set again on every pass, because process receives pointers to these two and may
        // overwrite them.
        l = r = 0.5f;
        engine->process(&l, &r, 1, p);
        const auto& v = inspect(*engine).voice(0);
        // Age 1 catches the grain right at its first sample, so entry n of the result belongs to
        // window position n / 4800.
        if (i > 20000 && serial < 0 && v.active && v.age == 1)
            serial = v.serial;
        if (serial >= 0)
        {
            // A new serial means the slot has been given to the next grain, whose samples must not
            // be appended.
            if (v.serial != serial)
                break;
            // One-sample blocks: the published peak is this sample's level |l + r| / 2 × window × gain.
            out.push_back(engine->monitorFeed().record(0).peak);
        }
    }
    return out;
}
} // namespace

TEST(GrainVoiceRendering, SlopedGrainStartsSilentRampsOverFourMillisecondsAndFallsToZero)
{
    const auto levels = renderOneGrain(shapeSloped);
    ASSERT_GT(levels.size(), 4000u);
    EXPECT_EQ(levels[0], 0.0f);
    const float gain = GrainWindows().gains[shapeSloped];
    // At 4 ms (192 samples) the attack is complete: level = input × window × gain.
    const float x192 = 192.0f / 4800.0f;
    // The window at this point is 1 - 0.04 = 0.96.
    EXPECT_NEAR(levels[192], 0.5f * (1.0f - x192) * gain, 1e-4f);
    // At 2 ms the bare window is higher (0.98), so only the unfinished attack can make this level
    // the lower one.
    EXPECT_LT(levels[96], levels[192]);
    EXPECT_LT(levels.back(), 0.001f);
}

TEST(GrainVoiceRendering, SmoothGrainStartsAndEndsAtSilence)
{
    const auto levels = renderOneGrain(shapeSmooth);
    ASSERT_EQ(levels.size(), 4800u);
    EXPECT_EQ(levels.front(), 0.0f);
    EXPECT_LT(levels.back(), 1e-5f);
    // The middle of the grain has window 1 and gain 1, which leaves the input level.
    EXPECT_NEAR(levels[2400], 0.5f, 1e-4f);
}

TEST(GrainBus, SixteenSteadyVoicesSettleToAQuarterGainAndRecoverGradually)
{
    GrainParameterValues p;
    p.count = 16.0f;
    p.size = 1000.0f;
    p.sizeJitter = 0.0f;
    auto engine = std::make_unique<GrainEngine>();
    engine->prepare(48000.0, p);
    grain_test::TestSignal signal;
    grain_test::run(*engine, p, signal, 3 * 48000, 512);
    ASSERT_EQ(grain_test::activeVoices(*engine), 16);
    // Sixteen voices give 1 / sqrt(16) = 0.25.
    EXPECT_NEAR(1.0f / std::sqrt(inspect(*engine).smoothedVoiceCount()), 0.25f, 0.001f);

    // Dropping to one voice fades 15 out in 60 ms; the normalisation follows over ~80 ms, not at once.
    p.count = 1.0f;
    // 3000 samples are 62.5 ms, just past the fades, while the smoothed count is still on its way
    // down. The second run adds a full second for it to arrive.
    grain_test::run(*engine, p, signal, 3000, 512);
    EXPECT_GT(inspect(*engine).smoothedVoiceCount(), 4.0f);
    grain_test::run(*engine, p, signal, 48000, 512);
    EXPECT_NEAR(inspect(*engine).smoothedVoiceCount(), 1.0f, 0.05f);
}
