/*
 * Condenses a slider and its component properties into a KnobPaintState, so that the painter never
 * has to touch the slider. buildKnobState gathers everything in one pass, and the small property
 * readers supply a fallback for absent keys. Nothing is written back to the slider.
 */
#include "toolkit/KnobState.h"

#include "toolkit/Palette.h"
#include "toolkit/PropertyKeys.h"

#include <cmath>

namespace vx
{
namespace
{
float floatProperty(const juce::NamedValueSet& properties, const juce::Identifier& key, float fallback)
{
    if (const auto* v = properties.getVarPointer(key))
        return static_cast<float>(static_cast<double>(*v));
    return fallback;
}

bool boolProperty(const juce::NamedValueSet& properties, const juce::Identifier& key, bool fallback)
{
    if (const auto* v = properties.getVarPointer(key))
        return static_cast<bool>(*v);
    return fallback;
}

juce::Colour colourProperty(const juce::var& v)
{
    // Goes through 64 bits because an opaque ARGB value does not fit a signed 32-bit integer:
    // 0xFFC6A57A is 4291208570. The final cast keeps the low 32 bits, so the same colour stored as
    // a negative int also works.
    return juce::Colour(static_cast<juce::uint32>(static_cast<juce::int64>(v)));
}
} // namespace

int previewState(const juce::Component& component)
{
    return static_cast<int>(component.getProperties().getWithDefault(keys::vxKnobPreviewState, 0));
}

bool isBipolar(const juce::Slider& slider)
{
    if (const auto* v = slider.getProperties().getVarPointer(keys::bipolar))
        return static_cast<bool>(*v);
    return slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0;
}

KnobPaintState buildKnobState(juce::Slider& slider, float position, float startAngle, float endAngle)
{
    const auto& properties = slider.getProperties();
    const int preview = previewState(slider);
    const double minimum = slider.getMinimum();
    const double maximum = slider.getMaximum();
    // Clamped because the double-click value may lie outside the range, and a proportion is only
    // meaningful inside it.
    const double defaultValue = juce::jlimit(minimum, maximum, slider.getDoubleClickReturnValue());

    KnobPaintState state;
    state.position = position;
    state.startAngle = startAngle;
    state.endAngle = endAngle;
    // The bipolar property can be set on a range without zero, hence the clamp: for 20 to 100 the
    // arc starts at the minimum. Other knobs keep a centre of 0.
    if (isBipolar(slider))
        state.centrePosition =
            static_cast<float>(slider.valueToProportionOfLength(juce::jlimit(minimum, maximum, 0.0)));
    state.defaultPosition = static_cast<float>(slider.valueToProportionOfLength(defaultValue));

    state.enabled = slider.isEnabled();
    // Must be set before hot, which builds on it.
    state.active = state.enabled && (slider.isMouseButtonDown() || preview == 2);
    state.hot = state.enabled && (state.active || preview == 1 || slider.isMouseOver(true));
    state.focused = slider.hasKeyboardFocus(true) || preview == 3;
    // The tolerance is 0.1 percent of the range plus half a step: for 0 to 100 in steps of 1,
    // anything closer than 0.6 counts as the default.
    state.atDefault =
        std::abs(slider.getValue() - defaultValue) < (maximum - minimum) * 0.001 + slider.getInterval() * 0.5;

    // The presence of the depth decides, not its size: with a depth of 0 the painter still draws
    // the modulation dot, only without an arc.
    if (properties.contains(keys::modDepth))
    {
        KnobModulation modulation;
        modulation.depth = floatProperty(properties, keys::modDepth, 0.0f);
        modulation.value = floatProperty(properties, keys::modValue, 0.0f);
        const auto* colour = properties.getVarPointer(keys::modColour);
        modulation.colour = colour != nullptr ? colourProperty(*colour) : colours::vary;
        modulation.readable = boolProperty(properties, keys::vxReadableModulation, false);
        state.modulation = modulation;
    }

    state.varyRange = floatProperty(properties, keys::vxVaryRange, 0.0f);
    state.varyLive = floatProperty(properties, keys::vxVaryLive, 0.0f);
    if (const auto* colour = properties.getVarPointer(keys::arcColour))
        state.arcColour = colourProperty(*colour);
    state.bypassed = boolProperty(properties, keys::vxBypassed, false);
    return state;
}

} // namespace vx
