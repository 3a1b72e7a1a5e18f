/*
 * Draws knobs and value boxes into off-screen images and checks single pixels, so no window or
 * reference picture is needed. The fixture owns one rotary slider: a test sets its range, value
 * and properties, paint() turns them into a paint state and draws it, and onTrack() then samples
 * the track by angle. The other tests call the geometry table, the body image cache, the embedded
 * pictures and the text splitter directly. The body cache outlives a single call, so its tests
 * must not assume that it starts out empty.
 */
#include "toolkit/KnobBody.h"
#include "toolkit/KnobGeometry.h"
#include "toolkit/KnobPainter.h"
#include "toolkit/KnobReadout.h"
#include "toolkit/KnobState.h"
#include "toolkit/LookAndFeel.h"
#include "toolkit/PropertyKeys.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Radians clockwise from twelve o'clock, as JUCE measures rotary angles. The travel is 4.8 wide
// and symmetric, so a proportion p lies at -2.4 + 4.8 * p: 0.5 points straight up and 0.75 lies at
// 1.2.
constexpr float startAngle = -2.4f;
constexpr float endAngle = 2.4f;

juce::Image blank(int w, int h)
{
    // The last argument clears the pixels. isEmpty() and paintedRows() read alpha 0 as untouched,
    // which holds only if the image starts out transparent.
    return juce::Image(juce::Image::ARGB, w, h, true);
}

bool isEmpty(const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() != 0)
                return false;
    return true;
}

// Rows that hold any painted pixel: {first, last}, or {-1, -1}.
std::pair<int, int> paintedRows(const juce::Image& image)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() != 0)
            {
                // The scan runs from the top, so the first hit fixes the first row, while last is
                // overwritten until the lowest painted row remains.
                if (first < 0)
                    first = y;
                last = y;
            }
    return {first, last};
}

struct KnobPaint : ::testing::Test
{
    juce::Slider slider{juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox};

    void SetUp() override { slider.setRotaryParameters(startAngle, endAngle, true); }

    // Goes through the slider's own range, so range and value must be set before painting: in -1
    // to 1, a value of 0.5 gives 0.75.
    float position() { return static_cast<float>(slider.valueToProportionOfLength(slider.getValue())); }

    // Builds the state afresh from the slider, so a test can change the slider, paint again and
    // compare the two images.
    juce::Image paint(int side, int role = 0)
    {
        auto image = blank(side, side);
        juce::Graphics g(image);
        vx::drawKnob(g, {0.0f, 0.0f, static_cast<float>(side), static_cast<float>(side)},
                     vx::buildKnobState(slider, position(), startAngle, endAngle), role);
        return image;
    }

    // The colour on the track's centre line at this angle of a knob painted 240 pixels wide.
    static juce::Colour onTrack(const juce::Image& image, float angle)
    {
        // The knob is measured in sixtieths of its side. At 240 pixels u is 4, which puts the
        // track at radius 100.8 around (120, 120).
        const float u = static_cast<float>(image.getWidth()) / 60.0f;
        const auto p = vx::pointOnCircle(
            {static_cast<float>(image.getWidth()) / 2.0f, static_cast<float>(image.getHeight()) / 2.0f},
            25.2f * u, angle);
        return image.getPixelAt(juce::roundToInt(p.x), juce::roundToInt(p.y));
    }

    // The value arc is warm orange; the bare track is a cool grey.
    static bool isArc(juce::Colour c) { return c.getRed() > c.getBlue() + 60; }
};

TEST_F(KnobPaint, ThreePixelKnobDrawsNothing)
{
    slider.setValue(0.7);
    EXPECT_TRUE(isEmpty(paint(3)));
    // The neighbouring size does paint, which pins the limit at exactly 4 pixels.
    EXPECT_FALSE(isEmpty(paint(4)));
}

TEST_F(KnobPaint, GenericRotaryBelowEightPixelsDrawsNothingAndOtherwiseFillsTheCentredSquare)
{
    vx::LookAndFeel laf;
    auto narrow = blank(7, 20);
    {
        // The proportion is passed in as 0.5 here, so the slider's own value need not be set.
        juce::Graphics g(narrow);
        laf.drawRotarySlider(g, 0, 0, 7, 20, 0.5f, startAngle, endAngle, slider);
    }
    EXPECT_TRUE(isEmpty(narrow));

    auto tall = blank(20, 40);
    {
        juce::Graphics g(tall);
        laf.drawRotarySlider(g, 0, 0, 20, 40, 0.5f, startAngle, endAngle, slider);
    }
    const auto rows = paintedRows(tall);
    // The centred square of a 20 by 40 area covers rows 10 to 29. These two bounds keep the paint
    // inside it, and the limit of 14 below rejects a knob drawn much smaller than the square.
    EXPECT_GE(rows.first, 10);
    EXPECT_LE(rows.second, 29);
    EXPECT_LT(rows.first, 14);
}

TEST_F(KnobPaint, BipolarKnobAtItsCentreDrawsNoValueArc)
{
    slider.setRange(-1.0, 1.0);
    slider.setValue(0.0);
    const auto centred = paint(240);
    EXPECT_FALSE(isArc(onTrack(centred, 0.6f)));
    // An arc that began at the start of the travel would cover -0.6 with the value at the centre,
    // so this sample tells a bipolar arc from a unipolar one.
    EXPECT_FALSE(isArc(onTrack(centred, -0.6f)));
    EXPECT_FALSE(isArc(onTrack(centred, 0.0f))) << "no end dot at twelve o'clock";

    // Half way up, the arc runs from twelve o'clock to the value and nowhere else.
    slider.setValue(0.5);
    // 0.5 in -1 to 1 is proportion 0.75, so the arc ends at 1.2: 0.6 lies on it and 1.8 lies
    // beyond it.
    const auto half = paint(240);
    EXPECT_TRUE(isArc(onTrack(half, 0.6f)));
    EXPECT_FALSE(isArc(onTrack(half, -0.6f)));
    EXPECT_FALSE(isArc(onTrack(half, 1.8f)));
}

TEST_F(KnobPaint, UnipolarArcStartsAtTheBeginningOfTheTravel)
{
    slider.setRange(0.0, 1.0);
    slider.setValue(0.5);
    // Half of 0 to 1 points straight up, so the arc covers -2.4 to 0: -2.0 is lit and 1.0 is not.
    const auto image = paint(240);
    EXPECT_TRUE(isArc(onTrack(image, -2.0f)));
    EXPECT_FALSE(isArc(onTrack(image, 1.0f)));
}

TEST_F(KnobPaint, PaintStateReadsTheSlidersProperties)
{
    slider.setRange(-12.0, 12.0, 0.5);
    slider.setDoubleClickReturnValue(true, 3.0);
    slider.setValue(3.0);
    auto& p = slider.getProperties();
    p.set(vx::keys::modDepth, 0.25);
    p.set(vx::keys::vxVaryRange, 0.3);
    p.set(vx::keys::arcColour, static_cast<int>(0xFF79A8B8));
    p.set(vx::keys::vxKnobPreviewState, 2);

    const auto state = vx::buildKnobState(slider, position(), startAngle, endAngle);
    // Zero lies half way along -12 to 12, and the range straddles it, so the arc's origin is the
    // middle although no bipolar flag is set yet.
    EXPECT_NEAR(state.centrePosition, 0.5f, 1.0e-6f);
    // The double-click value serves as the default: 3 is 15 above the bottom of a range 24 wide,
    // which is 0.625. The slider also stands at 3, hence atDefault.
    EXPECT_NEAR(state.defaultPosition, 15.0f / 24.0f, 1.0e-6f);
    EXPECT_TRUE(state.atDefault);
    // Preview state 2 makes the knob both active and hot without a mouse, but does not give it
    // focus.
    EXPECT_TRUE(state.active);
    EXPECT_TRUE(state.hot);
    EXPECT_FALSE(state.focused);
    ASSERT_TRUE(state.modulation.has_value());
    EXPECT_FLOAT_EQ(state.modulation->depth, 0.25f);
    // Only a depth was set, no colour, so this is the colour the state falls back to.
    EXPECT_EQ(state.modulation->colour, juce::Colour(0xFF8FB88D));
    EXPECT_FALSE(state.modulation->readable);
    EXPECT_FLOAT_EQ(state.varyRange, 0.3f);
    ASSERT_TRUE(state.arcColour.has_value());
    EXPECT_EQ(*state.arcColour, juce::Colour(0xFF79A8B8));

    // An explicit bipolar flag wins over a range that straddles zero; disabled is never hot.
    p.set(vx::keys::bipolar, false);
    slider.setEnabled(false);
    const auto off = vx::buildKnobState(slider, position(), startAngle, endAngle);
    EXPECT_FLOAT_EQ(off.centrePosition, 0.0f);
    EXPECT_FALSE(off.enabled);
    // The preview property is still 2 at this point, so being disabled overrides it for both hot
    // and active.
    EXPECT_FALSE(off.hot);
    EXPECT_FALSE(off.active);
}

struct GeometryCase
{
    int role;
    vx::KnobGeometry expected;
};

TEST(KnobGeometry, EachRoleHasItsRowAndUnknownRolesAreLarge)
{
    const vx::KnobGeometry large{60, 112, 104, 4, 67, 14, 84, 17};
    const vx::KnobGeometry medium{46, 84, 90, 4, 53, 14, 70, 17};
    const vx::KnobGeometry small{34, 64, 76, 3, 40, 14, 58, 16};
    // -1 and 3 lie just outside the known roles on either side, and both fall back to the large
    // row.
    for (const auto& c : {GeometryCase{0, large}, GeometryCase{1, medium}, GeometryCase{2, small},
                          GeometryCase{-1, large}, GeometryCase{3, large}})
    {
        SCOPED_TRACE(c.role);
        const auto g = vx::knobGeometry(c.role);
        EXPECT_EQ(g.dialSize, c.expected.dialSize);
        EXPECT_EQ(g.slotWidth, c.expected.slotWidth);
        EXPECT_EQ(g.rowHeight, c.expected.rowHeight);
        EXPECT_EQ(g.dialTop, c.expected.dialTop);
        EXPECT_EQ(g.captionTop, c.expected.captionTop);
        EXPECT_EQ(g.captionHeight, c.expected.captionHeight);
        EXPECT_EQ(g.valueBoxTop, c.expected.valueBoxTop);
        EXPECT_EQ(g.valueBoxHeight, c.expected.valueBoxHeight);
    }
}

TEST(KnobBodyImage, IsSharedPerSizeAndClampedToItsLimits)
{
    const auto first = vx::knobBodyImage(64);
    EXPECT_EQ(first.getWidth(), 64);
    // juce::Image is a reference-counted handle, so equal pixel pointers prove that both calls
    // returned the same image and not two that look alike.
    EXPECT_EQ(first.getPixelData(), vx::knobBodyImage(64).getPixelData());

    EXPECT_EQ(vx::knobBodyImage(2).getWidth(), 8);
    EXPECT_EQ(vx::knobBodyImage(5000).getWidth(), 1024);
    // The size is clamped before the lookup, so an oversized request shares the entry for 1024 and
    // does not add one of its own.
    EXPECT_EQ(vx::knobBodyImage(5000).getPixelData(), vx::knobBodyImage(1024).getPixelData());
}

TEST(KnobBodyImage, CacheIsEmptiedOnceItHoldsMoreThanFortyEightSizes)
{
    // Holding this handle keeps the old pixels allocated. Without it their address could be reused
    // for the new image, and the pointers might match by chance.
    const auto kept = vx::knobBodyImage(300);
    // With 300 itself this asks for 61 sizes, more than the 48 the cache may hold, so it is
    // emptied on the way whatever earlier tests left in it.
    for (int size = 301; size < 301 + 60; ++size)
        vx::knobBodyImage(size);
    EXPECT_NE(vx::knobBodyImage(300).getPixelData(), kept.getPixelData());
}

TEST(KnobBodyImage, DrawnBodyIsADiscWithTheRimAtThreeEighthsOfTheSide)
{
    const int p = 200;
    const auto body = vx::renderKnobBody(p);
    ASSERT_EQ(body.getWidth(), p);
    // With a side of 200 the rim lies 75 pixels from the centre, three eighths of the side. The
    // samples go up from the centre, to 73 and 78, to find the edge between them.
    EXPECT_EQ(body.getPixelAt(100, 100).getAlpha(), 255);
    EXPECT_EQ(body.getPixelAt(100, 100 - 73).getAlpha(), 255); // just inside the rim (75)
    EXPECT_EQ(body.getPixelAt(100, 100 - 78).getAlpha(), 0);   // above it the shadows do not reach
    EXPECT_EQ(body.getPixelAt(2, 2).getAlpha(), 0);
}

TEST(KnobBodyImage, CompiledInImagesDecodeAtTheirSizes)
{
    for (const auto& [name, side] : {std::pair{"knobbody_png", 512}, std::pair{"knobbodysmall_png", 256}})
    {
        SCOPED_TRACE(name);
        int size = 0;
        // The lookup goes by resource name and writes the byte count into size, which the decoder
        // needs next.
        const auto* data = BinaryData::getNamedResource(name, size);
        ASSERT_NE(data, nullptr);
        const auto image = juce::ImageFileFormat::loadFrom(data, static_cast<size_t>(size));
        EXPECT_EQ(image.getWidth(), side);
        EXPECT_EQ(image.getHeight(), side);
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_EQ(image.getPixelAt(2, 2).getAlpha(), 0);
        EXPECT_EQ(image.getPixelAt(side / 2, side / 2).getAlpha(), 255);
    }
}

struct SplitCase
{
    const char* text;
    bool atLastSpace;
    bool integerValues;
    const char* number;
    const char* unit;
};

TEST(ValueText, SplitsIntoNumberAndUnitAndRoundsPlainNumbers)
{
    // The same "1.5 k Hz" is split at its last space and at its first, giving "1.5 k" and "Hz" or
    // "1.5" and "k Hz". Rounding applies only to a part that is a plain number: 12.6 becomes 13
    // and -3.6 becomes -4, but "abc" and "Off" pass unchanged. Text without a space has an empty
    // unit.
    for (const auto& c :
         {SplitCase{"12.6 ms", true, true, "13", "ms"}, SplitCase{"12.6 ms", true, false, "12.6", "ms"},
          SplitCase{"abc ms", true, true, "abc", "ms"}, SplitCase{"-3.6 st", false, true, "-4", "st"},
          SplitCase{"1.5 k Hz", true, false, "1.5 k", "Hz"},
          SplitCase{"1.5 k Hz", false, false, "1.5", "k Hz"}, SplitCase{"42", true, true, "42", ""},
          SplitCase{"Off", false, true, "Off", ""}})
    {
        SCOPED_TRACE(c.text);
        const auto parts = vx::splitValueText(c.text, c.atLastSpace, c.integerValues);
        EXPECT_EQ(parts.number, c.number);
        EXPECT_EQ(parts.unit, c.unit);
    }
}

TEST_F(KnobPaint, ValueBoxBorderTurnsAccentWhileDragged)
{
    slider.setRange(0.0, 100.0);
    slider.setValue(50.0);
    // Preview state 2 stands in for a drag, so the test needs no mouse events. The sample is taken
    // half way along the top edge, away from the rounded ends.
    const auto border = [this](int preview)
    {
        slider.getProperties().set(vx::keys::vxKnobPreviewState, preview);
        auto image = blank(120, 30);
        juce::Graphics g(image);
        vx::drawValueBox(g, {0.0f, 0.0f, 120.0f, 30.0f}, 1.0f, slider, "50.0 %", false);
        return image.getPixelAt(60, 0); // the top of the pill's outline
    };
    EXPECT_EQ(border(2), juce::Colour(0xFFC9783F));
    EXPECT_NE(border(0), juce::Colour(0xFFC9783F));
}
} // namespace
