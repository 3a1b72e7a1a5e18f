/*
 * Turns a window size and scale into pixel rectangles for the bars, the help bar and the content.
 * The functions keep no state, but header positions depend on text widths measured with the
 * toolkit's fonts. The classic header works in whole pixels and hands out the width piece by
 * piece; the layout header computes in design units and rounds at the end.
 */
#include "framework/editor/EditorGeometry.h"

#include "framework/processor/EffectName.h"
#include "toolkit/Fonts.h"
#include "toolkit/HeaderPainter.h"

#include <cmath>

namespace ambient
{
namespace
{
// Cuts towards zero, where roundHalfEven goes to the nearest integer: 39.6 becomes 39 here and 40
// there.
int trunc(float value)
{
    return static_cast<int>(value);
}

// Classic header.
constexpr float barInset = 7.0f;
constexpr float titleSize = 15.5f;
constexpr float titlePad = 40.0f;
constexpr float brandPad = 30.0f;
constexpr float randomBarWidth = 230.0f;
constexpr float advancedWidth = 84.0f;
constexpr float presetBarWidth = 300.0f;
constexpr float barGap = 12.0f;

// Layout-mode header, in design units.
constexpr float productSize = 17.0f;
constexpr float taglineSize = 10.0f;
constexpr float textPad = 14.0f;
constexpr float leftPad = 20.0f;
constexpr float markOnlyBlock = 56.2f;
constexpr float brandSize = 12.5f;
constexpr float brandPadRight = 24.0f;
constexpr float layoutRandomWidth = 248.0f;
constexpr float layoutPresetMax = 244.0f;
constexpr float layoutBarY = 7.0f;
constexpr float layoutBarHeight = 22.0f;
} // namespace

float editorScale(int editorWidth, int designWidth)
{
    if (designWidth < 1)
        return 1.0f;
    return static_cast<float>(editorWidth) / static_cast<float>(designWidth);
}

int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

// Clamped after each subtraction, so a short window gives an empty area, not a negative one. At
// scale 1, a height of 500 leaves 438 rows and a height of 50 leaves none.
juce::Rectangle<int> contentArea(int width, int height, float scale)
{
    const int top = trunc(headerDesignHeight * scale);
    const int bottom = trunc(helpBarDesignHeight * scale);
    return {0, top, width, juce::jmax(0, juce::jmax(0, height - top) - bottom)};
}

int darkTopHeight(float scale)
{
    return roundHalfEven(static_cast<double>(headerDesignHeight * scale));
}

// Width is given out by priority: title, random bar, advanced button, then the preset bar. Each
// share and gap is capped at what is left, so rest cannot go negative. With rest at 500 and scale
// 1, the random bar takes 230 and a gap of 12, the button 84 and another 12, and the preset bar
// gets the remaining 162 of the 300 it could use.
HeaderBounds classicHeader(int width, int height, float s, bool advancedVisible)
{
    HeaderBounds b;
    const int hh = juce::jmin(trunc(headerDesignHeight * s), height);

    const float reserve = 0.3f * static_cast<float>(hh);
    // The minimum of 8 wins over the upper limit: a header 21 pixels high has a reserve of 6.3,
    // yet the mark stays at 8. At scale 1 the reserve of 10.8 applies.
    const float markSize = reserve < 8.0f ? 8.0f : juce::jmin(11.0f * s, reserve);
    const int right = juce::jmin(width, trunc(brandPad * s + vx::brandWidth(markSize)));
    const int available = juce::jmax(0, width - right);

    const int y = trunc(barInset * s);
    const int barHeight = juce::jmax(0, hh - 2 * y);

    const int title =
        juce::jmin(available, trunc(vx::textWidth(vx::titleFont(titleSize * s), effectName) + titlePad * s));
    int rest = available - title;

    const int randomWidth = juce::jmin(trunc(randomBarWidth * s), rest);
    // Placed against the right end of the free run, which starts at title and is rest wide.
    b.randomBar = {title + rest - randomWidth, y, randomWidth, barHeight};
    rest -= randomWidth;
    rest -= juce::jmin(trunc(barGap * s), rest);

    if (advancedVisible)
    {
        const int w = juce::jmin(trunc(advancedWidth * s), rest);
        b.advancedButton = {title + rest - w, y, w, barHeight};
        rest -= w;
        rest -= juce::jmin(trunc(barGap * s), rest);
    }

    const int presetWidth = juce::jmin(trunc(presetBarWidth * s), rest);
    // Centred in what the other bars have left, not in the window.
    b.presetBar = {title + (rest - presetWidth) / 2, y, presetWidth, barHeight};

    const int help = juce::jmin(trunc(helpBarDesignHeight * s), height);
    b.helpBar = {0, height - help, width, help};
    return b;
}

float layoutLeftBlock(float designWidth)
{
    float left = vx::textWidth(vx::productFont(productSize), vx::productName.toUpperCase()) + textPad;
    if (designWidth >= vx::taglineMinDesignWidth)
        left += vx::textWidth(vx::taglineFont(taglineSize), vx::productTagline.toUpperCase()) + textPad;
    return left + leftPad;
}

float layoutRightBlock(float designWidth)
{
    if (designWidth < vx::brandMinDesignWidth)
        return markOnlyBlock;
    return vx::brandWidth(brandSize) + brandPadRight;
}

// Position and size are rounded separately, so the right edge can differ by a pixel from the
// rounded sum.
juce::Rectangle<int> scaledDesignRect(float x, float y, float w, float h, float s)
{
    const auto px = [s](float v) { return roundHalfEven(static_cast<double>(v * s)); };
    // Narrow windows can leave a bar no room at all; it then collapses instead of turning inside out.
    return {px(x), px(y), juce::jmax(0, px(w)), juce::jmax(0, px(h))};
}

HeaderBounds layoutHeader(int width, int height, float s)
{
    HeaderBounds b;
    // Back to design units, so the width thresholds do not depend on the zoom.
    const float d = static_cast<float>(width) / s;
    const float left = layoutLeftBlock(d);
    const float right = layoutRightBlock(d);

    // The 256 is the random bar's 248 plus a gap of 8. This width turns negative in a narrow
    // header, and scaledDesignRect makes it 0.
    const float presetWidth = juce::jmin(d - right - 256.0f - left - 8.0f, layoutPresetMax);
    const float centred = d / 2.0f - presetWidth / 2.0f;
    // Centred in the window unless a neighbour is in the way. With d at 600, left at 200 and right
    // at 56.2, the width is 79.8; centring would give 260.1, but the random bar limits x to 208.
    const float presetX = left > centred ? left : juce::jmin(centred, d - right - 256.0f - presetWidth);
    b.presetBar = scaledDesignRect(presetX, layoutBarY, presetWidth, layoutBarHeight, s);
    b.randomBar =
        scaledDesignRect(d - right - layoutRandomWidth, layoutBarY, layoutRandomWidth, layoutBarHeight, s);

    const int help = juce::jmin(roundHalfEven(static_cast<double>(helpBarDesignHeight * s)), height);
    b.helpBar = {0, height - help, width, help};
    return b;
}

} // namespace ambient
