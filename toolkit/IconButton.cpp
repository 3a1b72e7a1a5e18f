/*
 * Draws a set of line icons in code and the button that shows one of them. paintButton fits a
 * square in the middle of the button, may put a pill beneath, picks the colour and calls drawIcon.
 * drawIcon turns the box into an IconFrame and switches on the kind to a drawing helper. The
 * helpers measure mostly in fractions of the box, so the shapes scale with it, and they use the
 * colour already set on the graphics context.
 */
#include "toolkit/IconButton.h"

#include "toolkit/ComponentTags.h"
#include "toolkit/Palette.h"
#include "toolkit/PropertyKeys.h"

namespace vx
{

IconButton::IconButton(const juce::String& name, int iconKind)
    : juce::Button(name)
    , kind(iconKind)
{
}

namespace
{
// The disc is 2 narrower than the square so its shadow fits too: in a 30 square the disc spans 1
// to 29 from the top and the shadow, 1 lower, 2 to 30.
void drawPill(juce::Graphics& g, juce::Rectangle<float> square, bool hot, bool down)
{
    const float t = square.getWidth() - 2.0f;
    const float sx = square.getX();
    const float sy = square.getY();

    g.setColour(colours::shadow.withAlpha(static_cast<juce::uint8>(82)));
    g.fillEllipse(sx + 1.0f, sy + 2.0f, t, t);

    const auto top = down ? colours::pillPressedTop : colours::pillTop;
    const auto bottom = down ? colours::pillPressedBottom : colours::pillBottom;
    g.setGradientFill(juce::ColourGradient(top, 0.0f, sy + 1.0f, bottom, 0.0f, sy + 1.0f + t, false));
    g.fillEllipse(sx + 1.0f, sy + 1.0f, t, t);

    g.setColour(hot ? colours::hoverOutline : colours::outline);
    // The line is centred on its path, so half a pixel of inset puts its outer edge on the disc's
    // edge.
    g.drawEllipse(sx + 1.5f, sy + 1.5f, t - 1.0f, t - 1.0f, 1.0f);
}

// Disabled wins over lit, so a button that is toggled on but disabled still looks disabled; hover
// and toggled on look alike.
juce::Colour iconColour(const juce::Button& b, bool onDark, bool hot)
{
    const bool enabled = b.isEnabled();
    const bool lit = b.getToggleState() || hot;
    if (onDark)
    {
        if (!enabled)
            return colours::helpText.withAlpha(static_cast<juce::uint8>(102));
        return lit ? colours::white : colours::textOnDark;
    }
    if (!enabled)
        return colours::disabled.withAlpha(static_cast<juce::uint8>(128));
    return lit ? colours::text : colours::caption;
}
} // namespace

void IconButton::paintButton(juce::Graphics& g, bool hot, bool down)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float e = juce::jmin(w, h);
    const juce::Rectangle<float> square(w / 2.0f - e / 2.0f, h / 2.0f - e / 2.0f, e, e);
    // The icon gets 0.56 of the shorter side, or 0.46 on a pill: a 30 x 24 button has e 24 and a
    // box of 13.44 or 11.04. Pressing shifts it down by half a pixel.
    auto box = square.reduced(0.22f * e).translated(0.0f, down ? 0.5f : 0.0f);

    const bool onDark = isOnDark(*this);
    if (!onDark && e > minPillSide && static_cast<bool>(getProperties()[keys::vxIconPill]))
    {
        drawPill(g, square, hot, down);
        box = box.reduced(0.05f * e);
    }

    // Set after drawPill, which leaves its outline colour in g.
    g.setColour(iconColour(*this, onDark, hot));
    drawIcon(g, kind, box, juce::jmax(1.2f, 0.075f * e));
}

namespace
{
// Each icon is drawn in a box of side o with half-side f and centre (k, j), in the box's own
// coordinates handed in as plain numbers so the tables read like the drawings they describe.
struct IconFrame
{
    juce::Rectangle<float> box;
    // drawIcon fills these by position, so keep the order. A 16 wide box at the origin gives o 16
    // and f, k and j 8; w is the line width.
    float o, f, k, j, w;
};

void strokeLines(juce::Graphics& g, const juce::Path& p, float w)
{
    g.strokePath(p, juce::PathStrokeType(w, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Angles run clockwise from the top. With q 1 the arc goes from 9 o'clock over the top to 99
// degrees, just past 3 o'clock, and the head hangs at its left end pointing down; q -1 mirrors
// both.
void drawTurnArrow(juce::Graphics& g, const IconFrame& i, float q)
{
    const float cy = i.j + 0.15f * i.f;
    const float r = 0.75f * i.f;
    juce::Path arc;
    arc.addCentredArc(i.k, cy, r, r, 0.0f, -q * juce::MathConstants<float>::halfPi,
                      q * 0.55f * juce::MathConstants<float>::pi, true);
    strokeLines(g, arc, i.w);

    const float p = i.k - q * 0.75f * i.f;
    juce::Path head;
    head.addTriangle(p - 0.32f * i.f, i.j + 0.1f * i.f, p + 0.32f * i.f, i.j + 0.1f * i.f, p,
                     i.j + 0.53f * i.f);
    g.fillPath(head);
}

// a and b point the way, one of them 0. For right (1, 0) and f 10 the points sit at (-2.1, -4.2),
// (2.1, 0) and (-2.1, 4.2) from the centre; down (0, 1) swaps the axes.
void drawChevron(juce::Graphics& g, const IconFrame& i, float a, float b)
{
    const float p = 0.42f * i.f * a;
    const float r = 0.42f * i.f * b;
    juce::Path path;
    path.startNewSubPath(i.k - p / 2.0f - r, i.j - r / 2.0f - p);
    path.lineTo(i.k + p / 2.0f, i.j + r / 2.0f);
    path.lineTo(i.k - p / 2.0f + r, i.j - r / 2.0f + p);
    strokeLines(g, path, i.w);
}

void drawSave(juce::Graphics& g, const IconFrame& i)
{
    const auto d = i.box.reduced(0.1f * i.f);
    const float side = d.getWidth();
    juce::Path body;
    body.addRoundedRectangle(d, 0.15f * i.f);
    strokeLines(g, body, i.w);
    g.fillRect(d.getX() + 0.25f * side, d.getY(), 0.5f * side, 0.3f * side);
    g.drawRect(
        juce::Rectangle<float>(d.getX() + 0.22f * side, d.getY() + 0.55f * side, 0.56f * side, 0.45f * side),
        0.8f * i.w);
}

void drawDice(juce::Graphics& g, const IconFrame& i)
{
    juce::Path body;
    body.addRoundedRectangle(i.box.reduced(0.08f * i.f), 0.28f * i.f);
    strokeLines(g, body, i.w);

    // The floor of 2.2 keeps the pips visible in small boxes; it holds until f passes about 7.3.
    const float pip = juce::jmax(2.2f, 0.3f * i.f);
    const float off = 0.42f * i.f;
    for (const auto& c : {juce::Point<float>(i.k, i.j), juce::Point<float>(i.k - off, i.j - off),
                          juce::Point<float>(i.k + off, i.j + off)})
        g.fillEllipse(juce::Rectangle<float>(pip, pip).withCentre(c));
}

void drawInfo(juce::Graphics& g, const IconFrame& i)
{
    juce::Path ring;
    ring.addEllipse(i.box.reduced(0.05f * i.f));
    strokeLines(g, ring, i.w);
    // The stem is centred on k by half its width and runs from 0.1 f above the centre to 0.5 f
    // below.
    g.fillRect(i.k - i.w / 2.0f, i.j - 0.1f * i.f, i.w, 0.6f * i.f);
    const float dot = 1.4f * i.w;
    g.fillEllipse(juce::Rectangle<float>(dot, dot).withCentre({i.k, i.j - 0.4f * i.f}));
}

void drawPower(juce::Graphics& g, const IconFrame& i)
{
    const float r = 0.78f * i.f;
    juce::Path p;
    // From 39.6 to 320.4 degrees clockwise from the top: the same distance from the top on both
    // sides, which leaves a gap of 79.2 degrees for the stem.
    p.addCentredArc(i.k, i.j + 0.08f * i.f, r, r, 0.0f, 0.69115f, 5.59204f, true);
    p.startNewSubPath(i.k, i.j - 0.95f * i.f);
    p.lineTo(i.k, i.j - 0.1f * i.f);
    strokeLines(g, p, i.w);
}

void drawFolder(juce::Graphics& g, const IconFrame& i)
{
    const float x = i.box.getX();
    const float y = i.box.getY();
    juce::Path p;
    p.startNewSubPath(x, y + 0.3f * i.f);
    p.lineTo(x + 0.7f * i.f, y + 0.3f * i.f);
    p.lineTo(x + 0.9f * i.f, y + 0.55f * i.f);
    p.lineTo(x + i.o, y + 0.55f * i.f);
    p.lineTo(x + i.o, y + i.o - 0.2f * i.f);
    p.lineTo(x, y + i.o - 0.2f * i.f);
    p.closeSubPath();
    strokeLines(g, p, i.w);
}

void drawCross(juce::Graphics& g, const IconFrame& i, float reach, bool diagonal)
{
    const float a = reach * i.f;
    juce::Path p;
    if (diagonal)
    {
        p.startNewSubPath(i.k - a, i.j - a);
        p.lineTo(i.k + a, i.j + a);
        p.startNewSubPath(i.k + a, i.j - a);
        p.lineTo(i.k - a, i.j + a);
    }
    else
    {
        p.startNewSubPath(i.k - a, i.j);
        p.lineTo(i.k + a, i.j);
        p.startNewSubPath(i.k, i.j - a);
        p.lineTo(i.k, i.j + a);
    }
    strokeLines(g, p, i.w);
}
} // namespace

// Uses the width as the side, so box should be square. No colour is set here; the caller does that
// first.
void drawIcon(juce::Graphics& g, int kind, juce::Rectangle<float> box, float lineWidth)
{
    const float o = box.getWidth();
    const IconFrame i{box, o, o / 2.0f, box.getCentreX(), box.getCentreY(), lineWidth};

    switch (kind)
    {
        case iconUndo:
            drawTurnArrow(g, i, 1.0f);
            break;
        case iconRedo:
            drawTurnArrow(g, i, -1.0f);
            break;
        case iconChevronUp:
            drawChevron(g, i, 0.0f, -1.0f);
            break;
        case iconChevronDown:
            drawChevron(g, i, 0.0f, 1.0f);
            break;
        case iconChevronLeft:
            drawChevron(g, i, -1.0f, 0.0f);
            break;
        case iconChevronRight:
            drawChevron(g, i, 1.0f, 0.0f);
            break;
        case iconSave:
            drawSave(g, i);
            break;
        case iconDice:
            drawDice(g, i);
            break;
        case iconInfo:
            drawInfo(g, i);
            break;
        case iconPower:
            drawPower(g, i);
            break;
        case iconFolder:
            drawFolder(g, i);
            break;
        case iconPlus:
            drawCross(g, i, 0.7f, false);
            break;
        case iconCross:
            drawCross(g, i, 0.55f, true);
            break;
        default:
            break;
    }
}

} // namespace vx
