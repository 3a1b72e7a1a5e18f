/*
 * Measures and paints the editor's header, with the product name and tagline on the left and the
 * maker's brand on the right. headerLayout does all the measuring and decides which parts are
 * shown; drawHeader paints from that result, so positions are computed in one place. Measuring and
 * drawing must use the same fonts, upper-casing and mark ratios, or the text no longer fits its
 * boxes. The brand and its mark can also be drawn on their own.
 */
#include "toolkit/HeaderPainter.h"

#include "toolkit/Fonts.h"
#include "toolkit/Palette.h"

#include <array>
#include <cmath>

namespace vx
{

juce::Font productFont(float height)
{
    return displayFont(height, 0).withExtraKerningFactor(0.3f);
}

juce::Font taglineFont(float height)
{
    return displayFont(height, 1).withExtraKerningFactor(0.26f);
}

namespace
{
constexpr float markWidthRatio = 2.3f; // of the brand size
constexpr float markGapRatio = 0.7f;
} // namespace

// Mirrors the sum in drawBrand: the text plus 3 times the size for mark and gap, so a size of 10
// adds 30 to the text width.
float brandWidth(float size)
{
    return textWidth(brandFont(size), makerName) + (markWidthRatio + markGapRatio) * size;
}

HeaderLayout headerLayout(juce::Rectangle<float> area, float s, float compact)
{
    const float x = area.getX();
    const float y = area.getY();
    const float w = area.getWidth();
    const float h = area.getHeight();
    // Dividing out the scale lets the width thresholds below compare in unscaled units, so zooming
    // the editor does not change which parts appear. The clamp avoids dividing by zero.
    const float designWidth = w / juce::jmax(s, 0.01f);
    const float t = juce::jmax(1.0f, 0.75f * s);

    HeaderLayout l;
    // Limited by the header's height as well as the scale: at s = 1 a header 30 high gives 15, and
    // one 40 high gives 17.
    l.productHeight = juce::jmin(h / 2.0f, 17.0f * s);
    const float n = textWidth(productFont(l.productHeight), productName.toUpperCase());
    // The extra 4 gives the text some slack beyond its measured width.
    l.product = {x + 14.0f * s, y, n + 4.0f, h};
    const float p = x + 14.0f * s + n + 14.0f * s;
    l.nextX = p;

    // A compact header stops here: only the product name has been placed, and nextX stays right
    // behind it.
    if (compact > 0.0f)
        return l;

    if (designWidth >= taglineMinDesignWidth)
    {
        l.showTagline = true;
        // The divider stands in the middle of the 14 * s gap between name and tagline, and is
        // centred vertically with a height of 12 * s.
        l.divider = {p - 7.0f * s, y + h / 2.0f - 6.0f * s, t, 12.0f * s};
        l.taglineHeight = 10.0f * s;
        const float g = textWidth(taglineFont(l.taglineHeight), productTagline.toUpperCase());
        l.tagline = {p, y, g + 4.0f, h};
        // The tagline pushes the free space on by its own width and another gap.
        l.nextX = p + g + 14.0f * s;
    }

    l.brandSize = juce::jmin(0.42f * h, 12.5f * s);
    if (designWidth >= brandMinDesignWidth)
    {
        l.showBrand = true;
        const float u = brandWidth(l.brandSize);
        // Right-aligned with a margin of 12 * s. The box is exactly brandSize high because
        // drawBrand takes its font size from the height of its area, which makes the drawn width
        // match the measured one.
        l.brand = {x + w - 12.0f * s - u, y + h / 2.0f - l.brandSize / 2.0f, u, l.brandSize};
    }
    else
    {
        l.showMarkOnly = true;
        // The width 32.2 is 2.3 times the height 14, the mark's own proportion, so the mark fills
        // this box exactly.
        l.brand = {x + w - 12.0f * s - 32.2f * s, y + h / 2.0f - 7.0f * s, 32.2f * s, 14.0f * s};
    }
    return l;
}

// Paints the background and bottom line first, then the parts the layout chose, and returns the x
// behind the last text on the left.
float drawHeader(juce::Graphics& g, juce::Rectangle<float> area, float s, float compact)
{
    const auto l = headerLayout(area, s, compact);
    const float x = area.getX();
    const float y = area.getY();
    const float w = area.getWidth();
    const float h = area.getHeight();
    const float t = juce::jmax(1.0f, 0.75f * s);

    g.setGradientFill(juce::ColourGradient(
        juce::Colours::black.withAlpha(static_cast<juce::uint8>(168)), 0.0f, y,
        juce::Colours::black.withAlpha(static_cast<juce::uint8>(117)), 0.0f, y + h, false));
    g.fillRect(area);

    // The accent line along the bottom edge is transparent at both ends and stronger on the left
    // (alpha 76) than on the right (31).
    juce::ColourGradient hairline(colours::accent.withAlpha(static_cast<juce::uint8>(0)), x, 0.0f,
                                  colours::accent.withAlpha(static_cast<juce::uint8>(0)), x + w, 0.0f, false);
    hairline.addColour(0.18, colours::accent.withAlpha(static_cast<juce::uint8>(76)));
    hairline.addColour(0.82, colours::accent.withAlpha(static_cast<juce::uint8>(31)));
    g.setGradientFill(hairline);
    g.fillRect(x, y + h - t, w, t);

    g.setColour(colours::textOnDark);
    g.setFont(productFont(l.productHeight));
    g.drawText(productName.toUpperCase(), l.product, juce::Justification::centredLeft, false);

    if (l.showTagline)
    {
        g.setColour(colours::accent.withAlpha(static_cast<juce::uint8>(64)));
        g.fillRect(l.divider);
        g.setColour(colours::helpText);
        g.setFont(taglineFont(l.taglineHeight));
        g.drawText(productTagline.toUpperCase(), l.tagline, juce::Justification::centredLeft, false);
    }

    if (l.showBrand)
        drawBrand(g, l.brand, colours::textOnDark.withAlpha(static_cast<juce::uint8>(209)),
                  juce::Justification::centredRight);
    else if (l.showMarkOnly)
        drawBrandMark(g, l.brand, colours::brandMark);

    return l.nextX;
}

float drawBrand(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour textColour,
                juce::Justification justification)
{
    const float h = area.getHeight();
    const auto font = brandFont(h);
    // Capped to the area, so in a narrow one the text box shrinks, down to zero, while the mark
    // keeps its size.
    const float total =
        juce::jmin(area.getWidth(), (markWidthRatio + markGapRatio) * h + textWidth(font, makerName));

    float left = area.getX();
    if (justification.testFlags(juce::Justification::right))
        left = area.getRight() - total;
    else if (justification.testFlags(juce::Justification::horizontallyCentred))
        left = area.getCentreX() - total / 2.0f;

    // The mark rises a tenth of the height above the area and ends level with its bottom edge.
    drawBrandMark(g, {left, area.getY() - 0.1f * h, markWidthRatio * h, 1.1f * h}, colours::brandMark);

    const float textLeft = (markWidthRatio + markGapRatio) * h;
    g.setColour(textColour);
    g.setFont(font);
    g.drawText(makerName,
               juce::Rectangle<float>(left + textLeft, area.getY(), juce::jmax(0.0f, total - textLeft), h),
               juce::Justification::centredLeft, false);
    return total;
}

namespace
{
// One cubic segment of a mark stroke: control points and end as fractions of the mark's box, and
// how strongly the stroke's offset u moves each point vertically.
struct WaveSegment
{
    float c1x, c1y, c1u;
    float c2x, c2y, c2u;
    float ex, ey, eu;
};

// Each segment starts where the one before it ends, so the order matters. The end offsets change
// sign from one segment to the next (0.6, -0.6, 0.6, -0.2), which makes the strokes cross and swap
// sides along the wave.
constexpr std::array<WaveSegment, 4> waveSegments{{
    {0.1f, 0.42f, 0.8f, 0.18f, 0.1f, 1.0f, 0.3f, 0.14f, 0.6f},
    {0.42f, 0.18f, -0.4f, 0.44f, 0.86f, -1.0f, 0.56f, 0.8f, -0.6f},
    {0.66f, 0.76f, 0.4f, 0.72f, 0.12f, 1.0f, 0.84f, 0.2f, 0.6f},
    {0.92f, 0.26f, 0.0f, 0.96f, 0.52f, -0.4f, 1.0f, 0.62f, -0.2f},
}};

// Must be more than one, since the loop divides by the count less one; an odd count puts one
// stroke exactly in the middle.
constexpr int waveStrokes = 9;
} // namespace

void drawBrandMark(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const float x = area.getX();
    const float y = area.getY();
    const float h = area.getHeight();
    // In an area wider than the mark's proportion, the mark keeps its shape and sits at the left.
    const float b = juce::jmin(area.getWidth(), markWidthRatio * h);
    const auto at = [&](float p, float q, float offset)
    { return juce::Point<float>(x + p * b, y + q * h + offset); };

    for (int l = 0; l < waveStrokes; ++l)
    {
        // Runs from -0.5 to 0.5 over the strokes, 0 for the fifth, so u spans 17 % of the height
        // either way.
        const float t = static_cast<float>(l) / static_cast<float>(waveStrokes - 1) - 0.5f;
        const float u = 0.34f * h * t;

        juce::Path stroke;
        stroke.startNewSubPath(x, y + 0.7f * h + 0.2f * u);
        for (const auto& s : waveSegments)
            stroke.cubicTo(at(s.c1x, s.c1y, s.c1u * u), at(s.c2x, s.c2y, s.c2u * u),
                           at(s.ex, s.ey, s.eu * u));

        // The middle stroke is the widest and brightest; the outer ones fade away.
        const float r = 1.0f - 1.4f * std::abs(t);
        // With r = 1 in the middle and 0.3 outside, the edge alpha goes from 0.65 to 0.3 and the
        // bright alpha from 1 to 0.545.
        const auto edge = colour.withAlpha(0.5f * r + 0.15f);
        const auto bright = colour.brighter(0.6f).withAlpha(0.65f * r + 0.35f);
        juce::ColourGradient fill(edge, x, 0.0f, edge, x + b, 0.0f, false);
        fill.addColour(0.25, bright);
        fill.addColour(0.8, bright);
        g.setGradientFill(fill);
        // The floor of 0.7 takes over below a height of about 15.6, so small marks keep visible
        // strokes. At a height of 20 the middle stroke is 1.08 wide and the outer ones about 0.7.
        g.strokePath(stroke,
                     juce::PathStrokeType((0.6f * r + 0.6f) * juce::jmax(0.7f, 0.045f * h),
                                          juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

} // namespace vx
