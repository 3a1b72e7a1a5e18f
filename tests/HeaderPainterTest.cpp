/*
 * Checks the header band in two ways: by the rectangles and flags that headerLayout returns, and
 * by counting bright pixels in an image painted by drawHeader. The layout tests fix the widths at
 * which the tagline, the maker's name and the bare mark appear, and the sizes and margins at
 * scales 1 and 2. The painting tests look for ink in the places where those layouts put it, and
 * for its absence where they leave a part out.
 */
#include "toolkit/HeaderPainter.h"
#include "toolkit/Fonts.h"

#include <gtest/gtest.h>

namespace
{
// The width is in real pixels, so the design width is width / scale. The three flags are what the
// layout must report for it.
struct WidthCase
{
    float width;
    float scale;
    bool tagline;
    bool brand;
    bool markOnly;
};

class HeaderThresholds : public ::testing::TestWithParam<WidthCase>
{
};

TEST_P(HeaderThresholds, DesignWidthDecidesTaglineAndBrand)
{
    const auto c = GetParam();
    // The height grows with the scale, which leaves the design width as the only thing that varies
    // between the cases. The last argument, 0, means not compact.
    const auto l = vx::headerLayout({0.0f, 0.0f, c.width, 36.0f * c.scale}, c.scale, 0.0f);
    EXPECT_EQ(l.showTagline, c.tagline);
    EXPECT_EQ(l.showBrand, c.brand);
    EXPECT_EQ(l.showMarkOnly, c.markOnly);
}

// The pairs 900 / 899 and 680 / 679 pin both thresholds to a single unit, with the lower limit
// included. At scale 2, 1700 is a design width of 850 and loses the tagline, while 1800 is exactly
// 900 and keeps it.
INSTANTIATE_TEST_SUITE_P(
    Table, HeaderThresholds,
    ::testing::Values(WidthCase{1700, 1, true, true, false}, WidthCase{900, 1, true, true, false},
                      WidthCase{899, 1, false, true, false}, WidthCase{800, 1, false, true, false},
                      WidthCase{680, 1, false, true, false}, WidthCase{679, 1, false, false, true},
                      WidthCase{660, 1, false, false, true},
                      // At scale 2 the same thresholds apply to the design width.
                      WidthCase{1700, 2, false, true, false}, WidthCase{1800, 2, true, true, false},
                      WidthCase{1360, 2, false, true, false}, WidthCase{1320, 2, false, false, true}));

TEST(HeaderLayout, SizesAtScaleOneAndTwo)
{
    const auto one = vx::headerLayout({0.0f, 0.0f, 800.0f, 36.0f}, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(one.productHeight, 17.0f); // not 18 = h / 2
    EXPECT_FLOAT_EQ(one.brandSize, 12.5f);     // 0.42 * 36 = 15.12, capped
    EXPECT_FLOAT_EQ(one.product.getX(), 14.0f);
    EXPECT_FLOAT_EQ(one.brand.getRight(), 800.0f - 12.0f);
    EXPECT_FLOAT_EQ(one.brand.getWidth(), vx::brandWidth(12.5f));

    const auto two = vx::headerLayout({0.0f, 0.0f, 1600.0f, 72.0f}, 2.0f, 0.0f);
    EXPECT_FLOAT_EQ(two.productHeight, 34.0f);
    EXPECT_FLOAT_EQ(two.brandSize, 25.0f);
    EXPECT_FLOAT_EQ(two.product.getX(), 28.0f);
    EXPECT_FLOAT_EQ(two.brand.getRight(), 1600.0f - 24.0f);

    // A low band caps the sizes by its height instead.
    const auto low = vx::headerLayout({0.0f, 0.0f, 800.0f, 20.0f}, 1.0f, 0.0f);
    // Here the height is the tighter limit: 20 / 2 = 10 for the product name and 0.42 * 20 = 8.4
    // for the brand.
    EXPECT_FLOAT_EQ(low.productHeight, 10.0f);
    EXPECT_FLOAT_EQ(low.brandSize, 8.4f);
}

TEST(HeaderLayout, MarkOnlySitsAtTheRightEdge)
{
    const auto one = vx::headerLayout({0.0f, 0.0f, 660.0f, 36.0f}, 1.0f, 0.0f);
    // The mark is 32.2 wide and starts 44.2 from the edge, so it ends 12 short of it, the same
    // right margin as the full brand.
    EXPECT_FLOAT_EQ(one.brand.getX(), 660.0f - 44.2f);
    // Centred in the band: the middle at 18 less half the mark's height of 14.
    EXPECT_FLOAT_EQ(one.brand.getY(), 18.0f - 7.0f);
    EXPECT_FLOAT_EQ(one.brand.getWidth(), 32.2f);
    EXPECT_FLOAT_EQ(one.brand.getHeight(), 14.0f);

    const auto two = vx::headerLayout({0.0f, 0.0f, 1320.0f, 72.0f}, 2.0f, 0.0f);
    EXPECT_FLOAT_EQ(two.brand.getX(), 1320.0f - 88.4f);
    EXPECT_FLOAT_EQ(two.brand.getY(), 36.0f - 14.0f);
}

TEST(HeaderLayout, NextPositionFollowsTheLastTextOnTheLeft)
{
    const auto wide = vx::headerLayout({0.0f, 0.0f, 1000.0f, 36.0f}, 1.0f, 0.0f);
    const auto narrow = vx::headerLayout({0.0f, 0.0f, 800.0f, 36.0f}, 1.0f, 0.0f);
    // Text boxes are 4 wider than their text, so the text itself ends 4 before the box does. The
    // next item starts 14 after that end.
    const float productEnd = narrow.product.getX() + narrow.product.getWidth() - 4.0f;

    EXPECT_FLOAT_EQ(narrow.nextX, productEnd + 14.0f);
    EXPECT_FLOAT_EQ(wide.tagline.getX(), narrow.nextX);
    // Measured from the tagline's box, the two steps come to 10 beyond its right edge.
    EXPECT_FLOAT_EQ(wide.nextX, wide.tagline.getRight() - 4.0f + 14.0f);
}

TEST(HeaderLayout, CompactKeepsOnlyTheProductName)
{
    // At 1700 the tagline and the brand would both fit, so it is the compact argument alone that
    // removes them.
    const auto l = vx::headerLayout({0.0f, 0.0f, 1700.0f, 36.0f}, 1.0f, 1.0f);
    EXPECT_FALSE(l.showTagline);
    EXPECT_FALSE(l.showBrand);
    EXPECT_FALSE(l.showMarkOnly);
    // More than the 4 of slack, so the box still has room for some text.
    EXPECT_GT(l.product.getWidth(), 4.0f);
}

TEST(HeaderLayout, BrandWidthIsTheNameAndThreeSizes)
{
    // At size 10 the mark and its gap add three sizes, 30, to the measured text.
    EXPECT_FLOAT_EQ(vx::brandWidth(10.0f), vx::textWidth(vx::brandFont(10.0f), "TESSIVAL AUDIO") + 30.0f);
}

// Count of bright pixels (text, not the dark band) inside the region.
int brightPixels(const juce::Image& image, juce::Rectangle<int> region)
{
    int count = 0;
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (image.getPixelAt(x, y).getPerceivedBrightness() > 0.3f)
                ++count;
    return count;
}

juce::Image paintHeader(int width, float scale, float compact = 0.0f)
{
    const int height = juce::roundToInt(36.0f * scale);
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    // Black counts as zero in brightPixels, so whatever it finds was drawn by drawHeader.
    g.fillAll(juce::Colours::black);
    vx::drawHeader(g, {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, scale, compact);
    return image;
}

TEST(HeaderPainting, NarrowEditorDrawsTheMarkButNoMakerName)
{
    // Where the maker's name would stand at 800, and the mark's own box at 660.
    const auto wide = paintHeader(800, 1.0f);
    const auto narrow = paintHeader(660, 1.0f);
    // The region runs from 700 to 788, where the right margin of 12 begins.
    EXPECT_GT(brightPixels(wide, {800 - 100, 4, 88, 28}), 20);
    // This strip covers 500 to 610 and stops short of the mark, which starts at about 616. The
    // next one, 615 to 649, encloses the mark.
    EXPECT_EQ(brightPixels(narrow, {660 - 160, 0, 110, 34}), 0);
    EXPECT_GT(brightPixels(narrow, {660 - 45, 10, 34, 16}), 0);

    // Compact: nothing on the right at all.
    EXPECT_EQ(brightPixels(paintHeader(800, 1.0f, 1.0f), {400, 0, 400, 34}), 0);
}

TEST(HeaderPainting, TaglineAppearsFromNineHundredDesignUnits)
{
    const auto l = vx::headerLayout({0.0f, 0.0f, 1000.0f, 36.0f}, 1.0f, 0.0f);
    // The region comes from the layout at 1000 and is used again on the 899 image, where the same
    // place must be empty. Trimming 4 from the top and the bottom keeps the band's edges out of
    // the count.
    const auto region = l.tagline.toNearestInt().withTrimmedTop(4).withTrimmedBottom(4);
    EXPECT_GT(brightPixels(paintHeader(1000, 1.0f), region), 10);
    EXPECT_EQ(brightPixels(paintHeader(899, 1.0f), region), 0);
}

TEST(BrandPainting, NarrowAreaKeepsTheMarkAndSqueezesTheText)
{
    juce::Image image(juce::Image::ARGB, 200, 20, true);
    juce::Graphics g(image);
    const float natural = vx::brandWidth(12.0f);
    const float used = vx::drawBrand(g, {10.0f, 4.0f, 60.0f, 12.0f}, juce::Colours::white,
                                     juce::Justification::centredRight);
    // Shows that the area really is too narrow. Otherwise the next check could pass without
    // squeezing anything.
    EXPECT_LT(60.0f, natural);
    EXPECT_FLOAT_EQ(used, 60.0f);
    // With room to spare, the returned width is the natural one and not the 500 of the area.
    EXPECT_FLOAT_EQ(
        vx::drawBrand(g, {0.0f, 0.0f, 500.0f, 12.0f}, juce::Colours::white, juce::Justification::centredLeft),
        natural);
}
} // namespace
