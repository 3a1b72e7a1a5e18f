/*
 * Draws the monitor's picture in layers, from a static panel through level bars to the playing
 * grains. Every size scales with the component's height through the plot area, so background,
 * bars, marker and grains line up as long as they are given the same area. Bars take two steps:
 * their rectangles are worked out from the feed's bins, then cut pixel by pixel out of an image
 * that already holds their fill. Each grain's position comes from one helper used both for drawing
 * it and for the rectangle to repaint. The soft lights come from a cache of small images rather
 * than a gradient per grain and frame.
 */
#include "effect/GrainMonitorDrawing.h"

#include "toolkit/Fonts.h"
#include "toolkit/GroupColours.h"
#include "toolkit/Palette.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace diriz_azurova::monitor
{
namespace
{
// The monitor's own colours; the rest come from the palette.
const juce::Colour grainColour{0xFFD08A52};
const juce::Colour panelBottom{0xFF101215};

// Colour::withAlpha takes either a 0 to 255 byte or a 0 to 1 float, so the cast picks the byte
// scale; a plain int would fit neither overload exactly.
juce::uint8 alphaByte(int value)
{
    return static_cast<juce::uint8>(value);
}

// Grain head: the grain colour warmed toward amber, then lifted toward the text colour.
juce::Colour headColour()
{
    return grainColour.interpolatedWith(vx::groupColour(3), 0.5f).interpolatedWith(vx::colours::text, 0.45f);
}
} // namespace

// The unit is the height relative to the design height. At unit 1 and width 400 the plot starts at
// 22 and is 370 wide, leaving 8 units on the right. In a very narrow component the gutter takes
// what room there is and the plot's width stops at zero instead of turning negative.
PlotArea plotArea(float width, float height)
{
    PlotArea a;
    const float s = height / designHeight;
    const float inner = juce::jmax(width - 12.0f * s, 0.0f);
    const float gutter = juce::jmin(inner, 16.0f * s); // room for the pan labels
    a.unit = s;
    a.left = 6.0f * s + gutter;
    a.top = 6.0f * s;
    a.width = juce::jmax(inner - gutter - 2.0f * s, 0.0f);
    a.height = juce::jmax(height - 12.0f * s, 0.0f);
    return a;
}

juce::Rectangle<int> liveArea(float width, float height)
{
    // The reach below is one unit more than the largest light needs. Rounding outwards and then
    // cutting to the component keeps partly touched edge pixels in the repaint.
    const auto a = plotArea(width, height);
    // The largest light (b = 1) reaches 5 units from a head on the plot's edge.
    const float reach = 6.0f * a.unit;
    return juce::Rectangle<float>(a.left, a.top, a.width, a.height)
        .expanded(reach)
        .getSmallestIntegerContainer()
        .getIntersection(
            juce::Rectangle<int>(juce::roundToInt(std::ceil(width)), juce::roundToInt(std::ceil(height))));
}

// Age 0 is the plot's right edge and the full span its left edge. Ages beyond either end are
// clamped, so a grain reading older audio stays on the left edge instead of leaving the plot.
float xForAge(const PlotArea& area, float ageSeconds)
{
    return area.right() - area.width * juce::jlimit(0.0f, 1.0f, ageSeconds / spanSeconds);
}

// The caller only tests this sum for equality with the last one and skips the frame when they
// match. Whatever should cause a repaint therefore has to move the sum.
double signatureOf(const GrainMonitorFeed& feed)
{
    double sum = static_cast<double>(feed.completedBins());
    for (int i = 0; i < numGrainVoices; ++i)
    {
        // One copy of the record is used for the flag and the values. Stopped voices add nothing,
        // so their leftover values don't count, and the serial lets a new grain differ from the
        // last one at the same progress and age.
        const auto r = feed.record(i);
        if ((r.flags & GrainSnapshot::flagActive) != 0)
            sum += static_cast<double>(r.serial) * 0.001 + static_cast<double>(r.progress) +
                   static_cast<double>(r.readAge);
    }
    // With no grain playing the sum is a whole number of bins, so a half can't be mistaken for
    // another bin.
    if (feed.isFrozen())
        sum += 0.5;
    return sum;
}

void drawBackground(juce::Graphics& g, float w, float h, float pixelScale)
{
    const float s = h / designHeight;
    const float corner = 8.0f * s;
    const juce::Rectangle<float> panel(0.0f, 0.0f, w, h);
    const auto black = juce::Colours::black;
    const auto white = juce::Colours::white;

    g.setGradientFill(
        juce::ColourGradient(vx::colours::monitorBackground, 0.0f, 0.0f, panelBottom, 0.0f, h, false));
    g.fillRoundedRectangle(panel, corner);

    {
        // The shading below is drawn as plain rectangles, which would spill into the rounded
        // corners without this clip. It ends with the block because the outlines that follow are
        // not meant to be clipped.
        juce::Graphics::ScopedSaveState clip(g);
        juce::Path rounded;
        rounded.addRoundedRectangle(panel, corner);
        g.reduceClipRegion(rounded);

        g.setGradientFill(juce::ColourGradient(black.withAlpha(0.65f), 0.0f, 0.0f, black.withAlpha(0.0f),
                                               0.0f, 10.0f * s, false));
        g.fillRect(0.0f, 0.0f, w, 10.0f * s);

        g.setColour(vx::colours::accent.withAlpha(0.13f));
        g.fillRect(8.0f * s, 3.0f * s, w - 16.0f * s, juce::jmax(0.75f * s, 1.0f));

        // Limited to a fifth of the width so that the two side shadows never meet in a narrow
        // panel.
        const float v = juce::jmin(0.2f * w, 18.0f * s);
        g.setGradientFill(
            juce::ColourGradient(black.withAlpha(0.45f), 0.0f, 0.0f, black.withAlpha(0.0f), v, 0.0f, false));
        g.fillRect(0.0f, 0.0f, v, h);
        g.setGradientFill(
            juce::ColourGradient(black.withAlpha(0.45f), w, 0.0f, black.withAlpha(0.0f), w - v, 0.0f, false));
        g.fillRect(w - v, 0.0f, v, h);

        g.setGradientFill(juce::ColourGradient(white.withAlpha(0.035f), 0.0f, 0.0f, white.withAlpha(0.0f),
                                               0.0f, 0.34f * h, false));
        g.fillRect(0.0f, 0.0f, w, 0.34f * h);
    }

    // At least one physical pixel: at a pixel scale of 2 that is 0.5 in component coordinates.
    const float lw = juce::jmax(0.75f * s, 1.0f / pixelScale);
    g.setColour(black.withAlpha(0.8f));
    // This stroke is centred half a line outside the panel and is 1.5 lines thick, so along the
    // straight edges only a quarter of a line falls inside. The accent stroke after it is centred
    // half a line inside and fills exactly the outermost line width.
    g.drawRoundedRectangle(-lw / 2.0f, -lw / 2.0f, w + lw, h + lw, corner + lw / 2.0f, 1.5f * lw);
    g.setColour(vx::colours::accent.withAlpha(0.12f));
    g.drawRoundedRectangle(lw / 2.0f, lw / 2.0f, w - lw, h - lw, corner - lw / 2.0f, lw);

    const auto a = plotArea(w, h);
    const float thin = juce::jmax(0.5f * s, 1.0f);

    // One grid line per whole second inside the span (the present's edge has its own marker).
    g.setColour(vx::colours::text.withAlpha(alphaByte(18)));
    // Rounding up and subtracting one leaves out a line on the left edge itself: a span of 6
    // seconds would give 5 lines, one of 6.5 seconds would give 6.
    const int lastWholeSecond = static_cast<int>(std::ceil(spanSeconds)) - 1;
    for (int i = 1; i <= lastWholeSecond; ++i)
        g.fillRect(a.right() - static_cast<float>(i) * a.width / spanSeconds, 8.0f * s, thin,
                   a.height - 4.0f * s);

    g.setColour(vx::colours::text.withAlpha(alphaByte(11)));
    // These two rows are where grains panned fully to one side are placed, so they must use the
    // same reach as placeOf; the labels below do too.
    g.fillRect(a.left, a.centre() - panReach * a.height, a.width, thin);
    g.fillRect(a.left, a.centre() + panReach * a.height, a.width, thin);
    g.setColour(vx::colours::text.withAlpha(alphaByte(23)));
    g.fillRect(a.left, a.centre(), a.width, thin);

    g.setColour(black.withAlpha(alphaByte(102)));
    g.fillRect(a.left - 3.0f * s, a.top, juce::jmax(0.75f * s, 1.0f), a.height);
    g.setColour(vx::colours::text.withAlpha(alphaByte(15)));
    g.fillRect(a.left - 2.25f * s, a.top, thin, a.height);

    g.setFont(vx::monoFont(10.0f * s));
    g.setColour(vx::colours::textDim.withAlpha(alphaByte(230)));
    const char* labels[] = {"L", "C", "R"};
    const float positions[] = {-panReach, 0.0f, panReach};
    for (int i = 0; i < 3; ++i)
        g.drawText(labels[i],
                   juce::Rectangle<float>(a.left - 16.0f * s, a.centre() + positions[i] * a.height - 6.0f * s,
                                          11.0f * s, 12.0f * s),
                   juce::Justification::centred, false);
}

// Fills in the bar rectangles, newest audio at the right, without drawing anything. The columns
// vector is the caller's so that its storage is reused between calls.
void columnBars(const PlotArea& area, const GrainMonitorFeed& feed, std::vector<float>& columns,
                ColumnBars& out)
{
    out.bars.clear();
    out.centreLine = {};

    const float s = area.unit;
    const float step = juce::jmax(2.0f * s, 2.0f);
    // At least two columns, which also keeps the divisions by n valid when the plot has no width.
    const int n = juce::jmax(2, static_cast<int>(area.width / step));
    const int64_t counter = feed.completedBins(); // read once: the audio thread keeps adding
    const int avail = static_cast<int>(juce::jmin<int64_t>(counter, numWaveformBins));

    columns.assign(static_cast<size_t>(n), 0.0f);
    for (int c = 0; c < n; ++c)
    {
        // Bins are counted back from the newest, which is 1. Neighbouring columns share their
        // boundary bin, so a column has a bin to look at even when there are more columns than
        // bins. The loop's limit at avail keeps it off bins that are not completed yet.
        const int newest = juce::jmax(1, numWaveformBins - (numWaveformBins * (c + 1)) / n);
        const int oldest = numWaveformBins - (numWaveformBins * c) / n;
        float value = 0.0f;
        for (int j = newest; j <= juce::jmin(oldest, avail); ++j)
            value = juce::jmax(value, feed.bin(counter - j));
        // The square root lifts quiet audio: a level of 0.25 becomes 0.35 and then a height of
        // about 0.59.
        columns[static_cast<size_t>(c)] = std::sqrt(juce::jlimit(0.0f, 1.0f, 1.4f * value));
    }

    // Both outputs were reset above, so leaving here means no bars and an empty centre line, which
    // drawCentreLine skips.
    if (avail <= 1)
        return;

    // The first column that has audio. With half the bins filled this is n / 2, so the bars start
    // in the middle and grow leftwards as the buffer fills.
    const int first =
        juce::jlimit(0, n - 1,
                     static_cast<int>(std::ceil((1.0 - static_cast<double>(avail) / numWaveformBins) *
                                                static_cast<double>(n))));
    const float x0 = area.left + static_cast<float>(first) * area.width / static_cast<float>(n);
    const float sw = juce::jmax(area.right() - x0, 0.0f);
    const int m = n - first;
    const float c0 = area.centre();

    // n was rounded down, so stepping by the bar spacing can give one bar more than there are
    // columns.
    out.bars.ensureStorageAllocated(m + 1);
    for (float x = x0; x < x0 + sw; x += step)
    {
        const int k =
            juce::jlimit(0, m - 1, static_cast<int>((x - x0) / juce::jmax(sw, 1.0f) * static_cast<float>(m)));
        const float a =
            area.height * juce::jlimit(0.0f, 1.0f, columns[static_cast<size_t>(first + k)]) * 0.46f;
        // Silence still gives a bar one unit high, centred on the line. Adding without merging is
        // enough because bars can't overlap: the spacing is twice the bar's width, and the floor
        // moves a bar by less than one.
        out.bars.addWithoutMerging(
            {std::floor(x), c0 - juce::jmax(a, 0.5f * s), juce::jmax(s, 1.0f), juce::jmax(2.0f * a, s)});
    }
    out.centreLine = {x0, c0 - 0.5f * s, sw, juce::jmax(0.5f * s, 1.0f)};
}

// The stops span the whole plot, not a single bar, and mirror each other around the centre. A low
// bar therefore shows only the bright middle, while a tall one reaches the fainter ends.
juce::ColourGradient barGradient(const PlotArea& area)
{
    juce::ColourGradient fill(grainColour.withAlpha(alphaByte(17)), 0.0f, area.top,
                              grainColour.withAlpha(alphaByte(17)), 0.0f, area.top + area.height, false);
    fill.addColour(0.32, grainColour.withAlpha(alphaByte(39)));
    fill.addColour(0.5, grainColour.interpolatedWith(vx::colours::text, 0.45f).withAlpha(alphaByte(46)));
    fill.addColour(0.68, grainColour.withAlpha(alphaByte(39)));
    return fill;
}

void drawCentreLine(juce::Graphics& g, const ColumnBars& bars)
{
    if (bars.centreLine.isEmpty())
        return;
    g.setColour(grainColour.withAlpha(alphaByte(5)));
    g.fillRect(bars.centreLine);
}

// Here r is in the images' own pixels, not component coordinates, and both images must line up
// pixel for pixel. Differing formats are refused, since bytes are copied directly.
void copyCovered(juce::Image& dest, const juce::Image& source, juce::Rectangle<float> r)
{
    const auto bounds = dest.getBounds().getIntersection(source.getBounds());
    const auto pixels = r.getSmallestIntegerContainer().getIntersection(bounds);
    if (pixels.isEmpty() || dest.getFormat() != source.getFormat())
        return;

    const juce::Image::BitmapData to(dest, pixels.getX(), pixels.getY(), pixels.getWidth(),
                                     pixels.getHeight(), juce::Image::BitmapData::readWrite);
    auto shared = source; // BitmapData takes a non-const image; this shares the pixels
    const juce::Image::BitmapData from(shared, pixels.getX(), pixels.getY(), pixels.getWidth(),
                                       pixels.getHeight(), juce::Image::BitmapData::readOnly);
    // How much of the pixel at p (one pixel wide) lies between lo and hi.
    const auto cover = [](int p, float lo, float hi)
    {
        return juce::jlimit(
            0.0f, 1.0f, juce::jmin(hi, static_cast<float>(p + 1)) - juce::jmax(lo, static_cast<float>(p)));
    };

    const int bytes = to.pixelStride;
    for (int row = 0; row < pixels.getHeight(); ++row)
    {
        // Row and column coverage multiply. A bar from x = 2.25 to 4 covers pixel 2 by 0.75, so a
        // byte of 100 over a source of 140 becomes 130.
        const float cy = cover(pixels.getY() + row, r.getY(), r.getBottom());
        auto* d = to.getLinePointer(row);
        const auto* s = from.getLinePointer(row);
        for (int col = 0; col < pixels.getWidth(); ++col, d += bytes, s += bytes)
        {
            const float c = cy * cover(pixels.getX() + col, r.getX(), r.getRight());
            if (c >= 1.0f)
            {
                std::memcpy(d, s, static_cast<size_t>(bytes));
                continue;
            }
            // Both images hold the same format, so blending byte by byte blends premultiplied
            // colours the way a partly covered fill would.
            for (int b = 0; b < bytes; ++b)
                d[b] = static_cast<juce::uint8>(juce::roundToInt(d[b] + (s[b] - d[b]) * c));
        }
    }
}

void drawNowMarker(juce::Graphics& g, const PlotArea& area, bool frozen)
{
    const float s = area.unit;
    const auto k = frozen ? vx::groupColour(4) : vx::colours::accent;
    const float level = frozen ? 0.9f : 0.55f;
    const float r = area.right();
    const float px = juce::jmax(s, 1.0f);

    g.setColour(k.withAlpha(0.2f * level));
    g.fillRect(r - 2.5f * s, area.top, 4.0f * s, area.height);
    g.setColour(k.brighter(0.35f).withAlpha(level));
    g.fillRect(r - s, area.top, px, area.height);
    g.setColour(k.withAlpha(0.8f));
    g.fillRect(r - 3.0f * s, area.top - px, 5.0f * s, px);
    g.fillRect(r - 3.0f * s, area.top + area.height, 5.0f * s, px);
}

namespace
{
// Where a grain is drawn: its row, head, start and (once it has read a little) its end.
struct GrainPlace
{
    float brightness, y, head, start;
    std::optional<float> end;
};

// Turns a feed record into positions and brightness for both drawGrain and grainBounds, which
// keeps the repainted area in step with what is drawn. Brightness never drops below 0.3, so silent
// grains stay visible; a peak of 0.1 gives 0.52.
GrainPlace placeOf(const PlotArea& area, const GrainSnapshotValues& grain)
{
    const float p = juce::jlimit(0.0f, 1.0f, grain.progress);
    GrainPlace place{juce::jlimit(0.3f, 1.0f, 2.2f * grain.peak + 0.3f),
                     area.centre() + panReach * area.height * juce::jlimit(-1.0f, 1.0f, grain.pan),
                     xForAge(area, grain.readAge), xForAge(area, grain.startAge), std::nullopt};

    // What is still to be read: the read so far scaled up to the whole grain.
    if (p > 0.02f)
        place.end = xForAge(area, grain.startAge - (grain.startAge - grain.readAge) / p);
    return place;
}
} // namespace

juce::Rectangle<float> grainBounds(const PlotArea& area, const GrainSnapshotValues& grain)
{
    const auto place = placeOf(area, grain);
    const float s = area.unit;
    // The light's radius at full brightness, the trail's tip, the head: all within this reach.
    const float reach = juce::jmax(5.0f * s, 1.0f) + 1.0f;
    // A missing end falls back to the head and so leaves the rectangle unchanged. Anything
    // drawGrain paints has to stay inside this rectangle, or it leaves traces when the grain
    // moves.
    const float left = juce::jmin(place.head, place.start, place.end.value_or(place.head));
    const float right = juce::jmax(place.head, place.start, place.end.value_or(place.head));
    return {left - reach, place.y - reach, right - left + 2.0f * reach, 2.0f * reach};
}

namespace
{
// Ranges from 3.25 units at the lowest brightness to 5 at full. The reaches in liveArea and
// grainBounds depend on that maximum.
float lightRadius(float unit, float brightness)
{
    return (2.5f * brightness + 2.5f) * unit;
}

float headDiameter(float unit)
{
    return juce::jmax(1.8f * unit, 1.5f);
}

// The light (a soft disc whose size and strength follow the grain's level) and the head over it.
void paintLight(juce::Graphics& g, float unit, float brightness, float x, float y)
{
    const float r = lightRadius(unit, brightness);
    g.setGradientFill(juce::ColourGradient(grainColour.withAlpha(0.45f * brightness), x, y,
                                           grainColour.withAlpha(0.0f), x + r, y, true));
    g.fillEllipse(x - r, y - r, 2.0f * r, 2.0f * r);

    const float dia = headDiameter(unit);
    g.setColour(headColour().withAlpha(juce::jmin(brightness + 0.4f, 1.0f)));
    g.fillEllipse(x - dia / 2.0f, y - dia / 2.0f, dia, dia);
}

// Must equal the lower brightness limit in placeOf, because level 0 of the light cache stands for
// it.
constexpr float lowestBrightness = 0.3f;
} // namespace

// Drawn on first use and kept until draw empties the cache. With four subpixel steps, level 2 at
// offsets 1 and 3 is entry (2 * 4 + 1) * 4 + 3 = 39.
const juce::Image& GrainLights::sprite(int level, int subX, int subY)
{
    auto& image = sprites[static_cast<size_t>((level * subpixelSteps + subX) * subpixelSteps + subY)];
    if (image.isNull())
    {
        const int size = 2 * halfSize + 1;
        image = juce::Image(juce::Image::ARGB, size, size, true);
        juce::Graphics sg(image);
        const float b = lowestBrightness + (1.0f - lowestBrightness) * static_cast<float>(level) /
                                               static_cast<float>(brightnessSteps - 1);
        const float step = 1.0f / static_cast<float>(subpixelSteps);
        // Drawn in physical pixels, so the unit is scaled too; the centre is a pixel's centre.
        paintLight(sg, builtUnit * builtPixelScale, b,
                   static_cast<float>(halfSize) + 0.5f + step * static_cast<float>(subX),
                   static_cast<float>(halfSize) + 0.5f + step * static_cast<float>(subY));
    }
    return image;
}

void GrainLights::draw(juce::Graphics& g, float unit, float brightness, float x, float y)
{
    const float pixelScale = juce::jmax(g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f);
    // The images hold physical pixels, so a new unit or display scale makes all of them stale. The
    // extra pixel in halfSize leaves room for the subpixel shift to the right and down.
    if (unit != builtUnit || pixelScale != builtPixelScale)
    {
        sprites = {};
        builtUnit = unit;
        builtPixelScale = pixelScale;
        halfSize = static_cast<int>(std::ceil(lightRadius(unit, 1.0f) * pixelScale)) + 1;
    }

    const int level = juce::jlimit(0, brightnessSteps - 1,
                                   juce::roundToInt((brightness - lowestBrightness) /
                                                    (1.0f - lowestBrightness) * (brightnessSteps - 1)));

    // The light's centre in physical pixels, split into a whole pixel and a quarter-pixel step.
    const auto place = [pixelScale](float v, int& whole, int& sub)
    {
        // At scale 2, position 10 is 19.5 pixel centres or 78 quarter steps: pixel 19, step 2.
        // Using floor keeps the step from going negative left of zero, where -1 quarter becomes
        // pixel -1, step 3.
        const float steps = std::round((v * pixelScale - 0.5f) * subpixelSteps);
        whole = static_cast<int>(std::floor(steps / subpixelSteps));
        sub = static_cast<int>(steps) - whole * subpixelSteps;
    };
    int px = 0, py = 0, subX = 0, subY = 0;
    place(x, px, subX);
    place(y, py, subY);

    const auto& image = sprite(level, subX, subY);
    // Images are drawn at the current fill's opacity, which the last grain's colour left behind.
    g.setOpacity(1.0f);
    // The shift is in physical pixels and the scaling then cancels the display's, so image pixels
    // are not resampled to another size. Subtracting halfSize puts the image's middle pixel on the
    // light's.
    g.drawImageTransformed(image, juce::AffineTransform::translation(static_cast<float>(px - halfSize),
                                                                     static_cast<float>(py - halfSize))
                                      .scaled(1.0f / pixelScale));
}

void drawGrain(juce::Graphics& g, const PlotArea& area, const GrainSnapshotValues& grain, GrainLights& lights)
{
    const float s = area.unit;
    const auto place = placeOf(area, grain);
    const float b = place.brightness;
    const float y = place.y;
    const float hx = place.head;
    const float sx = place.start;

    if (place.end.has_value())
    {
        const float ex = *place.end;
        g.setColour(grainColour.withAlpha(0.16f * b));
        g.fillRect(juce::jmin(ex, hx), y - 0.25f * s, std::abs(ex - hx), juce::jmax(0.5f * s, 0.6f));
    }

    // Below this length the trail would be hidden under the head, and its gradient needs two
    // distinct points.
    if (std::abs(hx - sx) > 0.5f)
    {
        // The direction puts the tip 0.6 units beyond the head on the side the grain is moving
        // towards, for either reading direction.
        const float d = hx >= sx ? 1.0f : -1.0f;
        juce::Path trail;
        trail.startNewSubPath(sx, y);
        trail.lineTo(hx, y - s);
        trail.lineTo(hx + d * 0.6f * s, y);
        trail.lineTo(hx, y + s);
        trail.closeSubPath();
        g.setGradientFill(juce::ColourGradient(grainColour.withAlpha(0.0f), sx, y,
                                               grainColour.withAlpha(0.55f * b), hx, y, false));
        g.fillPath(trail);
    }

    // Painted last so that the light and head lie over the trail and the line of what is still to
    // be read.
    lights.draw(g, s, b, hx, y);
}

void drawGrains(juce::Graphics& g, const PlotArea& area, const GrainMonitorFeed& feed, GrainLights& lights)
{
    for (int i = 0; i < numGrainVoices; ++i)
    {
        const auto grain = feed.record(i);
        if ((grain.flags & GrainSnapshot::flagActive) != 0)
            drawGrain(g, area, grain, lights);
    }
}

} // namespace diriz_azurova::monitor
