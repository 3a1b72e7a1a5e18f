#pragma once

// Runs the command-line tools and the app the tests look at the build through.

#include <juce_core/juce_core.h>

#include <optional>
#include <sys/types.h>

namespace nimbet::formats::test
{

struct CommandRun
{
    int exitCode = -1;   // -1 when the command died of a signal or could not start
    juce::String output; // stdout and stderr together
};

// Runs a program (looked up on PATH) with these arguments and extra environment variables, and
// waits for it.
CommandRun runCommand(const juce::StringArray& command, const juce::StringPairArray& environment = {});

// True when the program is on PATH.
bool haveCommand(const juce::String& name);

// A program started in the background, with its own HOME and its output going to a file. Killed
// when it goes out of scope still running.
class BackgroundProcess
{
public:
    BackgroundProcess(const juce::String& program, const juce::File& home, const juce::File& log);
    ~BackgroundProcess();

    bool started() const { return pid > 0; }
    pid_t processId() const { return pid; }

    // The exit status once the process has ended within the time, else nullopt. -1 for a signal.
    std::optional<int> waitForExit(int milliseconds);

    void sendSignal(int signal);

private:
    pid_t pid = -1;
    std::optional<int> exitStatus;
};

} // namespace nimbet::formats::test
