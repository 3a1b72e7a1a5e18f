/*
 * Keeps a control's binding in the component's own property set, so binding it again replaces the
 * earlier tags.
 */
#include "toolkit/layout/LayoutBinding.h"

#include "toolkit/PropertyKeys.h"

namespace vx::layout
{

void bindToCell(juce::Component& component, const juce::String& parameterID, const juce::String& cellName)
{
    auto& properties = component.getProperties();
    properties.set(keys::vxSecondaryView, false);
    // Setting the other keys would leave an earlier vxParameterIDs in place beside the new
    // vxParameterID.
    properties.remove(keys::vxParameterIDs);
    properties.set(keys::vxParameterID, parameterID);
    properties.set(keys::vxLayoutCell, cellName.isEmpty() ? parameterID : cellName);
}

} // namespace vx::layout
