#pragma once

// The box a knob opens over its readout for typing a value. It has the keys as soon as it opens,
// however it was opened. Chosen with the mouse from the knob's menu, the click lands in the menu's own
// window, which takes the X input focus with it and is gone by the time the box opens:
// - until the focus is back on the editor's window, JUCE gives the box no keys (a plug-in's window is
//   a child of the host's, and no host hands keys on to it: they come only with the focus), so the box
//   asks for them again until it has them, for a short while;
// - when the focus comes back, JUCE hands the keys to the component that had them when it left (the
//   knob's dial, which the right-click focused) without telling the box, so whenever the box is open
//   without the keys it takes them back. Anything that really takes the keys away (Tab, another
//   window) closes the box first.
// A click anywhere else closes it, whether it ever had the keys or not.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ambient
{

class ValueEntry : public juce::TextEditor, private juce::Timer, private juce::FocusChangeListener
{
public:
    ValueEntry();
    ~ValueEntry() override;

    // Shows the box with the text, all of it selected, and takes the keys.
    void open(juce::Rectangle<int> area, const juce::String& text);
    // Hides it; true when it had the keys, which its owner then gives back.
    bool close();

    // A press of the mouse outside the box while it is open (in any of this program's windows).
    std::function<void()> onClickOutside;

    // Takes the keys back while open, at once: for an owner that sees another component handed them
    // without the box being told.
    void takeKeysBack()
    {
        if (isVisible() && !hasKeyboardFocus(false))
            takeKeys();
    }

    // How often and how long the box asks for the keys again after opening.
    static constexpr int focusRetryMs = 25;
    static constexpr int focusRetryLimitMs = 1000;

private:
    void timerCallback() override;
    void globalFocusChanged(juce::Component* focusedComponent) override;
    void takeKeys();

    struct ClickWatch : juce::MouseListener
    {
        explicit ClickWatch(ValueEntry& entryToWatch)
            : entry(entryToWatch)
        {
        }
        void mouseDown(const juce::MouseEvent& e) override;
        ValueEntry& entry;
    };

    ClickWatch clickWatch{*this};
    int retriesLeft = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ValueEntry)
};

} // namespace ambient
