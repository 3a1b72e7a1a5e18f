/*
 * Builds a control's menu, adds the host's items and shows it. Plug-in items have IDs below
 * firstHostItem and host items start there, which is how the callback in show tells them apart.
 * appendHostItems has to run before show, which takes the menu by value. While the menu is open a
 * global mouse listener notes right-clicks, and a dismissal then leads to the menu of the control
 * that was clicked.
 */
#include "framework/editor/ControlMenu.h"

#include <cmath>
#include <memory>

namespace ambient::controlMenu
{
namespace
{
// The range is a float that may differ slightly from a step; a value between steps, such as 0.07,
// ticks nothing.
constexpr float rangeTickTolerance = 0.0005f;

// Copies the host's items with fresh IDs, keeping their actions; submenus likewise.
juce::PopupMenu renumbered(const juce::PopupMenu& source, int& nextID)
{
    juce::PopupMenu copy;

    for (juce::PopupMenu::MenuItemIterator it(source); it.next();)
    {
        // This is a copy, so the host's own menu keeps its IDs.
        auto item = it.getItem();

        // nextID is shared by reference through the recursion, so IDs stay unique across all
        // levels. A submenu's parent item gets none.
        if (item.subMenu != nullptr)
            item.subMenu = std::make_unique<juce::PopupMenu>(renumbered(*item.subMenu, nextID));
        else if (!item.isSeparator && !item.isSectionHeader)
            item.itemID = nextID++;

        copy.addItem(std::move(item));
    }

    return copy;
}
// Remembers the component a right-click lands on while a menu is open.
struct RightClickWatch : juce::MouseListener
{
    void mouseDown(const juce::MouseEvent& e) override
    {
        if (e.mods.isPopupMenu())
            clicked = e.eventComponent;
    }

    // Becomes null if the component is deleted before the menu closes.
    juce::Component::SafePointer<juce::Component> clicked;
};

// Opens the menu of the control that holds the component, once the closing menu is gone.
void openMenuOf(juce::Component* clicked)
{
    // The click may land on a child of the control, so the search starts at the component itself
    // and climbs its parents.
    for (auto* c = clicked; c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<ContextMenuTarget*>(c) != nullptr)
        {
            juce::MessageManager::callAsync(
                [owner = juce::Component::SafePointer<juce::Component>(c)]
                {
                    // Checked again because the control can be deleted or hidden before the
                    // message arrives.
                    if (auto* menuOwner = dynamic_cast<ContextMenuTarget*>(owner.getComponent());
                        menuOwner != nullptr && owner->isShowing())
                        menuOwner->showContextMenu();
                });
            return;
        }
}
} // namespace

juce::String rangeStepText(float range)
{
    if (range <= 0.0f)
        return "Off";
    // The bytes are the UTF-8 plus-minus sign; 0.25 reads "±25 %".
    return juce::String::fromUTF8("\xc2\xb1") + juce::String(juce::roundToInt(100.0f * range)) + " %";
}

juce::PopupMenu build(const ControlMenuSpec& spec)
{
    juce::PopupMenu menu;

    if (spec.canTypeValue)
        menu.addItem(typeValue, "Type a value...");
    menu.addItem(resetToDefault, "Reset to default");

    if (spec.hasRange)
    {
        // A step's ID is its index plus firstRangeStep, so 0.1 at index 2 gets 12.
        juce::PopupMenu ranges;
        for (size_t i = 0; i < rangeSteps.size(); ++i)
            ranges.addItem(firstRangeStep + static_cast<int>(i), rangeStepText(rangeSteps[i]), true,
                           std::abs(spec.currentRange - rangeSteps[i]) < rangeTickTolerance);

        menu.addSeparator();
        menu.addSubMenu("Random range", ranges);
        menu.addItem(drawRange, "Draw range with the mouse");
    }

    return menu;
}

bool appendHostItems(juce::PopupMenu& menu, juce::Component& control,
                     const juce::AudioProcessorParameter* parameter)
{
    if (parameter == nullptr)
        return false;

    // The control may be the editor itself, which a search of the parents alone would miss.
    auto* editor = dynamic_cast<juce::AudioProcessorEditor*>(&control);
    if (editor == nullptr)
        editor = control.findParentComponentOfClass<juce::AudioProcessorEditor>();

    auto* host = editor != nullptr ? editor->getHostContext() : nullptr;
    const auto hostMenu = host != nullptr ? host->getContextMenuForParameter(parameter) : nullptr;

    if (hostMenu == nullptr)
        return false;

    auto items = hostMenu->getEquivalentPopupMenu();
    // Separators are not counted, so a menu of nothing else adds no stray separator here.
    if (items.getNumItems() == 0)
        return false;

    int nextID = firstHostItem;
    const auto hostItems = renumbered(items, nextID);
    menu.addSeparator();
    for (juce::PopupMenu::MenuItemIterator it(hostItems); it.next();)
        menu.addItem(it.getItem());
    return true;
}

void show(juce::PopupMenu menu, juce::Component& control, std::function<void(int)> onChosen)
{
    // The menu opens in a window of its own, which would otherwise draw in JUCE's default look.
    menu.setLookAndFeel(&control.getLookAndFeel());
    juce::Component::SafePointer<juce::Component> target(&control);
    // The desktop holds a plain pointer to the listener; the callback's shared copy keeps it alive
    // until it is removed there.
    auto watch = std::make_shared<RightClickWatch>();
    juce::Desktop::getInstance().addGlobalMouseListener(watch.get());

    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&control),
                       [target, watch, chosen = std::move(onChosen)](int result)
                       {
                           juce::Desktop::getInstance().removeGlobalMouseListener(watch.get());

                           // A result of 12 goes to onChosen, 1003 matches neither branch as the
                           // item runs its own action, and 0 means dismissed, where a noted
                           // right-click may open the next menu.
                           if (target != nullptr && result > 0 && result < firstHostItem && chosen)
                               chosen(result);
                           else if (result == 0)
                               openMenuOf(watch->clicked);
                       });
}

} // namespace ambient::controlMenu
