/*
 * Paints cards and title strips by stacking translucent layers back to front, from a shadow
 * through a gradient body to thin bright details. Each layer blends with what is already there, so
 * the order of the calls shapes the result. Clipping to a rounded shape happens inside a saved
 * graphics state, which leaves the caller's clip region as it was, while the colour or fill set
 * last stays in the context.
 */
#include "toolkit/Decorations.h"

#include "toolkit/Palette.h"

namespace vx
{

void drawSectionPanel(juce::Graphics& g, juce::Rectangle<float> area, float s, bool withShadow)
{
    const float radius = 9.0f * s;
    const float x = area.getX();
    const float y = area.getY();

    if (withShadow)
        for (int i = 0; i < 4; ++i)
        {
            // Four growing copies overlap into a soft shadow: they spread by 1 to 4 times s, sink
            // by 1.5 to 5.1 times s and fade from 0.3 to 0.105 alpha. The radius grows with the
            // spread, so the corners stay concentric.
            const float k = static_cast<float>(i);
            g.setColour(juce::Colours::black.withAlpha(0.3f - 0.065f * k));
            g.fillRoundedRectangle(area.expanded((k + 1.0f) * s).translated(0.0f, (1.2f * k + 1.5f) * s),
                                   (k + 1.0f) * s + radius);
        }

    g.setGradientFill(juce::ColourGradient::vertical(
        colours::panelTop.withAlpha(static_cast<juce::uint8>(224)), y,
        colours::panelBottom.withAlpha(static_cast<juce::uint8>(240)), area.getBottom()));
    g.fillRoundedRectangle(area, radius);

    {
        // The sheen is a plain rectangle, so the clip keeps it out of the rounded corners, and
        // inside a card shorter than 26 * s.
        juce::Graphics::ScopedSaveState saved(g);
        juce::Path body;
        body.addRoundedRectangle(area, radius);
        g.reduceClipRegion(body);
        g.setGradientFill(juce::ColourGradient::vertical(
            juce::Colours::white.withAlpha(static_cast<juce::uint8>(11)), y,
            juce::Colours::white.withAlpha(static_cast<juce::uint8>(0)), y + 26.0f * s));
        g.fillRect(area.withHeight(26.0f * s));
    }

    // At least one physical pixel thick: with s = 1 this gives 1 on an unscaled display and 0.75
    // at twofold scaling. The inner jmax keeps a scale below one from thickening the line or
    // dividing by zero.
    const float t =
        juce::jmax(0.75f * s, 1.0f / juce::jmax(1.0f, g.getInternalContext().getPhysicalPixelScaleFactor()));
    g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(17)));
    // A stroke is centred on its path, so moving in by half the thickness keeps it within the
    // card.
    g.drawRoundedRectangle(area.reduced(t / 2.0f), radius, t);

    const float lineStart = x + radius;
    const float lineEnd = area.getRight() - radius;
    // A card no wider than its two corners (18 at s = 1) has no straight top edge to carry the
    // accent line.
    if (lineEnd <= lineStart)
        return;
    // Both ends are transparent, so the line fades in after the left corner, peaks at 30 % and
    // dies away towards the right.
    juce::ColourGradient topLine(colours::accent.withAlpha(static_cast<juce::uint8>(0)), lineStart, y,
                                 colours::accent.withAlpha(static_cast<juce::uint8>(0)), lineEnd, y, false);
    topLine.addColour(0.3, colours::accent.withAlpha(static_cast<juce::uint8>(51)));
    topLine.addColour(0.7, colours::accent.withAlpha(static_cast<juce::uint8>(20)));
    g.setGradientFill(topLine);
    g.fillRect(juce::Rectangle<float>(lineStart, y, lineEnd - lineStart, t));
}

void drawGroupTitleStrip(juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius,
                         juce::Colour colour, bool active, const juce::String& text, const juce::Font& font,
                         float u)
{
    const float k = cornerRadius;
    const float x = area.getX();
    const float y = area.getY();
    const float w = area.getWidth();
    const float h = area.getHeight();

    g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(89)));
    g.fillRoundedRectangle(area.translated(0.0f, u), k);

    // The fill fades to 40 % of its top alpha: 0.3 to 0.12 when active, 0.06 to 0.024 otherwise.
    const float p = active ? 0.3f : 0.06f;
    g.setGradientFill(
        juce::ColourGradient::vertical(colour.withAlpha(p), y, colour.withAlpha(0.4f * p), y + h));
    g.fillRoundedRectangle(area, k);

    g.setColour(colour.withAlpha(active ? 0.8f : 0.24f));
    g.drawRoundedRectangle(area.reduced(0.5f), k, juce::jmax(1.0f, 0.9f * u));

    if (active)
    {
        g.setColour(colour.brighter(0.4f).withAlpha(static_cast<juce::uint8>(217)));
        // The highlight covers just the straight part between the corners; the clamp gives zero
        // width when the strip is narrower than both.
        g.fillRect(
            juce::Rectangle<float>(x + k, y + 0.5f, juce::jmax(0.0f, w - 2.0f * k), juce::jmax(1.0f, u)));

        // The clip lasts until the end of this block, so the title below is drawn without it.
        juce::Graphics::ScopedSaveState saved(g);
        juce::Path strip;
        strip.addRoundedRectangle(area, k);
        g.reduceClipRegion(strip);
        g.setGradientFill(juce::ColourGradient::vertical(
            juce::Colours::white.withAlpha(static_cast<juce::uint8>(26)), y,
            juce::Colours::white.withAlpha(static_cast<juce::uint8>(0)), y + h / 2.0f));
        g.fillRect(area.withHeight(h / 2.0f));
    }

    g.setColour(active ? colour.brighter(0.35f) : colours::disabled);
    g.setFont(font);
    g.drawText(text, area, juce::Justification::centred, false);
}

} // namespace vx
