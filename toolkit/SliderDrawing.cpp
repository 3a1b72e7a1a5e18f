// Linear and bar sliders, and the hand-over of rotary sliders to the knob painter.

#include "toolkit/ComponentTags.h"
#include "toolkit/KnobPainter.h"
#include "toolkit/KnobState.h"
#include "toolkit/LookAndFeel.h"
#include "toolkit/Palette.h"
#include "toolkit/PropertyKeys.h"

namespace vx
{
namespace
{
constexpr float barRadius = 4.0f;
// Drawing the track also relies on half this width, written as 2.0f, for centring and for the
// corner radius. Change them together or the track moves off the thumb's centre line.
constexpr float trackWidth = 4.0f;
constexpr float thumbLength = 9.0f;
constexpr float thumbMaxBreadth = 16.0f;
constexpr float smallestKnob = 8.0f; // generic rotaries below this size draw nothing

// Only a track colour set on the slider itself counts as specified; the look-and-feel's entry for
// the same ID does not, so the caller's fallback applies. A disabled slider gets half the alpha,
// so a fallback with alpha 140 ends up near 70.
juce::Colour fillColour(const juce::Slider& slider, juce::Colour fallback)
{
    const auto colour = slider.isColourSpecified(juce::Slider::trackColourId)
                            ? slider.findColour(juce::Slider::trackColourId)
                            : fallback;
    return colour.withMultipliedAlpha(slider.isEnabled() ? 1.0f : 0.5f);
}

// Paints the empty bar, the filled part and the outline, in that order. The position is a pixel
// coordinate in the same space as r, not a fraction.
void drawBar(juce::Graphics& g, juce::Rectangle<float> r, float position, bool vertical, juce::Slider& slider)
{
    const bool dark = isOnDark(slider);
    g.setColour(dark ? colours::controlOnDark : colours::well);
    g.fillRoundedRectangle(r, barRadius);

    // A vertical bar fills upwards, but y grows downwards, so the filled part runs from position
    // to the bottom: with a bottom of 110 and a position of 80 it is 30 high. A horizontal bar
    // from x 4 with position 54 fills 50.
    const auto value =
        vertical ? juce::Rectangle<float>(r.getX(), position, r.getWidth(), r.getBottom() - position)
                 : juce::Rectangle<float>(juce::jmin(position, r.getX()), r.getY(), position - r.getX(),
                                          r.getHeight());
    {
        // The whole rounded bar is filled through a clip, so the fill follows the rounded corners
        // and ends in a straight edge at the value. The saved state removes the clip before the
        // outline is drawn; otherwise the outline would be cut off there too.
        juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(value.toNearestInt());
        g.setColour(fillColour(slider, colours::accentStrong.withAlpha(static_cast<juce::uint8>(140))));
        g.fillRoundedRectangle(r, barRadius);
    }

    g.setColour(dark ? juce::Colours::black.withAlpha(static_cast<juce::uint8>(76)) : colours::outline);
    // Pulled in by half the line width so that the one-pixel stroke stays inside the bounds.
    g.drawRoundedRectangle(r.reduced(0.5f), barRadius, 1.0f);
}

void drawTrackAndThumb(juce::Graphics& g, juce::Rectangle<float> r, float position, bool horizontal,
                       juce::Slider& slider)
{
    const auto track =
        horizontal ? juce::Rectangle<float>(r.getX(), r.getCentreY() - 2.0f, r.getWidth(), trackWidth)
                   : juce::Rectangle<float>(r.getCentreX() - 2.0f, r.getY(), trackWidth, r.getHeight());
    g.setColour(colours::track);
    g.fillRoundedRectangle(track, 2.0f);
    g.setColour(colours::ink.withAlpha(static_cast<juce::uint8>(64)));
    g.drawRoundedRectangle(track, 2.0f, 0.75f);

    // Zero is first limited to the slider's range, so a range of 20 to 200 starts its fill at the
    // minimum. The conversion respects the slider's skew; a linear range of -60 to 12 puts zero at
    // 60 / 72, about 0.83.
    const auto zero = static_cast<float>(
        slider.valueToProportionOfLength(juce::jlimit(slider.getMinimum(), slider.getMaximum(), 0.0)));
    // Bipolar sliders fill from zero, others from the left or bottom end. Vertical positions are
    // measured up from the bottom edge.
    const float origin = isBipolar(slider) ? (horizontal ? r.getX() + r.getWidth() * zero
                                                         : r.getBottom() - r.getHeight() * zero)
                                           : (horizontal ? r.getX() : r.getBottom());
    // The value may lie on either side of the origin. With origin 50 and position 30 the fill runs
    // from 30 to 50 instead of getting a negative width.
    const float lo = juce::jmin(origin, position);
    const float hi = juce::jmax(origin, position);
    const auto fill = horizontal ? juce::Rectangle<float>(lo, track.getY(), hi - lo, trackWidth)
                                 : juce::Rectangle<float>(track.getX(), lo, trackWidth, hi - lo);
    g.setColour(fillColour(slider, colours::accentStrong));
    g.fillRoundedRectangle(fill, 2.0f);

    // Centred on the position along the travel. Across it the thumb takes the slider's full
    // breadth up to 16, so a height of 24 gives 16 and a height of 12 gives 12.
    const auto thumb =
        horizontal
            ? juce::Rectangle<float>(position - thumbLength / 2.0f,
                                     r.getCentreY() - juce::jmin(r.getHeight(), thumbMaxBreadth) / 2.0f,
                                     thumbLength, juce::jmin(r.getHeight(), thumbMaxBreadth))
            : juce::Rectangle<float>(r.getCentreX() - juce::jmin(r.getWidth(), thumbMaxBreadth) / 2.0f,
                                     position - thumbLength / 2.0f, juce::jmin(r.getWidth(), thumbMaxBreadth),
                                     thumbLength);
    // The shadow is the same shape one pixel lower and has to be painted before the thumb that
    // covers most of it.
    g.setColour(colours::shadow.withAlpha(static_cast<juce::uint8>(180)));
    g.fillRoundedRectangle(thumb.translated(0.0f, 1.0f), 3.0f);
    g.setGradientFill(juce::ColourGradient::vertical(colours::capFaceLight, colours::capFaceDark, thumb));
    g.fillRoundedRectangle(thumb, 3.0f);
    g.setColour(slider.isMouseOverOrDragging() ? colours::hoverOutline : colours::thumbOutline);
    g.drawRoundedRectangle(thumb.reduced(0.5f), 3.0f, 1.0f);

    // The argument true also counts focus in a child, such as the slider's text box. The ring lies
    // 1.5 pixels outside the thumb.
    if (slider.hasKeyboardFocus(true))
    {
        g.setColour(colours::accentStrong);
        g.drawRoundedRectangle(thumb.expanded(1.5f), 3.5f, 1.0f);
    }
}
} // namespace

void LookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float position,
                                   float minPosition, float maxPosition, juce::Slider::SliderStyle style,
                                   juce::Slider& slider)
{
    using Style = juce::Slider::SliderStyle;
    // The drawing below knows a single thumb, so sliders with two or three values go to the base
    // class, the only user of minPosition and maxPosition.
    if (slider.isTwoValue() || slider.isThreeValue())
    {
        juce::LookAndFeel_V4::drawLinearSlider(g, x, y, width, height, position, minPosition, maxPosition,
                                               style, slider);
        return;
    }

    const juce::Rectangle<float> r{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                   static_cast<float>(height)};
    if (style == Style::LinearBar || style == Style::LinearBarVertical)
    {
        drawBar(g, r, position, style == Style::LinearBarVertical, slider);
        return;
    }

    const bool horizontal = style == Style::LinearHorizontal || style == Style::LinearBar ||
                            style == Style::TwoValueHorizontal || style == Style::ThreeValueHorizontal;
    drawTrackAndThumb(g, r, position, horizontal, slider);
}

void LookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float position,
                                   float startAngle, float endAngle, juce::Slider& slider)
{
    const juce::Rectangle<float> area{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                      static_cast<float>(height)};
    // A slider without the property reads as -1 and is drawn as a plain rotary below.
    const int role = static_cast<int>(slider.getProperties().getWithDefault(keys::vxKnobRole, -1));
    // Knobs with a role get the whole area, even when it is not square, and have no minimum size
    // here.
    if (role >= 0 && role <= 2)
    {
        drawKnob(g, area, buildKnobState(slider, position, startAngle, endAngle), role);
        return;
    }

    // Plain rotaries use the largest centred square, drawn with role 0: an area of 60 by 40 gives
    // a 40 by 40 knob with 10 left free on each side.
    const float side = juce::jmin(area.getWidth(), area.getHeight());
    if (side >= smallestKnob)
        drawKnob(g, area.withSizeKeepingCentre(side, side),
                 buildKnobState(slider, position, startAngle, endAngle), 0);
}

} // namespace vx
