#pragma once

// The dark band along the top of every editor: product name, tagline and the maker's brand. The
// editor shell paints it and reserves room for it with the measures declared here.

#include <juce_graphics/juce_graphics.h>

namespace vx
{

inline const juce::String productName{"Nimbet"};
inline const juce::String productTagline{"Granular scatter"};
inline const juce::String makerName{"TESSIVAL AUDIO"};

juce::Font productFont(float height);
juce::Font taglineFont(float height);

// Natural width of drawBrand at size m: the maker's name plus the mark and its gap.
float brandWidth(float size);

// Where each piece of the header goes; drawHeader paints exactly this.
struct HeaderLayout
{
    float productHeight = 0;
    juce::Rectangle<float> product;
    bool showTagline = false;
    juce::Rectangle<float> divider;
    juce::Rectangle<float> tagline;
    float taglineHeight = 0;
    bool showBrand = false;    // mark and maker's name
    bool showMarkOnly = false; // the bare mark on narrow editors
    juce::Rectangle<float> brand;
    float brandSize = 0;
    float nextX = 0; // 14 s right of the last text on the left
};

// Narrower design widths drop the tagline, then shrink the brand to its mark.
constexpr float taglineMinDesignWidth = 900.0f;
constexpr float brandMinDesignWidth = 680.0f;

HeaderLayout headerLayout(juce::Rectangle<float> area, float scale, float compact);

// Paints the band; compact > 0 leaves out tagline and brand. Returns HeaderLayout::nextX.
float drawHeader(juce::Graphics& g, juce::Rectangle<float> area, float scale, float compact);

// The mark and the maker's name at size h; returns the width used.
float drawBrand(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour textColour,
                juce::Justification justification);

// The maker's wave mark: nine wavy strokes, the middle one strongest.
void drawBrandMark(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

} // namespace vx
