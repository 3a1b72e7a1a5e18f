#pragma once

// The knob: layered arcs around a textured body, a pointer, and the optional rings for the random
// range, modulation and keyboard focus. Angles are radians clockwise from twelve o'clock.

#include "toolkit/KnobState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx
{

// Paints the knob into the square of the bounds' smaller side, centred; role 0 is the large knob.
void drawKnob(juce::Graphics& g, juce::Rectangle<float> bounds, const KnobPaintState& state, int role);

// Arc from one angle to the other as a new sub-path, curved joints and butt ends.
void strokeArc(juce::Graphics& g, juce::Point<float> centre, float radius, float thickness, float fromAngle,
               float toAngle, juce::Colour colour);

// Arc between two angles in either order, thickness * scale wide; nothing when they (nearly) meet.
void strokeArcBetween(juce::Graphics& g, juce::Point<float> centre, float radius, float thickness,
                      float scale, float angleA, float angleB, juce::Colour colour);

// The point at this angle and radius around the centre.
juce::Point<float> pointOnCircle(juce::Point<float> centre, float radius, float angle);

} // namespace vx
