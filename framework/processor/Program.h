#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace ambient
{

// A value in the parameter's plain units: choices by index, switches as 0 or 1.
struct ProgramValue
{
    juce::String parameterID;
    float value = 0.0f;
};

struct Program
{
    juce::String name;
    std::vector<ProgramValue> values;
};

} // namespace ambient
