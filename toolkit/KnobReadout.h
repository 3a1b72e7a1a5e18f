#pragma once

// The two readouts a parameter knob can show under its dial: a caption line that turns into the
// value while the knob is hovered or dragged, and a pill-shaped value box.

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx
{

// A value text split into its number and unit at the space chosen by the caller; with integer
// values a plain number is rounded to the nearest integer ("12.6 ms" -> "13", "ms").
struct ValueParts
{
    juce::String number;
    juce::String unit;
};

ValueParts splitValueText(const juce::String& text, bool atLastSpace, bool integerValues);

// The readout's text height at an editor scale: it scales with the editor like every other text.
float readoutFontHeight(float scale);

// Fonts of the readout's caption and of its value (number and unit), narrowed where the text would
// not fit the width: a caption or value is never cut.
juce::Font readoutCaptionFont(const juce::String& text, float width, float scale);

struct ReadoutValueFonts
{
    juce::Font number;
    juce::Font unit;
    float gap = 0.0f;
    float width = 0.0f; // of number, gap and unit together
};
ReadoutValueFonts readoutValueFonts(const ValueParts& parts, float width, float scale);

void drawKnobReadout(juce::Graphics& g, juce::Rectangle<float> area, float scale, juce::Slider& slider,
                     const juce::String& text, bool integerValues);

void drawValueBox(juce::Graphics& g, juce::Rectangle<float> area, float scale, juce::Slider& slider,
                  const juce::String& text, bool integerValues);

} // namespace vx
