#pragma once

// A one-line progress bar on stderr, redrawn in place; silent when stderr is not a terminal so
// that logs stay readable.

#include <juce_core/juce_core.h>

namespace nimbet::render
{

class ProgressBar
{
public:
    explicit ProgressBar(bool enabled);
    ~ProgressBar();

    void update(double fraction);
    void finish();

    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

private:
    bool active;
    int lastPercent = -1;
};

// Whether stderr is an interactive terminal.
bool stderrIsTerminal();

} // namespace nimbet::render
