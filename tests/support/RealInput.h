#pragma once

// Real mouse clicks and key strokes for the tests that need a display: xdotool sends them through the
// X server (its XTEST extension), so they reach a window as a user's would, window manager and focus
// rules included. Header-only on JUCE's core and events, so any test executable can use it.

#include "tests/support/CommandRunner.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// JUCE's Linux message loop step (not in its public headers).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace nimbet::test
{

inline bool haveXdotool()
{
    return runShell("command -v xdotool").exitCode == 0;
}

inline bool xdotool(const juce::String& arguments)
{
    return runShell("xdotool " + arguments.toStdString()).exitCode == 0;
}

// The xdotool command that moves the pointer there and lets the windows under it hear of it. (Its
// --sync waits for the pointer to move, which takes seconds when it is there already.)
inline juce::String moveTo(juce::Point<int> screenPosition)
{
    return "mousemove " + juce::String(screenPosition.x) + " " + juce::String(screenPosition.y) +
           " sleep 0.05";
}

// Button 1 is the left, 3 the right one. The button stays down for a tenth of a second, as under a
// finger: JUCE's menus look at the buttons on a timer and miss a press shorter than its period.
inline bool clickAt(juce::Point<int> screenPosition, int button = 1)
{
    const auto b = juce::String(button);
    return xdotool(moveTo(screenPosition) + " mousedown " + b + " sleep 0.1 mouseup " + b);
}

// Back to the middle of the screen, where Xvfb starts it: later tests and tools on the same display
// place their windows away from it.
inline bool parkPointer()
{
    const auto size =
        juce::StringArray::fromTokens(juce::String(runShell("xdotool getdisplaygeometry").output), " \n", "");
    return size.size() >= 2 && xdotool(moveTo({size[0].getIntValue() / 2, size[1].getIntValue() / 2}));
}

// Into whichever window has the X input focus.
inline bool typeText(const juce::String& text)
{
    return xdotool("type --delay 20 " + juce::String(shellQuoted(text.toStdString())));
}

inline bool pressKey(const juce::String& keyName)
{
    return xdotool("key " + keyName);
}

// Serves the message loop until the condition holds or the time is up; returns the condition.
inline bool pumpUntil(const std::function<bool()>& condition, int milliseconds = 3000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(2);
    }
    return true;
}

} // namespace nimbet::test
