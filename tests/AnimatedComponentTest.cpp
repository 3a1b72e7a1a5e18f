#include "toolkit/AnimatedComponent.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace
{
// An animated component on a clock the test moves, recording every frame step.
struct ClockedAnimation : vx::AnimatedComponent
{
    void advanceFrame(double elapsed) override { steps.push_back(elapsed); }
    double now() const override { return clock; }
    std::optional<double> displayRefreshRate() const override { return displayRate; }

    // A display refresh stamped at the current clock.
    void refreshAt(double t)
    {
        clock = t;
        displayRefreshed(t);
    }

    double clock = 100.0;
    std::optional<double> displayRate = 60.0;
    std::vector<double> steps;
};

// One second of refreshes at the given rate; returns the frames drawn and the time they covered.
std::pair<size_t, double> secondOfRefreshes(ClockedAnimation& a, double refreshHz)
{
    a.steps.clear();
    const int refreshes = juce::roundToInt(refreshHz);
    for (int i = 1; i <= refreshes; ++i)
        a.refreshAt(200.0 + i / refreshHz);
    double covered = 0.0;
    for (double step : a.steps)
        covered += step;
    return {a.steps.size(), covered};
}

TEST(AnimationTiming, RefreshStepsAreTheTimeBetweenRefreshesClamped)
{
    ClockedAnimation a;
    a.refreshAt(100.0);   // first: a nominal 1/60 s
    a.refreshAt(100.016); // normal
    a.refreshAt(100.516); // 0.5 s gap: at most 0.1 s
    a.refreshAt(100.4);   // stamped earlier: no step back

    ASSERT_EQ(a.steps.size(), 4u);
    EXPECT_DOUBLE_EQ(a.steps[0], 1.0 / 60.0);
    EXPECT_NEAR(a.steps[1], 0.016, 1.0e-9);
    EXPECT_DOUBLE_EQ(a.steps[2], 0.1);
    EXPECT_DOUBLE_EQ(a.steps[3], 0.0);
}

TEST(AnimationTiming, FramesFollowTheDisplayAndAreCappedWhereItGivesNoRate)
{
    struct Case
    {
        std::optional<double> displayRate;
        double refreshHz;
        size_t frames;
    };
    // Unknown rate: JUCE's fallback calls back at 100 Hz, and frames come at 60 a second.
    const Case cases[] = {
        {60.0, 60.0, 60}, {144.0, 144.0, 144}, {std::nullopt, 100.0, 60}, {std::nullopt, 60.0, 60}};
    for (const auto& c : cases)
    {
        ClockedAnimation a;
        a.displayRate = c.displayRate;
        a.refreshAt(199.99);
        const auto [frames, covered] = secondOfRefreshes(a, c.refreshHz);
        EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(c.frames), 1.0) << c.refreshHz << " Hz";
        // Skipped refreshes are not lost time: the frames' steps still add up to the second.
        EXPECT_NEAR(covered, 1.0, 0.02) << c.refreshHz << " Hz";
    }
}

TEST(AnimationTiming, FallbackTimerLooksRarelyWhileRefreshesArrive)
{
    ClockedAnimation a;
    a.refreshAt(100.0);
    a.clock = 100.05;
    a.fallbackTick();
    EXPECT_EQ(a.fallbackCheckPeriodMs(), vx::AnimatedComponent::quietCheckPeriodMs);

    a.clock = 100.5; // refreshes stopped: the timer drives frames itself
    a.fallbackTick();
    EXPECT_EQ(a.fallbackCheckPeriodMs(), vx::AnimatedComponent::fallbackPeriodMs);
}

TEST(AnimationTiming, FallbackRunsOnlyWhileRefreshesAreMissing)
{
    ClockedAnimation a;
    a.refreshAt(100.0);
    a.steps.clear();

    // Refreshes still arriving recently: the timer stays quiet.
    a.clock = 100.15;
    a.fallbackTick();
    EXPECT_TRUE(a.steps.empty());

    // Stopped for 0.3 s: every 33 ms tick advances by 1/30 s, since the last frame time stays put.
    for (int tick = 0; tick < 3; ++tick)
    {
        a.clock = 100.3 + 0.033 * tick;
        a.fallbackTick();
    }
    ASSERT_EQ(a.steps.size(), 3u);
    for (double step : a.steps)
        EXPECT_DOUBLE_EQ(step, 1.0 / 30.0);

    // Refreshes come back: the fallback falls silent again.
    a.steps.clear();
    a.refreshAt(101.0);
    a.clock = 101.05;
    a.fallbackTick();
    ASSERT_EQ(a.steps.size(), 1u);
    EXPECT_DOUBLE_EQ(a.steps[0], 0.1) << "the refresh after the stall, clamped";
}

TEST(AnimationTiming, WithoutAnyRefreshTheFallbackDrivesFromTheStart)
{
    ClockedAnimation a;
    a.fallbackTick();
    ASSERT_EQ(a.steps.size(), 1u);
    EXPECT_DOUBLE_EQ(a.steps[0], 1.0 / 30.0);
}
} // namespace
