/*
 * Checks the table of allowed semitones that a PitchScale builds for a mode and a transpose, and
 * the drawing of grain pitches from it. rebuild has to run before choose, since it fills the
 * entries and finds the centre. The drawing tests count results over many calls and compare them
 * with the expected share, with tolerances of several standard deviations.
 */
#include "effect/PitchScales.h"
#include "effect/GrainRandom.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace diriz_azurova;

namespace
{
// The order gives the mode numbers passed to rebuild, so it must match the numbering used there.
enum Mode
{
    chromatic,
    octaves,
    fifths,
    minor,
    major
};
}

struct CentreCase
{
    int mode;
    int transpose;
    int centre;
};

class ScaleCentre : public ::testing::TestWithParam<CentreCase>
{
};

TEST_P(ScaleCentre, NearestEntryWithTiesTowardZero)
{
    const auto c = GetParam();
    PitchScale scale;
    scale.rebuild(c.mode, c.transpose);
    EXPECT_EQ(scale.centre, c.centre);
}

// In octaves, 6 is equally far from 0 and 12 and goes to 0, and -18 goes to -12 instead of -24.
// Fifths take 4 to 7, as 3 steps are fewer than 4. Modes outside the table, 99 and -1, act as
// chromatic.
INSTANTIATE_TEST_SUITE_P(PitchScales, ScaleCentre,
                         ::testing::Values(CentreCase{chromatic, 5, 5}, CentreCase{octaves, 5, 0},
                                           CentreCase{octaves, 6, 0}, CentreCase{octaves, -6, 0},
                                           CentreCase{octaves, 7, 12}, CentreCase{octaves, -18, -12},
                                           CentreCase{minor, 1, 0}, CentreCase{major, -1, -1},
                                           CentreCase{fifths, 4, 7}, CentreCase{fifths, -3, -5},
                                           CentreCase{99, 3, 3}, CentreCase{-1, -20, -20}));

TEST(PitchScales, TablesHoldTheScaleFromMinusTwentyFourToTwelve)
{
    PitchScale scale;
    scale.rebuild(chromatic, 0);
    // Both ends are included, so 12 + 24 + 1 = 37.
    EXPECT_EQ(scale.numEntries, 37);
    scale.rebuild(octaves, 0);
    ASSERT_EQ(scale.numEntries, 4);
    EXPECT_EQ(scale.entries[0], -24);
    EXPECT_EQ(scale.entries[3], 12);
    scale.rebuild(major, 0);
    // Three octaves of seven notes, plus the closing 12.
    EXPECT_EQ(scale.numEntries, 7 * 3 + 1);
}

TEST(PitchScales, FullRandomFifthsDrawsEveryEntryEquallyOften)
{
    PitchScale scale;
    scale.rebuild(fifths, 0);
    GrainRandom random;
    std::map<int, int> histogram;
    for (int i = 0; i < 70000; ++i)
        ++histogram[static_cast<int>(scale.choose(random, false, 1.0f, 0))];
    const std::set<int> expected{-24, -17, -12, -5, 0, 7, 12};
    std::set<int> seen;
    for (const auto& [semitone, n] : histogram)
    {
        seen.insert(semitone);
        // 70000 draws over 7 entries give 10000 each, with a standard deviation of about 93.
        EXPECT_NEAR(n, 10000, 400) << semitone;
    }
    EXPECT_EQ(seen, expected);
}

TEST(PitchScales, ZeroRandomUsesTheCentreWithoutDrawing)
{
    PitchScale scale;
    scale.rebuild(chromatic, 5);
    GrainRandom random;
    const auto before = random.state();
    EXPECT_EQ(scale.choose(random, false, 0.0f, 5), 5.0f);
    // An unchanged state shows that no random number was used up, so later draws from the same
    // generator do not shift.
    EXPECT_EQ(random.state(), before);
}

TEST(PitchScales, OnePercentRandomStaysWithinOneSemitoneAndRarelyMoves)
{
    PitchScale scale;
    scale.rebuild(chromatic, 0);
    GrainRandom random;
    int moved = 0;
    for (int i = 0; i < 100000; ++i)
    {
        const float s = scale.choose(random, false, 0.01f, 0);
        ASSERT_GE(s, -1.0f);
        ASSERT_LE(s, 1.0f);
        moved += s != 0.0f ? 1 : 0;
    }
    // 1 % of grains draw from three candidates, two of which move.
    EXPECT_NEAR(moved, 667, 150);
}

TEST(PitchScales, FreePitchClampsAtTheRangeEnds)
{
    PitchScale scale;
    scale.rebuild(chromatic, -24);
    GrainRandom random;
    int atBottom = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i)
    {
        const float s = scale.choose(random, true, 1.0f, -24);
        ASSERT_GE(s, -24.0f);
        ASSERT_LE(s, -12.0f);
        atBottom += s == -24.0f ? 1 : 0;
    }
    // With the transpose at the bottom, the half of the draws that falls below -24 is clamped onto
    // it, and the rest spreads up to 12 semitones higher.
    EXPECT_NEAR(atBottom, n / 2, n / 50);
}
