/*
 * Draws a percentage bar on stderr, using a carriage return to rewrite the line only when the
 * whole percent changes. finish() ends the line and switches the bar off, so later updates print
 * nothing and the destructor adds no second newline.
 */
#include "tools/render/ProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace nimbet::render
{

namespace
{
constexpr int barWidth = 40;
}

bool stderrIsTerminal()
{
    return isatty(STDERR_FILENO) != 0;
}

ProgressBar::ProgressBar(bool enabled)
    : active(enabled)
{
}

ProgressBar::~ProgressBar()
{
    finish();
}

void ProgressBar::update(double fraction)
{
    if (!active)
        return;

    const int percent = std::clamp(static_cast<int>(fraction * 100.0), 0, 100);

    if (percent == lastPercent)
        return;

    lastPercent = percent;
    // Rounds down: 37 % gives 14 marks and 26 dots.
    const int filled = percent * barWidth / 100;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(barWidth - filled), '.');
    std::fprintf(stderr, "\rrendering [%s] %3d %%", bar.c_str(), percent);
    std::fflush(stderr);
}

void ProgressBar::finish()
{
    if (!active)
        return;

    active = false;
    std::fputs("\n", stderr);
    std::fflush(stderr);
}

} // namespace nimbet::render
