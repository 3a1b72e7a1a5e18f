#pragma once

// Runs a shell command line for the tests that drive the build's programs the way a user would, and
// collects what it printed. Plain standard C++ and POSIX, so every test executable can link it whatever
// JUCE modules it carries.

#include <string>
#include <vector>

namespace nimbet::test
{

struct CommandOutput
{
    int exitCode = -1;  // -1 when the command died of a signal or could not start
    std::string output; // stdout and stderr together
};

// The argument in single quotes, safe to paste into a shell command line.
std::string shellQuoted(const std::string& argument);

// Runs the line with sh, stdin from /dev/null and stderr into stdout, and waits for it.
CommandOutput runShell(const std::string& commandLine);

} // namespace nimbet::test
