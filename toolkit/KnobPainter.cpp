/*
 * Renders a knob from a KnobPaintState in a fixed back-to-front order. drawKnob derives the unit u
 * and the value, centre and default angles once, then hands them to the private helpers, which
 * keep nothing between calls. The shades, track, value arc and rings go down before the body
 * picture, and the pointer and focus ring go on top of it. Positions are fractions of the travel
 * between startAngle and endAngle, which the clamps here need in ascending order.
 */
#include "toolkit/KnobPainter.h"

#include "toolkit/Hairline.h"
#include "toolkit/KnobBody.h"
#include "toolkit/KnobGeometry.h"
#include "toolkit/Palette.h"

#include <cmath>

namespace vx
{
namespace
{
// Every radius and width below is in units of a 60-pixel dial.
constexpr float unitDivisor = 60.0f;
// With the 2.4-unit track width the band covers radii 24.0 to 26.4, outside the body's 22.5.
constexpr float trackRadius = 25.2f;
// A 1.6-unit stroke here covers 28.4 to 30.0, so it ends exactly at the edge of the 60-unit dial.
constexpr float varyRadius = 29.2f;
// The same ratio as the rim of the body picture, 0.375 of the side: 0.375 * 60 = 22.5. The drop
// shadow is sized from it.
constexpr float bodyRadius = 22.5f;
constexpr float disabledOpacity = 0.45f;
constexpr float minimumReadableSpan = 0.13962634f; // 8 degrees

const juce::Colour secondaryArc{0xFFC6A57A};

void strokeLine(juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float width,
                juce::PathStrokeType::EndCapStyle ends, juce::Colour colour)
{
    juce::Path path;
    path.startNewSubPath(from);
    path.lineTo(to);
    g.setColour(colour);
    g.strokePath(path, juce::PathStrokeType(width, juce::PathStrokeType::curved, ends));
}

void fillDot(juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour colour)
{
    g.setColour(colour);
    g.fillEllipse(juce::Rectangle<float>(diameter, diameter).withCentre(centre));
}

void drawEndTicks(juce::Graphics& g, juce::Point<float> c, float u, float p, const KnobPaintState& s,
                  float defaultAngle)
{
    const auto colour = s.hot ? colours::textDim : colours::disabled.withAlpha(0.7f);
    // An end tick is left out when the default lies within 0.05 radians (about 3 degrees) of it,
    // because the default dot covers the same radii and would collide with the tick.
    for (const float angle : {s.startAngle, s.endAngle})
        if (std::abs(angle - defaultAngle) >= 0.05f)
            strokeLine(g, pointOnCircle(c, 27.0f * u, angle), pointOnCircle(c, 28.0f * u, angle),
                       juce::jmax(u, p), juce::PathStrokeType::butt, colour);
}

void drawDefaultDot(juce::Graphics& g, juce::Point<float> c, float u, const KnobPaintState& s,
                    float defaultAngle)
{
    // Half the diameter is added to the radius, so the dot's inner edge stays on the track's outer
    // edge, 26.4 units, even when the 1.8-pixel minimum applies. At u = 1 the dot covers 26.4 to
    // 28.7.
    const float m = juce::jmax(1.8f, 2.3f * u);
    const auto colour = s.atDefault ? colours::accent.interpolatedWith(colours::text, 0.5f)
                                    : colours::accent.withAlpha(0.45f);
    fillDot(g, pointOnCircle(c, 26.4f * u + m / 2.0f, defaultAngle), m, colour);
}

void drawShades(juce::Graphics& g, juce::Point<float> c, float u)
{
    // A disc slightly wider than the body, darker towards the bottom, on which the drop shadow and
    // rim light are layered.
    const float shadeRadius = 23.4f * u;
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.2f), c.x, c.y - shadeRadius,
                                           juce::Colours::black.withAlpha(0.55f), c.x, c.y + shadeRadius,
                                           false));
    g.fillEllipse(juce::Rectangle<float>(2.0f * shadeRadius, 2.0f * shadeRadius).withCentre(c));

    // The shadow is moved right and down, as if lit from the upper left. Its radius is 1.12 * 22.5
    // = 25.2 units, and it stays dense up to 80 percent of that before fading out, so the visible
    // part beyond the body is mostly the fade.
    const juce::Point<float> dropCentre{c.x + 0.9f * u, c.y + 2.2f * u};
    const float dropRadius = 1.12f * bodyRadius * u;
    juce::ColourGradient drop(juce::Colours::black.withAlpha(0.85f), dropCentre,
                              juce::Colours::black.withAlpha(0.0f), dropCentre.translated(dropRadius, 0.0f),
                              true);
    drop.addColour(0.8, juce::Colours::black.withAlpha(0.6f));
    g.setGradientFill(drop);
    g.fillEllipse(juce::Rectangle<float>(2.0f * dropRadius, 2.0f * dropRadius).withCentre(dropCentre));

    // A faint light from -2.2 to 0.6 radians, which is the left and upper part of the edge,
    // opposite the shadow's offset.
    juce::Path rim;
    rim.addCentredArc(c.x, c.y, shadeRadius, shadeRadius, 0.0f, -2.2f, 0.6f, true);
    g.setColour(juce::Colours::white.withAlpha(0.05f));
    g.strokePath(rim, juce::PathStrokeType(juce::jmax(0.6f, 0.7f * u), juce::PathStrokeType::mitered,
                                           juce::PathStrokeType::butt));
}

void drawTrack(juce::Graphics& g, juce::Point<float> c, float u, const KnobPaintState& s)
{
    // The dark bed is wider than the track drawn over it: 3.48 against 2.4 units leaves 0.54
    // showing on each side. It has to come first, or it would darken the track.
    strokeArc(g, c, trackRadius * u, 3.48f * u, s.startAngle, s.endAngle,
              juce::Colours::black.withAlpha(0.55f));
    strokeArc(g, c, 27.072f * u, juce::jmax(0.6f, 0.6f * u), s.startAngle, s.endAngle,
              juce::Colours::white.withAlpha(0.06f));
    strokeArc(g, c, trackRadius * u, 2.4f * u, s.startAngle, s.endAngle, colours::trackFill);
    // Tints the inner part of the track only: 0.96 wide around 24.48 covers 24.0 to 24.96,
    // starting at the track's inner edge.
    strokeArc(g, c, 24.48f * u, 0.96f * u, s.startAngle, s.endAngle, colours::ink.withAlpha(0.16f));
}

juce::Colour valueArcColour(const KnobPaintState& s, int role)
{
    // The first match wins: bypass overrides a custom arc colour, which overrides the colour
    // chosen by role.
    juce::Colour h = s.bypassed    ? colours::disabled
                     : s.arcColour ? *s.arcColour
                     : role != 0   ? secondaryArc.withAlpha(0.85f)
                                   : colours::arc;
    // Tested before hot because buildKnobState also sets hot on an active knob; the other order
    // would never reach the stronger brightening.
    if (s.active)
        return h.brighter(0.15f);
    if (s.hot)
        return h.brighter(0.08f);
    return h;
}

void drawValueArc(juce::Graphics& g, juce::Point<float> c, float u, const KnobPaintState& s, int role,
                  float centreAngle, float valueAngle)
{
    // Within 0.2 percent of the travel from the centre, the arc, its glow and its end dot are all
    // left out.
    if (std::abs(s.position - s.centrePosition) <= 0.002f)
        return;

    const float radius = trackRadius * u;
    const float width = 2.4f * u;
    const auto h = valueArcColour(s, role);

    if (!s.bypassed)
    {
        // Five translucent strokes, 1.2 to 2.2 times the track width, overlap into a soft glow.
        // Where all five overlap, an alpha of 0.06 builds up to 1 - 0.94^5, about 0.27, while the
        // outer edge gets a single layer.
        const float glowAlpha = role == 0 ? 0.06f : 0.03f;
        for (int i = 0; i < 5; ++i)
            strokeArcBetween(g, c, radius, width, 1.2f + 0.25f * static_cast<float>(i), centreAngle,
                             valueAngle, h.withAlpha(glowAlpha));
    }
    strokeArcBetween(g, c, radius, width, 0.85f, centreAngle, valueAngle, h);
    // Lightens the 35 percent of the arc nearest the value. From a centre of 0 to a value of 2.0
    // radians that is 1.3 to 2.0; a value of -2.0 gives -1.3 to -2.0, so both directions work.
    strokeArcBetween(g, c, radius, width, 0.85f, valueAngle - 0.35f * (valueAngle - centreAngle), valueAngle,
                     h.interpolatedWith(colours::text, 0.25f).withAlpha(0.6f));
    fillDot(g, pointOnCircle(c, radius, valueAngle), 2.4f * u, h.interpolatedWith(colours::text, 0.6f));
}

void drawVaryRange(juce::Graphics& g, juce::Point<float> c, float u, const KnobPaintState& s)
{
    if (s.varyRange <= 0.0005f)
        return;

    const float radius = varyRadius * u;
    const float w = juce::jmax(1.2f, 1.6f * u);
    const float span = s.endAngle - s.startAngle;
    // Clamping cuts the range at the ends of the travel: position 0.1 with a range of 0.3 shows 0
    // to 0.4.
    const auto angleAt = [&](float proportion)
    { return s.startAngle + juce::jlimit(0.0f, 1.0f, proportion) * span; };

    strokeArc(g, c, radius, w, s.startAngle, s.endAngle, juce::Colours::white.withAlpha(0.07f));
    const float lo = angleAt(s.position - s.varyRange);
    const float hi = angleAt(s.position + s.varyRange);
    strokeArcBetween(g, c, radius, w, 2.2f, lo, hi, colours::vary.withAlpha(0.18f));
    strokeArcBetween(g, c, radius, w, 1.0f, lo, hi, colours::vary.withAlpha(s.enabled ? 1.0f : 0.5f));
    // varyLive is a multiple of the range, so -1 and 1 put the dot on the ends of the unclamped
    // range.
    fillDot(g, pointOnCircle(c, radius, angleAt(s.position + s.varyLive * s.varyRange)), 3.0f * u,
            colours::vary.brighter(0.6f));
}

void drawModulation(juce::Graphics& g, juce::Point<float> c, float u, float side, const KnobPaintState& s,
                    float valueAngle)
{
    if (!s.modulation)
        return;

    const auto& m = *s.modulation;
    const float span = s.endAngle - s.startAngle;
    float from = valueAngle;
    // Depth is a signed fraction of the travel, so the arc may run either way from the value; it
    // stops at the end of the travel.
    float to = juce::jlimit(s.startAngle, s.endAngle, valueAngle + m.depth * span);
    float width = 1.6f * u;
    float radius = varyRadius * u;

    if (m.readable)
    {
        width = juce::jmax(2.0f, 2.6f * u);
        // Pulls the thicker arc inwards until its outer edge fits the square: at u = 1 the width
        // is 2.6 and the radius 30 - 1.3 = 28.7.
        radius = juce::jmin(side / 2.0f - width / 2.0f, 29.0f * u);
        // Limited to the whole travel, so that the widened arc below can always fit between the
        // end angles.
        const float minimumSpan = juce::jmin(minimumReadableSpan, span);
        const float length = std::abs(to - from);
        // A practically zero depth is not widened, otherwise no modulation would look like some.
        if (length > 1.0e-5f && length < minimumSpan)
        {
            const float middle = (from + to) / 2.0f;
            // Widens around the arc's middle, then slides it back inside the travel. With an end
            // angle of 2.4, an arc from 2.38 to 2.40 would start at 2.32 and overshoot, so it
            // becomes about 2.26 to 2.40.
            from =
                juce::jmax(s.startAngle, juce::jmin(middle - minimumSpan / 2.0f, s.endAngle - minimumSpan));
            to = from + minimumSpan;
        }
    }

    strokeArcBetween(g, c, radius, width, 1.0f, from, to, m.colour);
    // Uses the true value angle, not the widened arc, so the dot's position stays exact.
    const float dotAngle = juce::jlimit(s.startAngle, s.endAngle, valueAngle + m.value * m.depth * span);
    fillDot(g, pointOnCircle(c, radius, dotAngle), 2.4f * u, colours::text);
}

void drawPointer(juce::Graphics& g, juce::Point<float> c, float u, const KnobPaintState& s, float valueAngle)
{
    const auto inner = pointOnCircle(c, 8.0f * u, valueAngle);
    const auto outer = pointOnCircle(c, 17.6f * u, valueAngle);
    // The shadow's offset is straight down in screen space whatever the pointer's angle, which
    // keeps the light fixed while the knob turns.
    const juce::Point<float> drop{0.0f, 0.7f * u};
    strokeLine(g, inner + drop, outer + drop, juce::jmax(1.6f, 3.0f * u), juce::PathStrokeType::rounded,
               juce::Colours::black.withAlpha(0.7f));
    strokeLine(g, inner, outer, juce::jmax(1.2f, 2.0f * u), juce::PathStrokeType::rounded,
               s.enabled ? colours::pointer : colours::disabled);
}

void drawFocusRing(juce::Graphics& g, juce::Point<float> c, float u, float p)
{
    const float width = juce::jmax(u, p);
    // Comes to 30u minus half the width, so the ring's outer edge lies on the edge of the square
    // at any stroke width.
    const float radius = 29.5f * u - width / 2.0f + u / 2.0f;
    g.setColour(colours::accentStrong.withAlpha(0.85f));
    g.drawEllipse(juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(c), width);
}
} // namespace

juce::Point<float> pointOnCircle(juce::Point<float> centre, float radius, float angle)
{
    // Sine drives x and cosine drives y, with y subtracted because screen y grows downwards: angle
    // 0 is the top, pi/2 the right. addCentredArc measures angles the same way, so dots land on
    // the arcs.
    return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}

void strokeArc(juce::Graphics& g, juce::Point<float> centre, float radius, float thickness, float fromAngle,
               float toAngle, juce::Colour colour)
{
    juce::Path path;
    path.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
    g.setColour(colour);
    g.strokePath(path,
                 juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

void strokeArcBetween(juce::Graphics& g, juce::Point<float> centre, float radius, float thickness,
                      float scale, float angleA, float angleB, juce::Colour colour)
{
    if (std::abs(angleB - angleA) < 0.001f)
        return;
    strokeArc(g, centre, radius, thickness * scale, juce::jmin(angleA, angleB), juce::jmax(angleA, angleB),
              colour);
}

void drawKnob(juce::Graphics& g, juce::Rectangle<float> bounds, const KnobPaintState& state, int role)
{
    const float side = juce::jmin(bounds.getWidth(), bounds.getHeight());
    const float u = side / unitDivisor;
    // Sides of 3 pixels or less, including empty bounds, draw nothing.
    if (u <= 0.05f)
        return;

    const auto c = bounds.getCentre();
    const float span = state.endAngle - state.startAngle;
    const float valueAngle = state.startAngle + state.position * span;
    const float centreAngle = state.startAngle + state.centrePosition * span;
    const float defaultAngle = state.startAngle + state.defaultPosition * span;
    // dialSize is the dial at editor scale 1, so the quotient is the current scale: a side of 90
    // on a dial of 60 gives 1.5.
    const float p = hairline(g, side / knobGeometry(role).dialSize);

    juce::Graphics::ScopedSaveState saved(g);
    // Everything up to the matching endTransparencyLayer is composed first and faded as one
    // picture; fading each layer separately would let the arcs and shades show through the body.
    if (!state.enabled)
        g.beginTransparencyLayer(disabledOpacity);

    drawEndTicks(g, c, u, p, state, defaultAngle);
    drawDefaultDot(g, c, u, state, defaultAngle);
    drawShades(g, c, u);
    drawTrack(g, c, u, state);
    drawValueArc(g, c, u, state, role, centreAngle, valueAngle);
    drawVaryRange(g, c, u, state);
    drawModulation(g, c, u, side, state, valueAngle);
    drawKnobBody(g, c, u, state.hot && state.enabled);
    drawPointer(g, c, u, state, valueAngle);
    if (state.focused)
        drawFocusRing(g, c, u, p);

    if (!state.enabled)
        g.endTransparencyLayer();
}

} // namespace vx
