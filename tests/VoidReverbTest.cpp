#include "effect/VoidReverb.h"
#include "effect/GrainEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace diriz_azurova;

namespace
{
// The engine's mapping from Void Size s and Void Tone t (0 … 1) to the reverb's settings.
void applyMapping(VoidReverb& reverb, float s, float tone)
{
    reverb.set(0.7f + 2.1f * s, 2.5f + 13.0f * (s * s), 900.0f * std::pow(10.0f, tone), 0.5f, 0.82f, 70.0f,
               12.0f + 25.0f * s);
}
} // namespace

struct VoidSizeCase
{
    float size;
    float shortestMs;
    float longestMs;
    float decaySeconds;
};

class VoidSizeMapping : public ::testing::TestWithParam<VoidSizeCase>
{
};

TEST_P(VoidSizeMapping, LineLengthsAndDecay)
{
    const auto c = GetParam();
    VoidReverb reverb;
    reverb.prepare(48000.0f);
    applyMapping(reverb, c.size, 0.35f);
    EXPECT_NEAR(reverb.lineLength(0) / 48.0f, c.shortestMs, 0.01f);
    EXPECT_NEAR(reverb.lineLength(7) / 48.0f, c.longestMs, 0.01f);
    for (int j = 0; j < VoidReverb::numLines; ++j)
    {
        // Each trip through line j loses its share of 60 dB per decay time.
        const float tripsPerDecay = c.decaySeconds * 48000.0f / reverb.lineLength(j);
        EXPECT_NEAR(20.0f * std::log10(reverb.lineGain(j)) * tripsPerDecay, -60.0f, 0.01f) << j;
    }
}

INSTANTIATE_TEST_SUITE_P(VoidReverb, VoidSizeMapping,
                         ::testing::Values(VoidSizeCase{0.0f, 20.79f, 51.31f, 2.5f},
                                           VoidSizeCase{1.0f, 83.16f, 205.24f, 15.5f}));

TEST(VoidReverb, ToneSetsTheDampingFrequency)
{
    VoidReverb reverb;
    reverb.prepare(48000.0f);
    const auto cutoffOf = [](float coefficient)
    { return -std::log(1.0f - coefficient) * 48000.0f / 6.2831853f; };
    applyMapping(reverb, 0.6f, 0.0f);
    EXPECT_NEAR(cutoffOf(reverb.dampingCoefficient()), 900.0f, 1.0f);
    applyMapping(reverb, 0.6f, 1.0f);
    EXPECT_NEAR(cutoffOf(reverb.dampingCoefficient()), 9000.0f, 5.0f);
    applyMapping(reverb, 0.6f, 0.35f);
    EXPECT_NEAR(cutoffOf(reverb.dampingCoefficient()), 2015.0f, 5.0f);
    EXPECT_NEAR(reverb.allpassCoefficient(), 0.5904f, 1e-6f);
    EXPECT_NEAR(reverb.modulationDepth(), 96.0f, 1e-3f); // 2 ms
}

TEST(VoidReverb, ImpulseArrivesAfterPredelayPlusTheShortestLine)
{
    VoidReverb reverb;
    reverb.prepare(48000.0f);
    applyMapping(reverb, 0.0f, 0.35f);
    const int predelay = static_cast<int>(reverb.predelaySamples()); // 12 ms = 576
    const int shortest = static_cast<int>(reverb.lineLength(0));     // 20.79 ms = 997.9
    EXPECT_EQ(predelay, 576);
    int first = -1;
    for (int i = 0; i < 48000 && first < 0; ++i)
    {
        float l = 0.0f, r = 0.0f;
        reverb.process(i == 0 ? 1.0f : 0.0f, 0.0f, l, r);
        if (std::abs(l) > 1e-9f || std::abs(r) > 1e-9f)
            first = i;
    }
    ASSERT_GE(first, 0);
    EXPECT_GE(first, predelay + shortest - 1);
    EXPECT_LE(first, predelay + shortest + 2 * 96 + 2); // at most the modulation depth later
}

TEST(VoidReverb, AllpassDelaysFollowTheRate)
{
    VoidReverb reverb;
    reverb.prepare(48000.0f);
    EXPECT_EQ(reverb.allpassDelay(0, 0), static_cast<int>(4.77f * 48000.0f / 1000.0f));
    EXPECT_EQ(reverb.allpassDelay(1, 2), static_cast<int>(12.73f * 1.071f * 48000.0f / 1000.0f));
    reverb.prepare(22050.0f);
    EXPECT_EQ(reverb.allpassDelay(0, 1), static_cast<int>(3.59f * 22050.0f / 1000.0f));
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
    const VoidReverb before = engine->voidReverb();
    params.voidSize = 10.0f; // glides away during the next blocks
    for (int i = 0; i < 50; ++i)
        engine->process(l.data(), r.data(), 256, params);
    params.voidSize = 60.0f;
    engine->prepare(48000.0, params);
    engine->process(l.data(), r.data(), 256, params);
    const auto& after = engine->voidReverb();
    for (int j = 0; j < VoidReverb::numLines; ++j)
    {
        EXPECT_EQ(after.lineLength(j), before.lineLength(j));
        EXPECT_EQ(after.lineGain(j), before.lineGain(j));
    }
    EXPECT_EQ(after.dampingCoefficient(), before.dampingCoefficient());
    EXPECT_EQ(after.predelaySamples(), before.predelaySamples());
}
