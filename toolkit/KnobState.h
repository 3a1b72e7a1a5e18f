#pragma once

// What one paint call of a knob needs to know about its slider, read from the slider and from the
// component properties the framework put on it.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace vx
{

struct KnobModulation
{
    float depth = 0.0f; // fraction of the travel
    float value = 0.0f; // current position as a multiple of the depth
    juce::Colour colour;
    bool readable = false;
};

struct KnobPaintState
{
    float position = 0.0f; // 0..1 of the travel
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    float centrePosition = 0.0f; // where the value arc starts
    float defaultPosition = 0.0f;
    bool enabled = true;
    bool hot = false;
    bool active = false;
    bool focused = false;
    bool atDefault = false;
    std::optional<KnobModulation> modulation;
    float varyRange = 0.0f;
    float varyLive = 0.0f;
    std::optional<juce::Colour> arcColour;
    bool bypassed = false;
};

// vxKnobPreviewState: 0 none, 1 shown as hovered, 2 as dragged, 3 as focused.
int previewState(const juce::Component& component);

// The bipolar property when present, else whether the range straddles zero.
bool isBipolar(const juce::Slider& slider);

KnobPaintState buildKnobState(juce::Slider& slider, float position, float startAngle, float endAngle);

} // namespace vx
