#pragma once

// Tags the framework puts on components for the painters and the help bar.

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx
{

// True when the component lies on a dark area. Walking up from the component, the first vxOnDark
// flag or ancestor's vxDarkTop band decides; the component is inside a band when its bottom edge
// reaches at most one pixel below it.
bool isOnDark(const juce::Component& component);

void markOnDark(juce::Component& component);

void setHelp(juce::Component& component, const juce::String& name, const juce::String& text);

// A hint on how to use the control ("Right-click: ..."), which the help bar shows after the text.
void setHelpHint(juce::Component& component, const juce::String& hint);

} // namespace vx
