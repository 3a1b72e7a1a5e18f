/*
 * Keeps a block of progress lines below the messages while several threads report. The reporting
 * calls take the lock, then erase the block, print or change something, and draw it again. erase()
 * and draw() take no lock themselves, since the mutex is not recursive, and rely on their caller
 * holding it.
 */
#include "tools/render/ProgressBoard.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace nimbet::render
{

namespace
{
constexpr int barWidth = 40;
constexpr int nameWidth = 24;

juce::String barFor(const juce::String& name, int percent)
{
    const int filled = percent * barWidth / 100;
    // A 30-character name keeps its first 21 characters plus "...", 24 in all, so the bars line
    // up.
    const auto shownName = name.length() > nameWidth ? name.substring(0, nameWidth - 3) + "..." : name;
    return shownName.paddedRight(' ', nameWidth) + " [" + juce::String::repeatedString("#", filled) +
           juce::String::repeatedString(".", barWidth - filled) + "] " +
           juce::String(percent).paddedLeft(' ', 3) + " %";
}
} // namespace

bool stderrIsTerminal()
{
    return isatty(STDERR_FILENO) != 0;
}

ProgressBoard::ProgressBoard(bool showProgressBars)
    : showBars(showProgressBars)
{
}

ProgressBoard::~ProgressBoard()
{
    const std::lock_guard guard(lock);
    erase();
}

int ProgressBoard::add(const juce::String& name)
{
    const std::lock_guard guard(lock);
    // Freed slots are reused and lines are never taken out of the vector, so the slot numbers
    // handed out stay valid.
    auto free = std::find_if(lines.begin(), lines.end(), [](const Line& line) { return !line.inUse; });

    if (free == lines.end())
        free = lines.insert(lines.end(), Line{});

    *free = Line{name, 0, true};
    erase();
    draw();
    return static_cast<int>(free - lines.begin());
}

void ProgressBoard::update(int slot, double fraction)
{
    const std::lock_guard guard(lock);
    auto& line = lines[static_cast<size_t>(slot)];
    const int percent = std::clamp(static_cast<int>(fraction * 100.0), 0, 100);

    if (percent == line.percent)
        return;

    line.percent = percent;
    erase();
    draw();
}

void ProgressBoard::remove(int slot)
{
    const std::lock_guard guard(lock);
    lines[static_cast<size_t>(slot)].inUse = false;
    erase();
    draw();
}

void ProgressBoard::say(const juce::String& text)
{
    print(stdout, text);
}

void ProgressBoard::warn(const juce::String& text)
{
    print(stderr, "nimbet-render: " + text);
}

void ProgressBoard::print(FILE* stream, const juce::String& text)
{
    const std::lock_guard guard(lock);
    erase();
    std::fputs((text + "\n").toRawUTF8(), stream);
    // Flushed before draw(), so that a message on stdout reaches the terminal ahead of the bars on
    // stderr.
    std::fflush(stream);
    draw();
}

// The progress lines sit at the bottom of the terminal; the cursor rests below the last one.
void ProgressBoard::erase()
{
    // Without bars the count stays 0, which keeps escape codes out of logs.
    if (drawnLines == 0)
        return;

    std::fprintf(stderr, "\x1b[%dA\x1b[J", drawnLines);
    std::fflush(stderr);
    drawnLines = 0;
}

void ProgressBoard::draw()
{
    if (!showBars)
        return;

    // Adds to drawnLines, so erase() must have reset it first, or the next erase would climb too
    // far and wipe messages.
    for (const auto& line : lines)
        if (line.inUse)
        {
            std::fputs(("rendering " + barFor(line.name, line.percent) + "\n").toRawUTF8(), stderr);
            ++drawnLines;
        }

    std::fflush(stderr);
}

} // namespace nimbet::render
