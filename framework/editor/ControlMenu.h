#pragma once

// The right-click menu of a knob or switch: typing a value, the reset, the random range, and under
// them the host's own items for the parameter (automation, MIDI learn) where the host offers them.
// It is the way to the random range on desktops whose window manager takes Alt+drag for itself.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace ambient
{

// What the control offers; the menu is built from this alone.
struct ControlMenuSpec
{
    bool canTypeValue = false;
    bool hasRange = false;     // a random range hook exists
    float currentRange = 0.0f; // ticks the matching range step
};

// A control with a right-click menu: while one control's menu is open, a right-click on another (or the
// same) control reaches that control through this.
class ContextMenuTarget
{
public:
    virtual ~ContextMenuTarget() = default;
    virtual void showContextMenu() = 0;
};

namespace controlMenu
{
enum ItemID
{
    typeValue = 1,
    resetToDefault,
    drawRange,
    firstRangeStep = 10,
    // Host items are renumbered from here: JUCE hands them over with ID 0, which a menu never
    // triggers.
    firstHostItem = 1000
};

// Random ranges the menu offers, as half-widths of the travel.
constexpr std::array<float, 5> rangeSteps{0.0f, 0.05f, 0.1f, 0.25f, 0.5f};

juce::String rangeStepText(float range);
juce::PopupMenu build(const ControlMenuSpec& spec);

// Appends the host's items for the parameter below a separator, when the control lies in an editor
// whose host offers a context menu for it; returns whether it did.
bool appendHostItems(juce::PopupMenu& menu, juce::Component& control,
                     const juce::AudioProcessorParameter* parameter);

// Shows the menu next to the control, in the control's look, and hands the chosen plug-in item to
// onChosen (host items carry their own actions). Nothing is called once the control is gone. A
// right-click on a control while it is open closes it and opens that control's menu (the open menu
// holds the mouse, so the click itself would only close it: two right-clicks ended with no menu).
void show(juce::PopupMenu menu, juce::Component& control, std::function<void(int)> onChosen);
} // namespace controlMenu

} // namespace ambient
