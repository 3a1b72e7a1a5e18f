#include "framework/editor/AccessibleHelp.h"

#include "toolkit/ComponentTags.h"

namespace ambient
{

void describeControl(juce::Component& component, const juce::String& helpName, const juce::String& helpText)
{
    vx::setHelp(component, helpName, helpText);
    component.setTitle(helpName);
    // Buttons report their tooltip as help, which would also pop up over the help bar; the
    // description reaches screen readers without it.
    component.setDescription(helpText);
    component.setHelpText(helpText);
}

} // namespace ambient
