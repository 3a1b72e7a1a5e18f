/*
 * Builds a processor on BaseProcessor whose parameters cover floats, a bool and choices, so that
 * editors can be tested against known ids with no sound engine behind them. The layout is made
 * first and handed to the base constructor; plainValue reads a parameter back in its own units.
 */
#pragma once

// A small processor for editor tests: a few parameters of every kind, no audio.

#include "framework/processor/BaseProcessor.h"
#include "framework/processor/ParameterHelpers.h"

namespace editor_test
{

inline juce::AudioProcessorValueTreeState::ParameterLayout makeTestLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    ambient::addFloat(layout, "size", "Grain Size", 10.0f, 500.0f, 120.0f, "ms", ambient::linearRange);
    ambient::addFloat(layout, "mix", "Mix", 0.0f, 100.0f, 50.0f, "%", ambient::linearRange);
    ambient::addFloat(layout, "long", "A Parameter Name Far Longer Than Thirty-Two Characters", 0.0f, 1.0f,
                      0.5f, "", ambient::linearRange);
    ambient::addBool(layout, "freeze", "Freeze");
    // Five options here and six in "scale": the layout editor test expects buttons for this one
    // and a combo box for the other.
    ambient::addChoice(layout, "mode", "Mode", {"A", "B", "C", "D", "E"});
    ambient::addChoice(layout, "scale", "Scale", {"1", "2", "3", "4", "5", "6"});
    return layout;
}

class TestProcessor : public ambient::BaseProcessor
{
public:
    TestProcessor()
        : BaseProcessor(makeTestLayout(), "test processor", 0xFF47C797, {}, 0.0)
    {
    }

    void prepareToPlay(double, int) override {}

protected:
    void processAudio(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};

// The plain value of a parameter.
inline float plainValue(ambient::BaseProcessor& processor, const char* id)
{
    // The id must be one the layout declares, since getParameter gives null for others.
    auto* parameter = processor.parameters.getParameter(id);
    return parameter->convertFrom0to1(parameter->getValue());
}

} // namespace editor_test
