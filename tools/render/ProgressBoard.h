#pragma once

// What the render tool tells the user while several renders run at once: on a terminal, one progress
// line per render in flight, redrawn in place below the messages, which scroll above it; elsewhere
// (a log, a pipe) the messages alone, one whole line at a time. Any thread may call it.

#include <juce_core/juce_core.h>

#include <mutex>
#include <vector>

namespace nimbet::render
{

class ProgressBoard
{
public:
    // showBars: draw the progress lines (stderr is a terminal). The messages go out either way.
    explicit ProgressBoard(bool showBars);
    ~ProgressBoard();

    // A line for one render; returns its slot for update() and remove().
    int add(const juce::String& name);
    void update(int slot, double fraction);
    void remove(int slot);

    // A whole line on stdout (say) or stderr (warn), printed above the progress lines.
    void say(const juce::String& text);
    void warn(const juce::String& text);

    ProgressBoard(const ProgressBoard&) = delete;
    ProgressBoard& operator=(const ProgressBoard&) = delete;

private:
    struct Line
    {
        juce::String name;
        int percent = 0;
        bool inUse = false;
    };

    void print(FILE* stream, const juce::String& text);
    void erase();
    void draw();

    const bool showBars;
    std::mutex lock;
    std::vector<Line> lines;
    int drawnLines = 0;
};

// Whether stderr is an interactive terminal.
bool stderrIsTerminal();

} // namespace nimbet::render
