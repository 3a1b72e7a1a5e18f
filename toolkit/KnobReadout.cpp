/*
 * Draws a knob's text readouts directly from the slider's state at paint time, with nothing
 * cached. Both readouts split the value text into number and unit, measure the two in their own
 * fonts and pass them to drawNumberAndUnit, which centres them as a group. drawKnobReadout shrinks
 * its fonts to fit the width, whereas drawValueBox keeps its font sizes and widens the pill. The
 * preview state can stand in for a real hover or drag in both.
 */
#include "toolkit/KnobReadout.h"

#include "toolkit/Fonts.h"
#include "toolkit/KnobState.h"
#include "toolkit/Palette.h"

#include <cmath>

namespace vx
{
namespace
{
constexpr double nearMinimum = 0.002; // below this proportion the value is drawn dim

// Looks at the characters only, not their arrangement. Text such as "12k" or "1e3" fails and is
// therefore left unrounded by splitValueText.
bool isPlainNumber(const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly("-0123456789.");
}

// The position along the travel, with the slider's skew applied, so nearMinimum refers to how far
// the knob is turned and not to the raw value.
float valueProportion(juce::Slider& slider)
{
    return static_cast<float>(slider.valueToProportionOfLength(slider.getValue()));
}

// The vertical offset that puts the unit's baseline on the number's when both are centred.
float baselineShift(const juce::Font& number, const juce::Font& unit)
{
    // The part of the font's height above the baseline. Half the difference is enough because
    // centring already moves the baselines together: ascents of 9 and 8 with descents of 2 put
    // them 3.5 and 3 below the centre, and the shift is 0.5.
    const auto raised = [](const juce::Font& f)
    { return f.getHeight() * f.getAscent() / (f.getAscent() + f.getDescent()); };
    return (raised(number) - raised(unit)) / 2.0f;
}

// Number and unit centred as one group in the box, baselines aligned.
void drawNumberAndUnit(juce::Graphics& g, juce::Rectangle<float> box, const ValueParts& parts,
                       const juce::Font& numberFont, const juce::Font& unitFont, float gap,
                       juce::Colour numberColour, juce::Colour unitColour)
{
    const float numberWidth = textWidth(numberFont, parts.number);
    const float unitWidth = textWidth(unitFont, parts.unit);
    // The gap counts even when the unit is empty, so callers pass 0 then; otherwise the number
    // would sit left of the centre.
    const float x = box.getCentreX() - (numberWidth + gap + unitWidth) / 2.0f;

    g.setFont(numberFont);
    g.setColour(numberColour);
    // The extra pixel leaves room for rounding, since drawText drops glyphs that do not fit its
    // rectangle.
    g.drawText(parts.number, juce::Rectangle<float>(x, box.getY(), numberWidth + 1.0f, box.getHeight()),
               juce::Justification::centredLeft, false);

    if (parts.unit.isEmpty())
        return;
    g.setFont(unitFont);
    g.setColour(unitColour);
    g.drawText(parts.unit,
               juce::Rectangle<float>(x + numberWidth + gap, box.getY() + baselineShift(numberFont, unitFont),
                                      unitWidth + 1.0f, box.getHeight()),
               juce::Justification::centredLeft, false);
}
} // namespace

ValueParts splitValueText(const juce::String& text, bool atLastSpace, bool integerValues)
{
    // The choice matters when there are several spaces: "1 200 Hz" gives "1 200" and "Hz" at the
    // last one, "1" and "200 Hz" at the first. Without a space the whole text is the number.
    const int space = atLastSpace ? text.lastIndexOfChar(' ') : text.indexOfChar(' ');
    ValueParts parts{text, {}};
    if (space >= 0)
        parts = {text.substring(0, space), text.substring(space + 1)};
    // Has to follow the split, because a unit still attached would stop the text from counting as
    // a plain number.
    if (integerValues && isPlainNumber(parts.number))
        parts.number = juce::String(juce::roundToInt(parts.number.getDoubleValue()));
    return parts;
}

float readoutFontHeight(float scale)
{
    return 11.0f * scale;
}

juce::Font readoutCaptionFont(const juce::String& text, float width, float scale)
{
    const float f = readoutFontHeight(scale);
    const float needed = textWidth(uiFont(f), text);
    // Text width grows about linearly with font height, so scaling by width / needed makes it fit:
    // 80 pixels of text in a width of 60 turns a height of 11 into 8.25. Empty text measures 0 and
    // keeps the full height.
    return uiFont(needed > width && needed > 0.0f ? f * width / needed : f);
}

ReadoutValueFonts readoutValueFonts(const ValueParts& parts, float width, float scale)
{
    const float f = readoutFontHeight(scale);
    const float gap = parts.unit.isNotEmpty() ? 2.0f * scale : 0.0f;
    // Builds both fonts at one height and measures them together, so the returned width always
    // belongs to the returned fonts and gap.
    const auto measure = [&parts](float k, float g)
    {
        const auto number = monoFont(k, true);
        const auto unit = uiFont(k);
        return ReadoutValueFonts{number, unit, g,
                                 textWidth(number, parts.number) + g + textWidth(unit, parts.unit)};
    };

    auto fonts = measure(f, gap);
    if (fonts.width > width && fonts.width > 0.0f)
    {
        // Number, unit and gap shrink by one factor, keeping their proportions: 40 measured
        // against 30 available gives 0.75, so at scale 1 the height is 8.25 and the gap 1.5.
        const float shrink = width / fonts.width;
        fonts = measure(f * shrink, gap * shrink);
    }
    return fonts;
}

void drawKnobReadout(juce::Graphics& g, juce::Rectangle<float> area, float scale, juce::Slider& slider,
                     const juce::String& text, bool integerValues)
{
    const float f = readoutFontHeight(scale);
    // Grows a too low area around its centre to 1.2 text heights, 13.2 pixels at scale 1.
    area = area.withSizeKeepingCentre(area.getWidth(), juce::jmax(1.2f * f, area.getHeight()));

    const int preview = previewState(slider);
    const bool previewed = preview == 1 || preview == 2;
    // Only a preview fetches the value text from the slider. On a real hover the given text is
    // drawn as the value, so the caller has to pass the value text then and the caption otherwise.
    const auto shown = previewed ? slider.getTextFromValue(slider.getValue()) : text;

    if (previewed || slider.isMouseOver(true))
    {
        const auto parts = splitValueText(shown, true, integerValues);
        const auto fonts = readoutValueFonts(parts, area.getWidth(), scale);
        // The near-minimum test comes first here, so a knob dragged down to its minimum turns dim
        // even while pressed. In drawValueBox the pressed colour wins instead.
        const auto numberColour = valueProportion(slider) < nearMinimum          ? colours::textDim
                                  : (slider.isMouseButtonDown() || preview == 2) ? colours::accentDeep
                                                                                 : colours::valueText;
        drawNumberAndUnit(g, area, parts, fonts.number, fonts.unit, fonts.gap, numberColour,
                          colours::textDim);
        return;
    }

    g.setColour(slider.isEnabled() ? colours::caption.withMultipliedAlpha(0.8f) : colours::disabled);
    g.setFont(readoutCaptionFont(shown, area.getWidth(), scale));
    g.drawText(shown, area, juce::Justification::centred, false);
}

void drawValueBox(juce::Graphics& g, juce::Rectangle<float> area, float scale, juce::Slider& slider,
                  const juce::String& text, bool integerValues)
{
    const int preview = previewState(slider);
    const bool enabled = slider.isEnabled();
    // A disabled slider is neither active nor hot, even with a preview set, and active implies
    // hot.
    const bool active = enabled && (slider.isMouseButtonDown() || preview == 2);
    const bool hot = enabled && (active || slider.isMouseOver(true) || preview == 1);

    const auto parts = splitValueText(text, false, integerValues);
    const float numberHeight = juce::jmax(11.0f * scale, 10.0f);
    const auto numberFont = monoFont(numberHeight, true);
    const auto unitFont = uiFont(juce::jmax(10.5f * scale, 10.0f));
    const float gap = parts.unit.isNotEmpty() ? juce::jmax(2.5f * scale, 1.5f) : 0.0f;
    const float content = textWidth(numberFont, parts.number) + gap + textWidth(unitFont, parts.unit);

    float width = juce::jmin(area.getWidth(), 44.0f * scale);
    // The pill is 44 wide at scale 1 until the content needs more: content of 20 plus 18 padding
    // fits, content of 30 widens it to 48. In a narrow area the width stops 2 short of the area,
    // so the text may then reach into the padding.
    if (width <= content + 18.0f * scale)
        width = juce::jmin(area.getWidth() - 2.0f * scale, content + 18.0f * scale);
    // May exceed the area's height, so that the number keeps its room in a low row. Half of it as
    // corner radius gives the pill's round ends.
    const float height = juce::jmax(1.45f * numberHeight, area.getHeight());
    const auto box = juce::Rectangle<float>(juce::jmax(0.0f, width), height).withCentre(area.getCentre());
    const float radius = height / 2.0f;

    g.setGradientFill(
        juce::ColourGradient::vertical(active ? colours::readoutActiveTop : colours::readoutTop,
                                       active ? colours::readoutActiveBottom : colours::readoutBottom, box));
    g.fillRoundedRectangle(box, radius);

    {
        // The clip keeps the shading strip from sticking out past the rounded corners. The inner
        // scope ends it before the line below the box is drawn, which lies outside the shape and
        // would otherwise vanish.
        juce::Graphics::ScopedSaveState saved(g);
        juce::Path shape;
        shape.addRoundedRectangle(box, radius);
        g.reduceClipRegion(shape);
        g.setGradientFill(juce::ColourGradient::vertical(
            colours::shade.withAlpha(static_cast<juce::uint8>(114)), box.getY(),
            colours::shade.withAlpha(static_cast<juce::uint8>(0)), box.getY() + 3.0f * scale));
        g.fillRect(box.withHeight(3.0f * scale));
    }

    const float line = juce::jmax(1.0f, 0.75f * scale);
    g.setColour(colours::white.withAlpha(static_cast<juce::uint8>(20)));
    // Half a line width down puts the highlight directly under the box, and the inset by the
    // radius limits it to the straight part of the bottom edge.
    g.drawLine(box.getX() + radius, box.getBottom() + line / 2.0f, box.getRight() - radius,
               box.getBottom() + line / 2.0f, line);

    g.setColour(active ? colours::accentStrong
                : hot  ? colours::hoverOutline.withAlpha(static_cast<juce::uint8>(191))
                       : colours::outline);
    // Reduced by half the line width so that the whole stroke stays inside the box.
    g.drawRoundedRectangle(box.reduced(line / 2.0f), radius, line);

    const auto numberColour = !enabled                                ? colours::disabled
                              : active                                ? colours::accentDeep
                              : valueProportion(slider) < nearMinimum ? colours::textDim
                                                                      : colours::text;
    drawNumberAndUnit(g, box, parts, numberFont, unitFont, gap, numberColour,
                      enabled ? colours::textDim : colours::disabled);
}

} // namespace vx
