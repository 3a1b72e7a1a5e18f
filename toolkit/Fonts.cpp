/*
 * Builds fonts by picking a typeface for each role and passing it through makeFont, the one place
 * that handles a missing face. The title and brand variants go through displayFont and then add
 * their own size ratio and letter spacing.
 */
#include "toolkit/Fonts.h"

#include <array>

namespace vx
{

juce::Font makeFont(const juce::Typeface::Ptr& face, float height, int styleFlags)
{
    // The style flags matter only for the fallback; a loaded face brings its own weight.
    if (face == nullptr)
        return juce::Font(height, styleFlags);
    return juce::Font(face).withHeight(height);
}

juce::Font uiFont(float height, bool bold)
{
    return bold ? makeFont(typeface(Face::uiMedium), height, juce::Font::bold)
                : makeFont(typeface(Face::uiRegular), height, juce::Font::plain);
}

juce::Font monoFont(float height, bool medium)
{
    return makeFont(typeface(medium ? Face::monoMedium : Face::monoRegular), height, juce::Font::plain);
}

juce::Font titleFont(float height)
{
    return makeFont(typeface(Face::title), height, juce::Font::bold);
}

juce::Font displayFont(float height, int weight)
{
    static constexpr std::array<Face, 4> weights{Face::displayLight, Face::displayRegular,
                                                 Face::displayMedium, Face::displaySemiBold};
    // The clamp keeps the index inside the table: -1 gives Light and 7 gives SemiBold.
    return makeFont(typeface(weights[static_cast<size_t>(juce::jlimit(0, 3, weight))]), height,
                    juce::Font::plain);
}

juce::Font sectionTitleFont(float height)
{
    constexpr float sizeRatio = 0.86f;
    constexpr float kerning = 0.24f;
    // The real font is smaller than asked: a height of 20 gives 17.2. The kerning factor is
    // relative to the font height, so the spacing scales along.
    return displayFont(sizeRatio * height, 3).withExtraKerningFactor(kerning);
}

juce::Font brandFont(float height)
{
    constexpr float sizeRatio = 0.74f;
    constexpr float kerning = 0.34f;
    return displayFont(sizeRatio * height, 0).withExtraKerningFactor(kerning);
}

float textWidth(const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement arrangement;
    arrangement.addLineOfText(font, text, 0.0f, 0.0f);
    // The range 0, -1 takes in all glyphs, and true counts white space, so trailing spaces add to
    // the width.
    return arrangement.getBoundingBox(0, -1, true).getWidth();
}

} // namespace vx
