/*
 * Creates the dice buttons for a layout's sections and works out which parameters each one covers.
 * Attaching decides per section whether a button is worthwhile; a click then collects the
 * section's parameter IDs afresh and hands them to the action. Both go through the same walk over
 * the owner's component tree, which matches controls to sections by cell name. The owner and the
 * layout are held as plain pointers, so both must stay alive while buttons can be clicked or IDs
 * collected.
 */
#include "toolkit/layout/SectionDice.h"

#include "toolkit/ComponentTags.h"
#include "toolkit/PropertyKeys.h"

namespace vx
{
namespace
{
// The single ID is added ahead of the list because collect falls back to the first entry as the
// cell name.
juce::StringArray boundIDs(const juce::Component& component)
{
    juce::StringArray ids;
    const auto& properties = component.getProperties();

    if (const auto* id = properties.getVarPointer(keys::vxParameterID))
        ids.add(id->toString());

    if (const auto* list = properties.getVarPointer(keys::vxParameterIDs))
        if (const auto* array = list->getArray())
            for (const auto& id : *array)
                ids.add(id.toString());

    return ids;
}

template<typename Visit>
void walk(const juce::Component& parent, bool visibleOnly, Visit&& visit)
{
    for (auto* child : parent.getChildren())
    {
        // Skipping here also skips everything below the hidden child, whatever its own visibility
        // flag says.
        if (visibleOnly && !child->isVisible())
            continue;

        visit(*child);
        walk(*child, visibleOnly, visit);
    }
}
} // namespace

SectionDice::~SectionDice()
{
    // The buttons may be children of an owner that outlives us.
    buttons.clear();
    action = nullptr;
    filter = nullptr;
}

void SectionDice::attach(juce::Component& newOwner, const layout::Result& newLayout, Filter newFilter,
                         Action newAction, const CustomEntries& customEntries, const juce::String& helpText)
{
    owner = &newOwner;
    layout = &newLayout;
    filter = std::move(newFilter);
    action = std::move(newAction);
    // Attaching again starts over, so buttons from an earlier layout do not pile up on the owner.
    buttons.clear();

    for (const auto& section : layout->sections)
    {
        if (section.diceCell.isEmpty())
            continue;

        const auto custom = customEntries.find(section.name);
        const bool hasCustom = custom != customEntries.end();

        // Hidden controls count here, since they may be showing by the time of a click. A section
        // with no matching parameters gets no button unless it has a custom entry, so the controls
        // must already be in the owner before attaching.
        if (!hasCustom && collect(section.name, false).isEmpty())
            continue;

        auto button = std::make_unique<IconButton>(section.diceCell, iconDice);
        const auto helpName = "Random " + section.title;
        const auto text = hasCustom ? custom->second.first : helpText;
        setHelp(*button, helpName, text);
        button->setTitle(helpName);
        button->setTooltip(helpName);
        button->setWantsKeyboardFocus(true);
        button->setDescription(text);

        if (hasCustom)
        {
            button->onClick = custom->second.second;
        }
        else
        {
            // Copied by value so that the handler does not depend on the loop's section reference.
            const auto sectionID = section.name;
            button->onClick = [this, sectionID]
            {
                if (!action)
                    return;
                // Collected at click time, so controls hidden at that moment, such as those on
                // another page, keep their values.
                const auto ids = collect(sectionID, true);
                if (!ids.isEmpty())
                    action(sectionID, ids);
            };
        }

        // addChildComponent leaves the visibility flag alone, so it is set here. Bounds are not
        // set; the caller can place the button by the cell name stored with it.
        button->setVisible(true);
        owner->addChildComponent(*button);
        buttons.emplace_back(section.diceCell, std::move(button));
    }
}

juce::StringArray SectionDice::collect(const juce::String& sectionID, bool visibleOnly) const
{
    juce::StringArray result;
    if (owner == nullptr || layout == nullptr)
        return result;

    const auto* section = layout->findSection(sectionID);
    if (section == nullptr)
        return result;

    const auto& cellNames = section->cellNames;

    walk(*owner, visibleOnly,
         [&](const juce::Component& child)
         {
             const auto ids = boundIDs(child);
             if (ids.isEmpty())
                 return;

             const auto* cellTag = child.getProperties().getVarPointer(keys::vxLayoutCell);
             // An explicit cell tag wins; an untagged control is taken to sit in the cell named
             // after its first ID.
             const auto cell = cellTag != nullptr ? cellTag->toString() : ids[0];

             if (!cellNames.contains(cell))
                 return;

             // An empty filter accepts every ID, and an ID bound to several controls is reported
             // once.
             for (const auto& id : ids)
                 if ((!filter || filter(id)) && !result.contains(id))
                     result.add(id);
         });

    return result;
}

} // namespace vx
