#pragma once

// The two readouts a parameter knob can show under its dial: a caption line that turns into the
// value while the knob is hovered or dragged, and a pill-shaped value box.

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx
{

void drawKnobReadout(juce::Graphics& g, juce::Rectangle<float> area, float scale, juce::Slider& slider,
                     const juce::String& text, bool integerValues);

void drawValueBox(juce::Graphics& g, juce::Rectangle<float> area, float scale, juce::Slider& slider,
                  const juce::String& text, bool integerValues);

// A value text split into its number and unit at the space chosen by the caller; with integer
// values a plain number is rounded to the nearest integer ("12.6 ms" -> "13", "ms").
struct ValueParts
{
    juce::String number;
    juce::String unit;
};

ValueParts splitValueText(const juce::String& text, bool atLastSpace, bool integerValues);

} // namespace vx
