/*
 * Keeps flags and help texts in each component's own property set, and tells whether a component
 * is on dark by reading those flags up the parent chain.
 */
#include "toolkit/ComponentTags.h"

#include "toolkit/PropertyKeys.h"

namespace vx
{

bool isOnDark(const juce::Component& component)
{
    int offset = 0; // y of the component in the coordinates of the ancestor being looked at
    for (auto* p = &component; p != nullptr; p = p->getParentComponent())
    {
        const auto& properties = p->getProperties();
        // A flag set to false ends the walk too, so a light area can sit inside a dark one.
        if (const auto* flag = properties.getVarPointer(keys::vxOnDark))
            return static_cast<bool>(*flag);

        // A component's own band is skipped because it describes the area for its children. With
        // an ancestor band of 40, a child whose bottom edge is at 41 still counts as inside.
        if (p != &component)
            if (const auto* band = properties.getVarPointer(keys::vxDarkTop))
                return static_cast<int>(*band) + 1 >= offset + component.getHeight();

        offset += p->getY();
    }
    return false;
}

void markOnDark(juce::Component& component)
{
    component.getProperties().set(keys::vxOnDark, true);
    component.repaint();
}

void setHelp(juce::Component& component, const juce::String& name, const juce::String& text)
{
    auto& properties = component.getProperties();
    properties.set(keys::vxHelpName, name);
    properties.set(keys::vxHelpText, text);
}

void setHelpHint(juce::Component& component, const juce::String& hint)
{
    component.getProperties().set(keys::vxHelpHint, hint);
}

} // namespace vx
