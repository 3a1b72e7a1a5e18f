#pragma once

// The knob's body: a dark brushed disc with a bronze rim, pre-rendered per pixel size and blitted.

#include <juce_graphics/juce_graphics.h>

namespace vx
{

// The textured body and cap around the centre; u is the knob's unit (a 60-unit dial).
void drawKnobBody(juce::Graphics& g, juce::Point<float> centre, float u, bool hot);

// The body picture p x p pixels (p clamped to 8..1024), from the compiled-in images when present,
// else drawn; shared per size for the whole process.
juce::Image knobBodyImage(int pixelSize);

// Draws the body picture: its rim's outer radius is 0.375 of the side, centred.
juce::Image renderKnobBody(int pixelSize);

} // namespace vx
