/*
 * Checks the icon button by painting it into a transparent image and examining the pixels, without
 * opening a window. Since nothing else is drawn, alpha above zero means ink, and inkCentre reduces
 * a region to the mean position of that ink. The tests use this for the pill behind the icon, the
 * colours on dark parents, the bounds of each icon kind, the direction of chevrons and arrows, and
 * the shift when pressed.
 */
#include "toolkit/IconButton.h"
#include "toolkit/ComponentTags.h"
#include "toolkit/Palette.h"
#include "toolkit/PropertyKeys.h"

#include <gtest/gtest.h>

namespace
{
// Passes the hot and pressed states in directly, so no mouse has to be simulated.
juce::Image render(vx::IconButton& button, bool hot = false, bool down = false)
{
    juce::Image image(juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g(image);
    button.paintButton(g, hot, down);
    return image;
}

bool inked(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getAlpha() > 0;
}

// Alpha-weighted mean position of the ink inside the region.
juce::Point<float> inkCentre(const juce::Image& image, juce::Rectangle<int> region)
{
    double sx = 0, sy = 0, total = 0;
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
        {
            const double a = image.getPixelAt(x, y).getAlpha();
            sx += a * x;
            sy += a * y;
            total += a;
        }
    // Pixel positions are never negative, so (-1, -1) marks a region without ink. Tests below use
    // x < 0 to mean empty, and the check also avoids dividing by zero.
    return total > 0 ? juce::Point<float>(static_cast<float>(sx / total), static_cast<float>(sy / total))
                     : juce::Point<float>(-1.0f, -1.0f);
}

// side is both the width and the height of the button.
struct PillCase
{
    int side;
    bool pillProperty;
    bool onDark;
    bool expectPill;
};

class IconPill : public ::testing::TestWithParam<PillCase>
{
};

TEST_P(IconPill, PillOnlyWhenAskedLargeEnoughAndNotOnDark)
{
    const auto c = GetParam();
    juce::Component parent;
    parent.setBounds(0, 0, 100, 100);
    // The mark goes on the parent and not on the button, which has to find it through its
    // ancestors.
    if (c.onDark)
        vx::markOnDark(parent);
    vx::IconButton button("save", vx::iconSave);
    parent.addAndMakeVisible(button);
    button.setBounds(0, 0, c.side, c.side);
    button.getProperties().set(vx::keys::vxIconPill, c.pillProperty);

    // Just inside the pill's left edge, well outside the icon box.
    const auto image = render(button);
    EXPECT_EQ(inked(image, 2, c.side / 2), c.expectPill);
}

// 21 and 20 fix the smallest size that gets a pill. A dark parent rules the pill out even at 40,
// well above that limit.
INSTANTIATE_TEST_SUITE_P(Table, IconPill,
                         ::testing::Values(PillCase{24, true, false, true}, PillCase{21, true, false, true},
                                           PillCase{20, true, false, false},
                                           PillCase{24, false, false, false}, PillCase{24, true, true, false},
                                           PillCase{40, true, true, false}));

TEST(IconButtonPainting, DisabledOnDarkUsesDimHelpTextColour)
{
    juce::Component parent;
    parent.setBounds(0, 0, 100, 100);
    vx::markOnDark(parent);
    vx::IconButton button("cross", vx::iconCross);
    parent.addAndMakeVisible(button);
    button.setBounds(0, 0, 32, 32);
    button.setEnabled(false);

    const auto image = render(button);
    // The centre of the cross is fully covered by both strokes.
    const auto centre = image.getPixelAt(16, 16);
    // 102 is 0.4 * 255. The tolerance of 2 covers rounding, because the colour is stored
    // multiplied by its alpha.
    EXPECT_NEAR(centre.getAlpha(), 102, 2);
    EXPECT_NEAR(centre.getRed(), vx::colours::helpText.getRed(), 2);
    EXPECT_NEAR(centre.getBlue(), vx::colours::helpText.getBlue(), 2);
}

TEST(IconButtonPainting, HotIconOnDarkIsWhiteAndIdleIsLightText)
{
    juce::Component parent;
    parent.setBounds(0, 0, 100, 100);
    vx::markOnDark(parent);
    vx::IconButton button("plus", vx::iconPlus);
    parent.addAndMakeVisible(button);
    button.setBounds(0, 0, 32, 32);

    // The middle of the plus is fully covered and opaque, so exact colours can be compared.
    EXPECT_EQ(render(button, true).getPixelAt(16, 16), juce::Colours::white);
    EXPECT_EQ(render(button, false).getPixelAt(16, 16), vx::colours::textOnDark);
}

class IconKinds : public ::testing::TestWithParam<int>
{
};

TEST_P(IconKinds, EveryKindDrawsInsideItsSquare)
{
    vx::IconButton button("icon", GetParam());
    // Wider than high on purpose: the 32 square spans x from 8 to 40 and leaves a margin of 8 on
    // each side to check.
    button.setBounds(0, 0, 48, 32);
    const auto image = render(button);

    // The icon square is 32 wide and centred: nothing lands in the side margins.
    EXPECT_GT(inkCentre(image, {8, 0, 32, 32}).x, 0.0f) << "kind " << GetParam() << " drew nothing";
    EXPECT_LT(inkCentre(image, {0, 0, 8, 32}).x, 0.0f);
    EXPECT_LT(inkCentre(image, {40, 0, 8, 32}).x, 0.0f);
}

// The end of the range is excluded, so the last kind tested is numIconKinds - 1.
INSTANTIATE_TEST_SUITE_P(AllThirteen, IconKinds, ::testing::Range(0, static_cast<int>(vx::numIconKinds)));

TEST(IconButtonPainting, UnknownKindDrawsNothing)
{
    vx::IconButton button("none", 13);
    button.setBounds(0, 0, 32, 32);
    // A negative x is the result of inkCentre for an image without ink.
    EXPECT_LT(inkCentre(render(button), {0, 0, 32, 32}).x, 0.0f);
}

TEST(IconButtonPainting, ChevronsPointTheirWayAndUndoMirrorsRedo)
{
    auto centreOf = [](int kind, juce::Rectangle<int> region)
    {
        vx::IconButton button("icon", kind);
        button.setBounds(0, 0, 40, 40);
        return inkCentre(render(button), region);
    };
    // Two pixels thick around the centre line at 20. A thin strip meets the chevron only near its
    // tip, so the mean shows where it points.
    const juce::Rectangle<int> middleRow{0, 19, 40, 2};
    const juce::Rectangle<int> middleColumn{19, 0, 2, 40};

    // Through the middle, only the apex is inked.
    EXPECT_GT(centreOf(vx::iconChevronRight, middleRow).x, 21.0f);
    EXPECT_LT(centreOf(vx::iconChevronLeft, middleRow).x, 19.0f);
    EXPECT_LT(centreOf(vx::iconChevronUp, middleColumn).y, 19.0f);
    EXPECT_GT(centreOf(vx::iconChevronDown, middleColumn).y, 21.0f);

    // The arrowhead hangs at the left end for undo and at the right end for redo, mirror images.
    // (Pixel x covers x .. x + 1, so mirrored centres add up to 40 - 1.)
    const juce::Rectangle<int> lowerHalf{0, 22, 40, 18};
    const auto undo = centreOf(vx::iconUndo, lowerHalf);
    const auto redo = centreOf(vx::iconRedo, lowerHalf);
    // The button's centre is at 20, so the ink in the lower half leans clearly to the left.
    EXPECT_LT(undo.x, 18.0f);
    EXPECT_NEAR(undo.x + redo.x, 39.0f, 0.05f);
    EXPECT_NEAR(undo.y, redo.y, 0.05f);
}

TEST(IconButtonPainting, PressedIconMovesDownHalfAPixel)
{
    vx::IconButton button("icon", vx::iconChevronDown);
    button.setBounds(0, 0, 40, 40);
    const auto up = inkCentre(render(button, false, false), {0, 0, 40, 40});
    const auto down = inkCentre(render(button, false, true), {0, 0, 40, 40});
    // The icon's outline stays the same, and half a pixel shows up as a change in edge alpha,
    // which the weighted mean can measure.
    EXPECT_NEAR(down.y - up.y, 0.5f, 0.1f);
    EXPECT_NEAR(down.x, up.x, 0.05f);
}
} // namespace
