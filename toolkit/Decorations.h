#pragma once

// The cards and strips the layout-driven editor draws behind its sections and groups.

#include <juce_graphics/juce_graphics.h>

namespace vx
{

// The rounded card behind a section; s is the editor scale.
void drawSectionPanel(juce::Graphics& g, juce::Rectangle<float> area, float s, bool withShadow);

// The title strip over a group of controls, tinted by the group's colour.
void drawGroupTitleStrip(juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius,
                         juce::Colour colour, bool active, const juce::String& text, const juce::Font& font,
                         float u);

} // namespace vx
