/*
 * Checks the reverb and the mapping that turns a size and a tone, both 0 to 1, into its tuning. A
 * reverb is prepared for a sample rate first, then takes the seven tuning values through set, and
 * process runs it one stereo sample at a time. Some tests read line lengths, gains and
 * coefficients through inspect; others feed an impulse or a short burst and measure when the
 * answer arrives and how far it fades. The last test goes through a GrainEngine to check that
 * preparing again leaves nothing of an earlier tuning behind.
 */
#include "effect/VoidReverb.h"
#include "effect/GrainEngine.h"
#include "tests/EngineViews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace diriz_azurova;

namespace
{
// All seven arguments are numbers, so a swapped pair would still compile; the order has to follow
// VoidReverb::set.
void applyMapping(VoidReverb& reverb, float s, float tone)
{
    const auto t = voidTuning(s, tone);
    reverb.set(t.size, t.decaySeconds, t.dampingHz, t.modulation, t.diffusion, t.highPassHz, t.predelayMs);
}

// Inverts the one-pole formula coefficient = 1 - exp(-2 pi f / rate): 2000 Hz at 48 kHz has a
// coefficient of 0.230, which gives 2000 back. The rate is fixed, so the result holds for a reverb
// prepared at 48000.
float cutoffOf(float coefficient)
{
    return -std::log(1.0f - coefficient) * 48000.0f / 6.2831853f;
}

// The energy of the void's answer to a short burst, in a window of time after the burst.
double tailEnergy(float size, double fromSeconds, double toSeconds)
{
    VoidReverb reverb;
    reverb.prepare(48000.0f);
    applyMapping(reverb, size, 0.35f);
    double energy = 0.0;
    for (int i = 0; i < static_cast<int>(toSeconds * 48000.0); ++i)
    {
        float l = 0.0f, r = 0.0f;
        // 10 ms alternating between 0.5 and -0.5, then silence, so a window that starts later
        // holds nothing but the reverb's own tail.
        const float in = i < 480 ? (i % 2 == 0 ? 0.5f : -0.5f) : 0.0f;
        reverb.process(in, in, l, r);
        if (i >= static_cast<int>(fromSeconds * 48000.0))
            energy += static_cast<double>(l) * l + static_cast<double>(r) * r;
    }
    return energy;
}
} // namespace

TEST(VoidTuning, EndPointsGoFromASmallDarkRoomToABrightCavern)
{
    const auto smallest = voidTuning(0.0f, 0.0f);
    const auto largest = voidTuning(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(smallest.size, 0.7f);
    EXPECT_FLOAT_EQ(largest.size, 2.8f);
    EXPECT_FLOAT_EQ(smallest.decaySeconds, 2.5f);
    EXPECT_FLOAT_EQ(largest.decaySeconds, 15.5f);
    EXPECT_FLOAT_EQ(smallest.dampingHz, 900.0f);
    EXPECT_NEAR(largest.dampingHz, 9000.0f, 0.01f);
    EXPECT_FLOAT_EQ(smallest.predelayMs, 12.0f);
    EXPECT_FLOAT_EQ(largest.predelayMs, 37.0f);
}

// Growth must be strict over 100 steps of 0.01, so a flat stretch inside the range fails just as a
// drop does.
TEST(VoidTuning, LargerIsLongerAndSlowerBrighterIsBrighter)
{
    auto previous = voidTuning(0.0f, 0.0f);
    for (int step = 1; step <= 100; ++step)
    {
        const float x = static_cast<float>(step) / 100.0f;
        const auto bySize = voidTuning(x, 0.0f);
        EXPECT_GT(bySize.size, previous.size) << x;
        EXPECT_GT(bySize.decaySeconds, previous.decaySeconds) << x;
        EXPECT_GT(bySize.predelayMs, previous.predelayMs) << x;
        EXPECT_GT(voidTuning(0.5f, x).dampingHz, voidTuning(0.5f, x - 0.01f).dampingHz) << x;
        previous = bySize;
    }
}

TEST(VoidReverb, LinesDecayBySixtyDecibelsInTheRequestedTimeAndScaleWithSize)
{
    VoidReverb small, large;
    small.prepare(48000.0f);
    large.prepare(48000.0f);
    small.set(1.0f, 2.5f, 2000.0f, 0.5f, 0.82f, 70.0f, 12.0f);
    large.set(2.0f, 15.5f, 2000.0f, 0.5f, 0.82f, 70.0f, 12.0f);
    for (int j = 0; j < VoidReverb::numLines; ++j)
    {
        EXPECT_NEAR(inspect(large).lineLength(j), 2.0f * inspect(small).lineLength(j), 1e-3f) << j;
        // Each trip through line j loses its share of 60 dB per decay time.
        for (const auto& [reverb, decay] : {std::pair<const VoidReverb&, float>{small, 2.5f}, {large, 15.5f}})
        {
            const float tripsPerDecay = decay * 48000.0f / inspect(reverb).lineLength(j);
            EXPECT_NEAR(20.0f * std::log10(inspect(reverb).lineGain(j)) * tripsPerDecay, -60.0f, 0.01f) << j;
        }
        if (j > 0)
        {
            EXPECT_GT(inspect(small).lineLength(j), inspect(small).lineLength(j - 1))
                << "lines in rising order";
        }
    }
}

TEST(VoidReverb, ALargerSizeRingsLonger)
{
    // Two seconds after the burst the larger void still holds far more of its energy.
    EXPECT_GT(tailEnergy(0.8f, 2.0, 3.0), 10.0 * tailEnergy(0.2f, 2.0, 3.0));
}

TEST(VoidReverb, ToneSetsTheDampingFrequency)
{
    VoidReverb reverb;
    reverb.prepare(48000.0f);
    for (const float tone : {0.0f, 0.35f, 1.0f})
    {
        applyMapping(reverb, 0.6f, tone);
        EXPECT_NEAR(cutoffOf(inspect(reverb).dampingCoefficient()), voidTuning(0.6f, tone).dampingHz, 5.0f)
            << tone;
    }
    // Modulation 0.5 swings the reads by 2 ms.
    EXPECT_NEAR(inspect(reverb).modulationDepth(), 96.0f, 1e-3f);
}

TEST(VoidReverb, ImpulseArrivesAfterPredelayPlusTheShortestLine)
{
    VoidReverb reverb;
    reverb.prepare(48000.0f);
    applyMapping(reverb, 0.0f, 0.35f);
    const int predelay = static_cast<int>(inspect(reverb).predelaySamples()); // 12 ms = 576
    const int shortest = static_cast<int>(inspect(reverb).lineLength(0));     // 20.79 ms = 997.9
    EXPECT_EQ(predelay, 576);
    int first = -1;
    for (int i = 0; i < 48000 && first < 0; ++i)
    {
        float l = 0.0f, r = 0.0f;
        reverb.process(i == 0 ? 1.0f : 0.0f, 0.0f, l, r);
        if (std::abs(l) > 1e-9f || std::abs(r) > 1e-9f)
            first = i;
    }
    // first is still -1 if nothing came out within a second. Otherwise it has to lie between 576 +
    // 997 - 1 = 1572 and 576 + 997 + 194 = 1767.
    ASSERT_GE(first, 0);
    EXPECT_GE(first, predelay + shortest - 1);
    EXPECT_LE(first, predelay + shortest + 2 * 96 + 2); // at most the modulation depth later
}

TEST(VoidReverb, AllpassDelaysFollowTheRate)
{
    VoidReverb reverb;
    reverb.prepare(48000.0f);
    EXPECT_EQ(inspect(reverb).allpassDelay(0, 0), static_cast<int>(4.77f * 48000.0f / 1000.0f));
    EXPECT_EQ(inspect(reverb).allpassDelay(1, 2), static_cast<int>(12.73f * 1.071f * 48000.0f / 1000.0f));
    reverb.prepare(22050.0f);
    EXPECT_EQ(inspect(reverb).allpassDelay(0, 1), static_cast<int>(3.59f * 22050.0f / 1000.0f));
}

TEST(VoidReverb, DecaysAndStaysFiniteAtTheLongestSetting)
{
    VoidReverb reverb;
    reverb.prepare(44100.0f);
    applyMapping(reverb, 1.0f, 1.0f);
    float peakEarly = 0.0f, peakLate = 0.0f;
    for (int i = 0; i < 44100 * 40; ++i)
    {
        float l = 0.0f, r = 0.0f;
        const float in = i < 4410 ? (i % 2 == 0 ? 0.5f : -0.5f) : 0.0f;
        reverb.process(in, in, l, r);
        // A NaN or infinity would keep circulating in the feedback, so the run stops at the first
        // one.
        ASSERT_TRUE(std::isfinite(l) && std::isfinite(r));
        if (i < 44100)
            peakEarly = std::max(peakEarly, std::abs(l));
        if (i > 44100 * 39)
            peakLate = std::max(peakLate, std::abs(l));
    }
    EXPECT_GT(peakEarly, 0.01f);
    EXPECT_LT(peakLate, peakEarly * 0.01f); // > 40 dB down after 39 s of a 15.5 s decay
}

TEST(VoidReverb, RepreparingAtTheSameRateRestoresTheSameTuning)
{
    GrainParameterValues params;
    auto engine = std::make_unique<GrainEngine>();
    engine->prepare(48000.0, params);
    std::vector<float> l(256, 0.1f), r(256, 0.1f);
    engine->process(l.data(), r.data(), 256, params);
    // A copy, because the engine goes on changing its own reverb in the blocks below.
    const VoidReverb before = inspect(*engine).voidReverb();
    params.voidSize = 10.0f; // glides away during the next blocks
    for (int i = 0; i < 50; ++i)
        engine->process(l.data(), r.data(), 256, params);
    // Has to equal the default size that the first block ran with, since the results are compared
    // exactly.
    params.voidSize = 60.0f;
    // prepare has to end the glide as well: if the size were still on its way from 10 to 60, the
    // next block would be tuned somewhere in between.
    engine->prepare(48000.0, params);
    engine->process(l.data(), r.data(), 256, params);
    const auto& after = inspect(*engine).voidReverb();
    for (int j = 0; j < VoidReverb::numLines; ++j)
    {
        EXPECT_EQ(inspect(after).lineLength(j), inspect(before).lineLength(j));
        EXPECT_EQ(inspect(after).lineGain(j), inspect(before).lineGain(j));
    }
    EXPECT_EQ(inspect(after).dampingCoefficient(), inspect(before).dampingCoefficient());
    EXPECT_EQ(inspect(after).predelaySamples(), inspect(before).predelaySamples());
}
