#pragma once

// Implemented by controls that stand for a parameter and can report their own view of it (a choice
// control answers with its selected index) without the caller knowing the control's class.

#include <juce_core/juce_core.h>

#include <optional>

namespace vx::layout
{

class ParameterView
{
public:
    virtual ~ParameterView() = default;

    // The control's value for this key, or nothing when it has none.
    virtual std::optional<juce::var> viewValue(const juce::Identifier& key) const = 0;
};

} // namespace vx::layout
