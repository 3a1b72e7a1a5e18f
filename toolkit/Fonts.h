#pragma once

// Fonts on the module's own typefaces. Every function falls back to the default font at the
// requested height when its typeface could not be loaded, so text is always drawn.

#include "toolkit/Typefaces.h"

#include <juce_graphics/juce_graphics.h>

namespace vx
{

juce::Font makeFont(const juce::Typeface::Ptr& face, float height, int styleFlags);

// Archivo; Medium when bold.
juce::Font uiFont(float height, bool bold = false);

// JetBrains Mono; Medium when medium.
juce::Font monoFont(float height, bool medium = false);

// Archivo Expanded SemiBold, for the effect's title.
juce::Font titleFont(float height);

// Sora by weight: 0 Light, 1 Regular, 2 Medium, 3 SemiBold; other weights are clamped.
juce::Font displayFont(float height, int weight);

// Spaced capitals for section titles and for the maker's name.
juce::Font sectionTitleFont(float height);
juce::Font brandFont(float height);

// Width of the text set on one line in that font, as drawn.
float textWidth(const juce::Font& font, const juce::String& text);

} // namespace vx
