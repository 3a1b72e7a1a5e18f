/*
 * Runs a text box that stays hidden until open shows it, hooks it to the desktop's mouse and focus
 * events and starts a timer if the keys did not come at once. close undoes all of this. A press
 * outside is only reported through onClickOutside, so hiding the box is left to the owner.
 */
#include "framework/editor/ValueEntry.h"

namespace ambient
{

ValueEntry::ValueEntry()
{
    setSelectAllWhenFocused(true);
    setVisible(false);
}

ValueEntry::~ValueEntry()
{
    stopTimer();
    juce::Desktop::getInstance().removeGlobalMouseListener(&clickWatch);
    juce::Desktop::getInstance().removeFocusChangeListener(this);
}

void ValueEntry::open(juce::Rectangle<int> area, const juce::String& text)
{
    setBounds(area);
    setText(text, false);
    setVisible(true);
    selectAll();
    juce::Desktop::getInstance().addGlobalMouseListener(&clickWatch);
    juce::Desktop::getInstance().addFocusChangeListener(this);

    retriesLeft = focusRetryLimitMs / focusRetryMs;
    takeKeys();
    if (!hasKeyboardFocus(false))
        startTimer(focusRetryMs);
}

bool ValueEntry::close()
{
    stopTimer();
    juce::Desktop::getInstance().removeGlobalMouseListener(&clickWatch);
    juce::Desktop::getInstance().removeFocusChangeListener(this);

    // Read before hiding, because a hidden component loses the keyboard focus and the answer would
    // then be false.
    const bool hadKeys = isVisible() && hasKeyboardFocus(false);
    setVisible(false);
    return hadKeys;
}

void ValueEntry::takeKeys()
{
    if (!isShowing())
        return;

    // JUCE hands a component the keys only while its window has the input focus, and asks for that
    // focus only once; the window may get it a moment later.
    if (auto* peer = getPeer(); peer != nullptr && !peer->isFocused())
        peer->grabFocus();
    grabKeyboardFocus();
    if (hasKeyboardFocus(false))
        selectAll();
}

void ValueEntry::timerCallback()
{
    // The tests run left to right, so a retry is spent only on a tick that finds the box open
    // without the keys: 1000 / 25 = 40 tries, and the 41st tick stops the timer.
    if (!isVisible() || hasKeyboardFocus(false) || --retriesLeft < 0)
    {
        stopTimer();
        return;
    }
    takeKeys();
}

void ValueEntry::globalFocusChanged(juce::Component*)
{
    takeKeysBack();
}

void ValueEntry::ClickWatch::mouseDown(const juce::MouseEvent& e)
{
    auto* clicked = e.eventComponent;
    if (clicked == &entry || entry.isParentOf(clicked) || !entry.isVisible())
        return;
    if (entry.onClickOutside)
        entry.onClickOutside();
}

} // namespace ambient
