#pragma once

// One dice button per layout section: a click randomises only the parameters whose controls sit in
// that section. The buttons find their parameters through the layout-binding tags of the owner's
// children, so whatever the editor puts into a section's cells is covered.

#include "toolkit/IconButton.h"
#include "toolkit/layout/LayoutResult.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace vx
{

class SectionDice
{
public:
    using Filter = std::function<bool(const juce::String& parameterID)>;
    using Action = std::function<void(const juce::String& sectionID, const juce::StringArray& parameterIDs)>;
    // Per section ID: help text and click function replacing the randomising one.
    using CustomEntries = std::map<juce::String, std::pair<juce::String, std::function<void()>>>;

    SectionDice() = default;
    ~SectionDice();

    void attach(juce::Component& owner, const layout::Result& layout, Filter filter, Action action,
                const CustomEntries& customEntries, const juce::String& helpText);

    bool isAttached() const { return owner != nullptr; }
    const layout::Result* getLayout() const { return layout; }

    // The parameter IDs bound to controls in the section's cells, in the order they are met walking
    // the owner's children depth-first. Hidden controls (and their children) are left out when
    // visibleOnly is set.
    juce::StringArray collect(const juce::String& sectionID, bool visibleOnly) const;

    // (cell name, button), in section order.
    const std::vector<std::pair<juce::String, std::unique_ptr<IconButton>>>& getButtons() const
    {
        return buttons;
    }

private:
    juce::Component* owner = nullptr;
    const layout::Result* layout = nullptr;
    Filter filter;
    Action action;
    std::vector<std::pair<juce::String, std::unique_ptr<IconButton>>> buttons;

    JUCE_DECLARE_NON_COPYABLE(SectionDice)
};

} // namespace vx
