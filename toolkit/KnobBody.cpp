/*
 * Paints a knob's body in layers of shadow, metal and light. drawKnobBody asks knobBodyImage for
 * the base picture at the screen's own pixel size, then adds rims, shading and sheen over it in
 * proportion to u. knobBodyImage scales an embedded picture to that size, or has renderKnobBody
 * draw one when the picture cannot be loaded, and keeps results in a cache guarded by a mutex.
 */
#include "toolkit/KnobBody.h"

#include "toolkit/Palette.h"

#include "BinaryData.h"

#include <cmath>
#include <map>
#include <mutex>

namespace vx
{
namespace
{
constexpr int smallestBody = 8;
constexpr int largestBody = 1024;
constexpr int smallSourceUpTo = 96; // sizes up to this come from the small image
constexpr size_t maxCachedSizes = 48;

juce::Rectangle<float> circle(juce::Point<float> centre, float radius)
{
    return {centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius};
}

void strokeCircle(juce::Graphics& g, juce::Point<float> centre, float radius, float width)
{
    g.drawEllipse(circle(centre, radius), width);
}

// An unknown name or undecodable data gives a null image, which makes knobBodyImage fall back to
// drawing.
juce::Image decodeResource(const char* name)
{
    int size = 0;
    if (const auto* data = BinaryData::getNamedResource(name, size))
        return juce::ImageFileFormat::loadFrom(data, static_cast<size_t>(size));
    return {};
}

const juce::Image& sourceImage(bool small)
{
    static const juce::Image large = decodeResource("knobbody_png");
    static const juce::Image little = decodeResource("knobbodysmall_png");
    return small ? little : large;
}

// p must be at least 1, or the loop would never end; knobBodyImage passes 8 or more. From a 512
// source to 100 it goes 512, 256, 128, then 100; a source smaller than p is enlarged in one step.
juce::Image scaledFrom(juce::Image source, int p)
{
    // Halving step by step keeps the brushed texture without a wide filter.
    while (source.getWidth() >= 2 * p)
        source = source.rescaled(source.getWidth() / 2, source.getHeight() / 2,
                                 juce::Graphics::highResamplingQuality);
    if (source.getWidth() != p || source.getHeight() != p)
        source = source.rescaled(p, p, juce::Graphics::highResamplingQuality);
    return source;
}
} // namespace

juce::Image renderKnobBody(int pixelSize)
{
    const int p = juce::jmax(1, pixelSize);
    juce::Image image(juce::Image::ARGB, p, p, true);
    juce::Graphics g(image);

    const float side = static_cast<float>(p);
    // These match drawKnobBody, which draws the image 60 u wide: 0.375 of that is its e of 22.5 u,
    // and 0.92 of e is its r of 20.7 u. Change them together.
    const float b = 0.375f * side;
    const float c = side / 2.0f;
    const float face = 0.92f * b;
    const juce::Point<float> centre{c, c};

    const juce::Colour groundShadow{0xFF2A1C12};
    // Four faint discs, the largest and lowest first; where they overlap the shadow builds up
    // towards the body.
    for (int n = 4; n >= 1; --n)
    {
        const float k = static_cast<float>(n);
        g.setColour(groundShadow.withAlpha(static_cast<juce::uint8>(18)));
        g.fillEllipse(circle({c, c + 0.07f * b * k}, b + 0.035f * b * k));
    }

    g.setGradientFill(
        juce::ColourGradient(colours::capRimLight, c, c - b, colours::capRimDark, c, c + b, false));
    g.fillEllipse(circle(centre, b));

    // Fades out at the centre's height, so only the upper half of the rim is lit.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(static_cast<juce::uint8>(71)), c,
                                           c - b, juce::Colours::white.withAlpha(static_cast<juce::uint8>(0)),
                                           c, c, false));
    strokeCircle(g, centre, b - 0.03f * b, 0.05f * b);

    g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(56)));
    // Slightly larger and lower than the face drawn next: 0.055 b shows below it and nothing at
    // the very top.
    g.fillEllipse(circle({c, c + 0.03f * b}, face + 0.025f * b));

    juce::ColourGradient faceGradient(colours::capFaceLight, c - 0.35f * face, c - 0.45f * face,
                                      colours::capFaceDark, c + 0.6f * face, c + 0.9f * face, true);
    faceGradient.addColour(0.55, colours::capFaceMid);
    g.setGradientFill(faceGradient);
    g.fillEllipse(circle(centre, face));

    g.setColour(juce::Colour(0xFF8E7E71).withAlpha(static_cast<juce::uint8>(140)));
    strokeCircle(g, centre, face - 0.008f * b, juce::jmax(1.0f, 0.016f * b));
    return image;
}

// The returned image shares its pixels with the cache, so callers must not paint into it.
juce::Image knobBodyImage(int pixelSize)
{
    const int p = juce::jlimit(smallestBody, largestBody, pixelSize);

    static std::mutex lock;
    static std::map<int, juce::Image> cache;
    // Held through scaling as well, so two threads asking for a new size do not both build it.
    const std::lock_guard<std::mutex> guard(lock);

    if (const auto found = cache.find(p); found != cache.end())
        return found->second;

    const auto& source = sourceImage(p <= smallSourceUpTo);
    auto image = source.isValid() ? scaledFrom(source, p) : renderKnobBody(p);

    // Tested before adding, so the cache can hold 49 sizes before it is emptied. Images already
    // handed out stay valid, since juce::Image shares ownership of its pixels.
    if (cache.size() > maxCachedSizes)
        cache.clear();
    cache.emplace(p, image);
    return image;
}

void drawKnobBody(juce::Graphics& g, juce::Point<float> centre, float u, bool hot)
{
    const float e = 22.5f * u;
    // Below a u of about 0.58 the knob counts as small and gets stronger highlights and a glint.
    const bool small = e < 13.0f;
    const float r = 20.7f * u;
    const float cx = centre.x;
    const float cy = centre.y;

    g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(166)));
    g.fillEllipse(circle({cx, cy + 1.3f * u}, 0.9f * u + e));

    {
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        // Asks for real screen pixels: u 1 on a display scaled by 2 gives 120, so within the size
        // limits the picture needs next to no stretching.
        const auto body = knobBodyImage(juce::roundToInt(60.0f * u * scale));
        juce::Graphics::ScopedSaveState saved(g);
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        // Images are drawn with the current opacity, which the translucent shadow colour above has
        // lowered.
        g.setOpacity(1.0f);
        g.drawImage(body, circle(centre, 30.0f * u));
    }

    g.setGradientFill(juce::ColourGradient(
        juce::Colour(0xFF6A625A).withAlpha(static_cast<juce::uint8>(230)), cx - 0.7f * e, cy - 0.7f * e,
        juce::Colours::black.withAlpha(static_cast<juce::uint8>(204)), cx + 0.7f * e, cy + 0.7f * e, false));
    strokeCircle(g, centre, e - 0.6f * u, juce::jmax(0.9f, 1.3f * u));

    g.setGradientFill(juce::ColourGradient(
        juce::Colours::black.withAlpha(static_cast<juce::uint8>(0)), cx - 0.2f * e, cy - 0.2f * e,
        juce::Colours::black.withAlpha(static_cast<juce::uint8>(235)), cx + 0.6f * e, cy + 0.6f * e, false));
    strokeCircle(g, centre, e - 0.9f * u, juce::jmax(1.0f, 1.8f * u));

    // Darker towards the lower left, strongest in the middle of the sweep.
    const float shadeRadius = e - 0.9f * u;
    for (int i = 0; i < 12; ++i)
    {
        const float k = static_cast<float>(i);
        // Twelve pieces of 15.75 degrees run clockwise from 72 to 261 degrees, measured from the
        // top.
        const float from = (k * 1.05f / 12.0f + 0.4f) * juce::MathConstants<float>::pi;
        const float to = ((k + 1.0f) * 1.05f / 12.0f + 0.4f) * juce::MathConstants<float>::pi;
        juce::Path arc;
        arc.addCentredArc(cx, cy, shadeRadius, shadeRadius, 0.0f, from, to, true);
        // Opacity rises from about 0.43 in the first piece to 0.94 in the middle two and falls
        // again.
        const float alpha = 0.35f + 0.6f * std::sin((k + 0.5f) * juce::MathConstants<float>::pi / 12.0f);
        g.setColour(juce::Colours::black.withAlpha(juce::jlimit(0.0f, 1.0f, alpha)));
        // Butt ends keep neighbouring pieces from overlapping, which would show as darker joints
        // in the translucent stroke.
        g.strokePath(arc, juce::PathStrokeType(juce::jmax(1.2f, 2.4f * u), juce::PathStrokeType::mitered,
                                               juce::PathStrokeType::butt));
    }

    g.setGradientFill(juce::ColourGradient(
        colours::accent.interpolatedWith(juce::Colours::white, 0.4f).withAlpha(small ? 0.85f : 0.7f),
        cx - 0.7f * e, cy - 0.7f * e, juce::Colours::white.withAlpha(0.0f), cx + 0.15f * e, cy + 0.15f * e,
        false));
    strokeCircle(g, centre, e - 0.3f * u, juce::jmax(0.7f, 0.7f * u));

    {
        juce::Graphics::ScopedSaveState saved(g);
        juce::Path faceShape;
        faceShape.addEllipse(circle(centre, r));
        // The clip lasts to the end of this block, so the sheen, shade and glint stay on the face.
        g.reduceClipRegion(faceShape);

        const juce::Point<float> light{cx - 0.4f * r, cy - 0.5f * r};
        juce::ColourGradient sheen(juce::Colour(0xFF3D3A37).withAlpha(small ? 0.95f : 0.85f), light,
                                   juce::Colour(0xFF0E0D0D).withAlpha(static_cast<juce::uint8>(0)),
                                   light.translated(1.45f * r, 0.0f), true);
        sheen.addColour(0.45, juce::Colour(0xFF2A2826).withAlpha(static_cast<juce::uint8>(115)));
        g.setGradientFill(sheen);
        g.fillPath(faceShape);

        g.setGradientFill(juce::ColourGradient(
            juce::Colours::black.withAlpha(static_cast<juce::uint8>(0)), cx, cy,
            juce::Colours::black.withAlpha(static_cast<juce::uint8>(140)), cx + 0.35f * r, cy + r, false));
        g.fillPath(faceShape);

        if (small)
        {
            juce::Path glint;
            // From about 132 to 20 degrees left of the top, so the glint follows the left edge.
            glint.addCentredArc(cx, cy, 0.82f * r, 0.82f * r, 0.0f, -2.3f, -0.35f, true);
            g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(64)));
            g.strokePath(glint,
                         juce::PathStrokeType(juce::jmax(0.8f, 0.16f * r), juce::PathStrokeType::curved,
                                              juce::PathStrokeType::rounded));
        }
    }

    // Drawn last, so hovering lightens the face with all its layers.
    if (hot)
    {
        g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(13)));
        g.fillEllipse(circle(centre, r));
    }
}

} // namespace vx
