/*
 * Builds float, choice and switch parameters and adds them to a layout, which takes ownership.
 * addFloat ties the pieces together: its range comes from makeFloatRange, and its text conversions
 * call formatFloatValue and parseFloatValue.
 */
#include "framework/processor/ParameterHelpers.h"

#include <cmath>
#include <sstream>

namespace ambient
{

juce::NormalisableRange<float> makeFloatRange(float min, float max, float centre)
{
    juce::NormalisableRange<float> range(min, max);

    // The strict bounds keep the ratio between 0 and 1, so its logarithm is neither zero nor
    // infinite. For 0..100 with centre 25 the skew is log 0.5 / log 0.25 = 0.5, and 0.25 to the
    // power 0.5 gives the middle, 0.5.
    if (centre != linearRange && min < centre && centre < max)
        range.skew =
            static_cast<float>(std::log(0.5) / std::log((double)(centre - min) / (double)(max - min)));

    return range;
}

juce::String formatFloatValue(float value, const juce::String& unit)
{
    auto v = static_cast<double>(value);

    if (std::abs(v) < 0.005)
        v = 0.0;

    juce::String text;

    // The size is tested before rounding, so 9.999 shows as "10.00".
    if (std::abs(v) < 10.0)
        text = juce::String(v, 2);
    else if (std::abs(v) < 100.0)
        text = juce::String(v, 1);
    else
    {
        // A stream's default format drops trailing zeros: 160 gives "160", not "160.000".
        std::ostringstream stream;
        stream << v;
        text = stream.str();
    }

    return unit.isEmpty() ? text : text + " " + unit;
}

float parseFloatValue(const juce::String& text)
{
    return text.getFloatValue();
}

void addFloat(juce::AudioProcessorValueTreeState::ParameterLayout& layout, const char* id, const char* name,
              float min, float max, float defaultValue, const char* unit, float centre)
{
    // The formatting lambda outlives this call, so it captures its own copy of the unit.
    const juce::String unitText(unit);

    layout.add(std::make_unique<juce::AudioParameterFloat>(
        juce::ParameterID{id, parameterVersionHint}, name, makeFloatRange(min, max, centre), defaultValue,
        juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction([unitText](float value, int)
                                         { return formatFloatValue(value, unitText); })
            .withValueFromStringFunction([](const juce::String& text) { return parseFloatValue(text); })));
}

void addChoice(juce::AudioProcessorValueTreeState::ParameterLayout& layout, const char* id, const char* name,
               const juce::StringArray& choices, int defaultIndex)
{
    layout.add(std::make_unique<juce::AudioParameterChoice>(juce::ParameterID{id, parameterVersionHint}, name,
                                                            choices, defaultIndex));
}

void addBool(juce::AudioProcessorValueTreeState::ParameterLayout& layout, const char* id, const char* name)
{
    // A switch starts off; there is no argument for another default.
    layout.add(
        std::make_unique<juce::AudioParameterBool>(juce::ParameterID{id, parameterVersionHint}, name, false));
}

} // namespace ambient
