#pragma once

// Gives a control its help-bar texts and the same texts for screen readers: the help name becomes
// the accessible title, the help text its description and help.

#include <juce_gui_basics/juce_gui_basics.h>

namespace ambient
{

void describeControl(juce::Component& component, const juce::String& helpName, const juce::String& helpText);

} // namespace ambient
