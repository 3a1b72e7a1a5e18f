#pragma once

// Lets a termination signal (SIGTERM, as a session manager or `kill` sends it) ask the app to quit the
// way closing its window does, so that the effect's state and the audio settings are saved first.
// JUCE already turns Ctrl+C (SIGINT) into a quit.

#include <functional>

namespace nimbet::standalone
{

// Installs the handler; `onQuitRequest` then runs on the message thread after each SIGTERM.
// Call once, on the message thread, after JUCE's message manager exists.
void quitOnTerminationSignal(std::function<void()> onQuitRequest);

} // namespace nimbet::standalone
