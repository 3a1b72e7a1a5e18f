// Text buttons (standalone pills, segments of choice buttons, buttons on dark bars) and toggles.

#include "toolkit/ComponentTags.h"
#include "toolkit/Fonts.h"
#include "toolkit/LabelCase.h"
#include "toolkit/LookAndFeel.h"
#include "toolkit/Palette.h"
#include "toolkit/PropertyKeys.h"

#include <cmath>

namespace vx
{
namespace
{
// Opacity of disabled buttons and toggles, multiplied into their colours. The disabled face of a
// toggled button on a light background uses fixed colours instead.
constexpr float disabledFactor = 0.45f;

// True means rounded, false means square.
struct Corners
{
    bool topLeft, topRight, bottomLeft, bottomRight;
};

// Radius and corners without a rectangle, so that the fill, outline, shadow and clip of one button
// can use different rectangles and still keep the same rounding.
struct ButtonShape
{
    float radius;
    Corners corners;

    juce::Path of(juce::Rectangle<float> r) const
    {
        juce::Path path;
        path.addRoundedRectangle(r.getX(), r.getY(), r.getWidth(), r.getHeight(), radius, radius,
                                 corners.topLeft, corners.topRight, corners.bottomLeft, corners.bottomRight);
        return path;
    }
};

bool isConnected(const juce::Button& b)
{
    return b.isConnectedOnLeft() || b.isConnectedOnRight() || b.isConnectedOnTop() || b.isConnectedOnBottom();
}

// A rectangle whose width and height never go below zero.
juce::Rectangle<float> box(float x, float y, float w, float h)
{
    return {x, y, juce::jmax(0.0f, w), juce::jmax(0.0f, h)};
}

// Scales the alpha the colour already has, so a translucent colour stays proportionally
// translucent.
juce::Colour times(juce::Colour c, float g)
{
    return c.withMultipliedAlpha(g);
}

void fillShape(juce::Graphics& g, const ButtonShape& shape, juce::Rectangle<float> r)
{
    g.fillPath(shape.of(r));
}

void strokeShape(juce::Graphics& g, const ButtonShape& shape, juce::Rectangle<float> r, float width)
{
    g.strokePath(shape.of(r), juce::PathStrokeType(width));
}

// The two y values are positions in the component, not offsets within the shape filled next;
// beyond them the end colours simply continue.
void fillVertical(juce::Graphics& g, juce::Colour top, float y1, juce::Colour bottom, float y2)
{
    g.setGradientFill(juce::ColourGradient::vertical(top, y1, bottom, y2));
}

// Geometry worked out once in drawButtonBackground and shared by the face painters. w and h are
// the full size, m is the height of the face and g the opacity factor. body is the filled area;
// inner is half a pixel smaller on each side, for one-pixel outlines.
struct ButtonFrame
{
    float w, h, m, g;
    bool connected;
    ButtonShape shape;
    juce::Rectangle<float> body, inner;
};

// The warm face of pressed and toggled buttons.
void drawWarmFace(juce::Graphics& g, const ButtonFrame& f, juce::Colour top, juce::Colour bottom,
                  bool toggled)
{
    // The same shape one pixel lower, painted before the face, leaves a faint light lip along the
    // bottom edge. Connected segments have no spare row for it.
    if (!f.connected)
    {
        g.setColour(juce::Colours::white.withAlpha(0.07f * f.g));
        fillShape(g, f.shape, box(0.5f, 1.5f, f.w - 1.0f, f.m));
    }

    fillVertical(g, times(top, f.g), 0.5f, times(bottom, f.g), f.m + 0.5f);
    fillShape(g, f.shape, f.body);

    {
        // The shading below is drawn as plain rectangles, so the clip cuts them to the rounded
        // face. The block ends the saved state before the outline is stroked, which would
        // otherwise lose its outer part.
        juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(f.shape.of(f.body));
        if (toggled)
        {
            // A toggled face catches light: a sheen that fades out at half height and a one-pixel
            // bright line at the top.
            fillVertical(g, juce::Colours::white.withAlpha(0.22f * f.g), 0.5f,
                         juce::Colours::white.withAlpha(0.0f), 0.5f + f.m / 2.0f);
            g.fillRect(box(0.5f, 0.5f, f.w - 1.0f, f.m / 2.0f));
            g.setColour(juce::Colour(0xFFF3C08E).withAlpha(0.8f * f.g));
            g.fillRect(box(0.5f, 0.5f, f.w - 1.0f, 1.0f));
        }
        else
        {
            // A face that is merely held down gets a shadow under its top edge instead, four
            // pixels deep, so that it looks sunk.
            fillVertical(g, juce::Colours::black.withAlpha(0.22f * f.g), 0.5f,
                         juce::Colours::black.withAlpha(0.0f), 4.5f);
            g.fillRect(box(0.5f, 0.5f, f.w - 1.0f, 4.0f));
        }
    }

    const auto outline = toggled ? colours::accentDeep.darker(0.25f) : colours::hoverOutline;
    g.setColour(outline.withMultipliedAlpha(0.8f * f.g));
    strokeShape(g, f.shape, f.inner, 1.0f);
}

// Painted from back to front: two offset shadows, the face that covers all but their edges, the
// outline and the sheen. Changing the order would put the shadows over the face.
void drawRaised(juce::Graphics& g, const ButtonFrame& f, bool hot, bool lit)
{
    g.setColour(juce::Colours::black.withAlpha(0.22f * f.g));
    fillShape(g, f.shape, box(1.1f, 2.3f, f.w - 1.0f, f.m));
    g.setColour(juce::Colours::black.withAlpha(0.38f * f.g));
    fillShape(g, f.shape, box(0.8f, 1.4f, f.w - 1.0f, f.m));

    auto top = colours::buttonTop;
    auto bottom = colours::buttonBottom;
    if (lit)
    {
        top = top.interpolatedWith(colours::accent, 0.3f);
        bottom = bottom.interpolatedWith(colours::accentStrong, 0.3f);
    }
    // Applied after the lit tint, so a lit button under the mouse shows both effects.
    if (hot)
    {
        top = top.brighter(0.03f);
        bottom = bottom.brighter(0.03f);
    }
    fillVertical(g, times(top, f.g), 0.5f, times(bottom, f.g), f.m + 0.5f);
    fillShape(g, f.shape, f.body);

    g.setColour(times(hot ? colours::hoverOutline.withAlpha(0.7f) : colours::buttonOutline, f.g));
    strokeShape(g, f.shape, f.inner, 1.0f);

    juce::Graphics::ScopedSaveState saved(g);
    // The clip starts inside the outline so that the sheen does not lighten it. It lasts until the
    // method returns, so anything drawn later would be clipped as well.
    g.reduceClipRegion(f.shape.of(box(1.5f, 1.5f, f.w - 3.0f, f.m - 2.0f)));
    fillVertical(g, juce::Colours::white.withAlpha(0.1f * f.g), 0.5f, juce::Colours::white.withAlpha(0.0f),
                 0.45f * f.m + 0.5f);
    g.fillRect(f.body);
}

// Segments fill the full height h rather than m and cast no shadow, since they are drawn as parts
// of a recessed strip.
void drawSegment(juce::Graphics& g, const ButtonFrame& f, bool hot, bool lit)
{
    auto face = colours::well;
    if (lit)
        face = face.interpolatedWith(colours::accentStrong, 0.25f);
    if (hot)
        face = face.brighter(0.04f);
    g.setColour(times(face, f.g));
    fillShape(g, f.shape, box(0.0f, 0.0f, f.w, f.h));

    g.setColour(times(colours::outline, f.g));
    strokeShape(g, f.shape, box(0.5f, 0.5f, f.w - 1.0f, f.h - 1.0f), 1.0f);

    juce::Graphics::ScopedSaveState saved(g);
    g.reduceClipRegion(f.shape.of(box(1.0f, 1.0f, f.w - 2.0f, f.h - 2.0f)));
    // The inner shadow covers 30 percent of the height but at most 5 px: 3.6 px on a segment 12 px
    // high, 5 px on one 24 px high.
    fillVertical(g, juce::Colours::black.withAlpha(0.34f * f.g), 0.0f, juce::Colours::black.withAlpha(0.0f),
                 juce::jmin(0.3f * f.h, 5.0f));
    g.fillRect(box(0.0f, 0.0f, f.w, f.h));
}

// Own colours set on the button win over the styles below; nullopt when the button has none that apply.
std::optional<juce::Colour> ownFace(const juce::Button& b, bool toggled, bool lit)
{
    // A lit button that is not toggled shows its on colour at alpha 115 of 255, about 45 percent,
    // which keeps it distinct from a toggled one. This comes before the plain face colour, so it
    // wins when both are set.
    if (b.isColourSpecified(juce::TextButton::buttonOnColourId) && (toggled || lit))
    {
        const auto on = b.findColour(juce::TextButton::buttonOnColourId);
        return toggled ? on : on.withAlpha(static_cast<juce::uint8>(115));
    }
    // The plain face colour covers only the untoggled state. A toggled button with no on colour of
    // its own falls through to the standard styles.
    if (b.isColourSpecified(juce::TextButton::buttonColourId) && !toggled)
    {
        const auto face = b.findColour(juce::TextButton::buttonColourId);
        return lit ? face.interpolatedWith(colours::accentStrong, 0.25f) : face;
    }
    return std::nullopt;
}

bool isLit(const juce::Component& c)
{
    return static_cast<bool>(c.getProperties().getWithDefault(keys::lit, false));
}

// Perceived brightness of a colour, 0..1.
float brightness(juce::Colour c)
{
    const float r = c.getFloatRed();
    const float gr = c.getFloatGreen();
    const float b = c.getFloatBlue();
    // The weights add up to 1, so white gives 1 and black 0. Pure green gives about 0.83 and pure
    // blue about 0.26, so the caller's limit of 0.55 puts dark text on green and light text on
    // blue.
    return std::sqrt(0.241f * r * r + 0.691f * gr * gr + 0.068f * b * b);
}

juce::Colour buttonTextColour(const juce::TextButton& b)
{
    const bool toggled = b.getToggleState();
    const bool dark = isOnDark(b);
    const bool enabled = b.isEnabled();

    juce::Colour colour;
    // The first match wins: an explicit text colour for the current state, then a contrast colour
    // chosen from the button's own on colour, then the defaults for dark bars, toggled and plain
    // buttons.
    if (toggled && b.isColourSpecified(juce::TextButton::textColourOnId))
        colour = b.findColour(juce::TextButton::textColourOnId);
    else if (!toggled && b.isColourSpecified(juce::TextButton::textColourOffId))
        colour = b.findColour(juce::TextButton::textColourOffId);
    else if ((toggled || isLit(b)) && b.isColourSpecified(juce::TextButton::buttonOnColourId))
        colour = brightness(b.findColour(juce::TextButton::buttonOnColourId)) > 0.55f
                     ? juce::Colour(0xFF111215)
                     : colours::textOnDark;
    else if (dark)
        colour = colours::textOnDark;
    else if (toggled)
        colour = juce::Colour(0xFF1C130C);
    else
        colour = colours::text;

    // Exactly one of the two dimming rules applies to a disabled button. Toggled on a light
    // background, the text colour is replaced outright, even one set on the button; in the other
    // cases it is kept at half its alpha.
    const bool toggledOnLight = toggled && !dark;
    if (toggledOnLight && !enabled)
        colour = colours::textDim;
    if (!enabled && !toggledOnLight)
        colour = colour.withMultipliedAlpha(0.5f);
    return colour;
}

void drawChevron(juce::Graphics& g, float w, float h, bool down, bool right, juce::Colour colour)
{
    // k is half the chevron's height. For a 30 x 25 button it is 4, so the arms span 8 px
    // vertically and 4 px horizontally, and the stroke takes its minimum of 1.4 because 0.32 * 4
    // is only 1.28.
    const float k = 0.16f * juce::jmin(w, h);
    const float cx = w / 2.0f;
    const float cy = h / 2.0f + (down ? 1.0f : 0.0f);
    // The sign mirrors the x offsets, so one path serves both directions.
    const float o = right ? 1.0f : -1.0f;
    juce::Path path;
    path.startNewSubPath(cx - 0.5f * k * o, cy - k);
    path.lineTo(cx + 0.5f * k * o, cy);
    path.lineTo(cx - 0.5f * k * o, cy + k);
    g.setColour(colour);
    g.strokePath(path, juce::PathStrokeType(juce::jmax(1.4f, 0.32f * k), juce::PathStrokeType::curved,
                                            juce::PathStrokeType::rounded));
}
} // namespace

void LookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&, bool hot,
                                       bool down)
{
    const float w = static_cast<float>(button.getWidth());
    const float h = static_cast<float>(button.getHeight());
    const bool connected = isConnected(button);
    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop();
    const bool bottom = button.isConnectedOnBottom();

    ButtonFrame f;
    f.w = w;
    f.h = h;
    f.connected = connected;
    f.g = button.isEnabled() ? 1.0f : disabledFactor;
    // A standalone button keeps one more row free at the bottom, where its shadow or lip shows. At
    // 24 px high the face is 22 px with a radius of 12, which makes a pill; a connected one has 23
    // px and a radius of 6.
    f.m = connected ? h - 1.0f : h - 2.0f;
    // A corner is rounded only when neither of the two sides that meet there joins a neighbour. A
    // button connected only on its right keeps its left corners round and its right ones square.
    f.shape = {connected ? juce::jmin(0.3f * h, 6.0f) : 0.5f * h,
               {!left && !top, !right && !top, !left && !bottom, !right && !bottom}};
    f.body = box(0.5f, 0.5f, w - 1.0f, f.m);
    f.inner = box(1.0f, 1.0f, w - 2.0f, f.m - 1.0f);

    const bool toggled = button.getToggleState();
    const bool lit = isLit(button);

    // Dark bars come first and return early: the button's own face colours, the lit state and the
    // focus ring below play no part there.
    if (isOnDark(button))
    {
        auto face = toggled ? colours::accentStrong : colours::controlOnDark;
        // Pressed takes precedence over hover, as the mouse is normally over a button while it is
        // held.
        face = down ? face.darker(0.15f) : hot ? face.brighter(0.12f) : face;
        g.setColour(times(face, f.g));
        fillShape(g, f.shape, f.body);
        g.setColour(juce::Colours::white.withAlpha(0.08f * f.g));
        strokeShape(g, f.shape, f.inner, 1.0f);
        return;
    }

    // The order of this chain matters, as each test relies on the ones before it having failed.
    // Own colours come first. A connected button that is not toggled is drawn as a segment even
    // while pressed, so the pressed warm face is left to standalone buttons.
    if (const auto own = ownFace(button, toggled, lit))
    {
        const auto face = down ? own->darker(0.12f) : hot ? own->brighter(0.08f) : *own;
        g.setColour(times(face, f.g));
        fillShape(g, f.shape, f.body);
        g.setColour(colours::shadow.withAlpha(0.576f * f.g));
        strokeShape(g, f.shape, f.inner, 1.0f);
    }
    else if (!toggled && !connected && !down)
        drawRaised(g, f, hot, lit);
    else if (!toggled && connected)
        drawSegment(g, f, hot, lit);
    else if (!toggled)
        drawWarmFace(g, f, colours::buttonPressedTop, colours::buttonPressedBottom, false);
    else if (!button.isEnabled())
    {
        // The face is made opaque and the opacity factor is not used, so a disabled button that is
        // on remains recognisable by its tint and accent outline.
        const auto r = connected ? box(0.0f, 0.0f, w, h) : f.body;
        g.setColour(colours::well.interpolatedWith(colours::accentStrong, 0.1f).withAlpha(1.0f));
        fillShape(g, f.shape, r);
        g.setColour(colours::accentStrong.withAlpha(static_cast<juce::uint8>(115)));
        strokeShape(g, f.shape, r.reduced(0.75f), 1.0f);
    }
    else
        drawWarmFace(g, f, juce::Colour(hot ? 0xFFEFC497 : 0xFFE5B484), juce::Colour(0xFF96552D), true);

    // Drawn last so that no face covers the ring. It follows the full height, not the shorter
    // face.
    if (button.hasKeyboardFocus(false))
    {
        g.setColour(colours::accentStrong);
        strokeShape(g, f.shape, box(0.5f, 0.5f, w - 1.0f, h - 1.0f), 1.2f);
    }
}

void LookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    const int w = button.getWidth();
    const int h = button.getHeight();
    const auto colour = buttonTextColour(button);
    const auto text = button.getButtonText();

    // These two texts stand for arrows. They are drawn as paths and return before any font or
    // label casing is applied.
    if (text == "<" || text == ">")
    {
        drawChevron(g, static_cast<float>(w), static_cast<float>(h), down, text == ">", colour);
        return;
    }

    const bool compact =
        static_cast<bool>(button.getProperties().getWithDefault(keys::vxCompactChoice, false));
    // At 24 px high a compact button insets its text by 2 px and a regular one by 8. The inset is
    // taken off both sides, so the width below is clamped at zero for very narrow buttons.
    const int inset =
        compact ? juce::jmax(1, juce::roundToInt(static_cast<float>(h) / 12.0f)) : juce::jmin(h / 2, 8);
    const int textHeight = (isConnected(button) || isOnDark(button)) ? h - 2 : h - 3;

    g.setFont(getTextButtonFont(button, h));
    g.setColour(colour);
    // A press moves the text down by one pixel. Regular labels may be squeezed to 80 percent of
    // their width to fit; compact ones keep their full width.
    g.drawFittedText(labelCase(text), inset, down ? 2 : 1, juce::jmax(0, w - 2 * inset),
                     juce::jmax(0, textHeight), juce::Justification::centred, 1, compact ? 1.0f : 0.8f);
}

void LookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& toggle, bool hot, bool)
{
    const float w = static_cast<float>(toggle.getWidth());
    const float h = static_cast<float>(toggle.getHeight());
    const float a = toggle.isEnabled() ? 1.0f : disabledFactor;
    const bool on = toggle.getToggleState();
    const bool hasText = toggle.getButtonText().isNotEmpty();

    // f is the track's height, 62 percent of the toggle's but kept between 8 and 14. A toggle 20
    // px high gets 12.4 and a track 1.8 times as long, about 22.3, shortened if the component is
    // too narrow.
    float f = juce::jmin(0.62f * h, 14.0f);
    if (f < 8.0f)
        f = 8.0f;
    const float t = juce::jmax(0.0f, juce::jmin(w - 2.0f, 1.8f * f));
    const float q = f / 2.0f;
    // Without text the track is centred; with text it sits at the left edge, 2 px in, which leaves
    // room for the focus ring drawn 2 px outside it.
    const float x = hasText ? 2.0f : w / 2.0f - t / 2.0f;
    const float y = h / 2.0f - f / 2.0f;

    const auto trackColour = on ? (toggle.isColourSpecified(juce::ToggleButton::tickColourId)
                                       ? toggle.findColour(juce::ToggleButton::tickColourId)
                                       : colours::accentStrong)
                                : colours::track;
    g.setColour(times(trackColour, a));
    g.fillRoundedRectangle(x, y, t, f, q);

    const auto border = on ? trackColour.darker(0.35f) : hot ? colours::hoverOutline : colours::switchOutline;
    g.setColour(times(border, a));
    g.drawRoundedRectangle(x + 0.5f, y + 0.5f, juce::jmax(0.0f, t - 1.0f), juce::jmax(0.0f, f - 1.0f), q,
                           1.0f);

    // The thumb is 3 px smaller than the track and centred half a track height from either end,
    // which leaves an even margin of 1.5 px around its rounded end.
    const float d = f - 3.0f;
    const auto thumb = juce::Rectangle<float>(d, d).withCentre({on ? x + t - q : x + q, y + q});
    g.setColour(colours::shadow.withAlpha(0.8f * a));
    g.fillEllipse(thumb.translated(0.0f, 0.8f));
    g.setGradientFill(juce::ColourGradient::vertical(times(colours::capFaceLight, a), thumb.getY(),
                                                     times(colours::capFaceDark, a), thumb.getBottom()));
    g.fillEllipse(thumb);

    if (toggle.hasKeyboardFocus(false))
    {
        g.setColour(colours::accentStrong);
        g.drawRoundedRectangle(x - 2.0f, y - 2.0f, t + 4.0f, f + 4.0f, q + 2.0f, 1.0f);
    }

    if (!hasText)
        return;
    g.setColour(times(toggle.findColour(juce::ToggleButton::textColourId), a));
    // Grows with the height, but by the smaller of two rules: 9.9 px at a height of 16, 12.5 at 22
    // and 25 at 44, within limits of 9 and 30.
    g.setFont(uiFont(juce::jlimit(9.0f, 30.0f, juce::jmin(0.62f * h, 12.5f * juce::jmax(h / 22.0f, 1.0f)))));
    // The track ends at t + 2, so starting at t + 9 leaves a gap of 7 px, and the width subtracts
    // the same 9.
    g.drawFittedText(toggle.getButtonText(), juce::roundToInt(t + 9.0f), 0, juce::roundToInt(w - t - 9.0f),
                     juce::roundToInt(h), juce::Justification::centredLeft, 1, 0.8f);
}

} // namespace vx
