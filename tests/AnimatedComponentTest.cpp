#include "toolkit/AnimatedComponent.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// An animated component on a clock the test moves, recording every frame step.
struct ClockedAnimation : vx::AnimatedComponent
{
    void advanceFrame(double elapsed) override { steps.push_back(elapsed); }
    double now() const override { return clock; }

    // A display refresh stamped at the current clock.
    void refreshAt(double t)
    {
        clock = t;
        displayRefreshed(t);
    }

    double clock = 100.0;
    std::vector<double> steps;
};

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
