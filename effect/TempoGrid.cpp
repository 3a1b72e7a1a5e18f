#include "TempoGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace diriz_azurova
{

namespace
{
// A line this close after a sample still counts as on it: the song position arrives as a double that
// differs in its last bits from one block size to another, and a line computed on a sample must not
// slip to the next one for that.
constexpr double onSampleTolerance = 1.0e-6;

// Song positions beyond this (about 30 000 years at 999 BPM) are garbage from the host.
constexpr double largestUsablePpq = 1.0e12;

int64_t firstSampleAtOrAfter(double line) noexcept
{
    return static_cast<int64_t>(std::ceil(line - onSampleTolerance));
}

int32_t toCountdown(int64_t samples) noexcept
{
    return static_cast<int32_t>(std::clamp<int64_t>(samples, 1, std::numeric_limits<int32_t>::max()));
}
} // namespace

void TempoGrid::reset() noexcept
{
    nextLine = 0.0;
    locked = false;
    lineIndex = 0;
}

int32_t TempoGrid::countdownAtBlockStart(int64_t start, const ambient::Transport& transport, double beats,
                                         double sampleRate) noexcept
{
    samplesPerBeat = 60.0 * sampleRate / ambient::tempoOf(transport);
    gridBeats = beats;
    step = std::max(beats * samplesPerBeat, 1.0);

    locked = transport.isPlayingAtAPosition() && std::isfinite(*transport.ppqPosition) &&
             std::abs(*transport.ppqPosition) < largestUsablePpq;
    if (locked)
    {
        // Lines up to one sample before this block started their grains in the block before.
        blockPpq = *transport.ppqPosition;
        blockStart = start;
        const double earliest = blockPpq - (1.0 - onSampleTolerance) / samplesPerBeat;
        lineIndex = static_cast<int64_t>(std::floor(earliest / gridBeats)) + 1;
        nextLine = static_cast<double>(start) +
                   (static_cast<double>(lineIndex) * gridBeats - blockPpq) * samplesPerBeat;
    }

    // A free grid left behind (Sync or the engine switched on after a while) starts at once.
    return toCountdown(std::max<int64_t>(firstSampleAtOrAfter(nextLine) - start, 0) + 1);
}

int32_t TempoGrid::countdownAfterStart(int64_t now) noexcept
{
    if (locked)
    {
        ++lineIndex;
        nextLine = static_cast<double>(blockStart) +
                   (static_cast<double>(lineIndex) * gridBeats - blockPpq) * samplesPerBeat;
    }
    else
        nextLine += step;

    int64_t at = firstSampleAtOrAfter(nextLine);
    if (at <= now)
    {
        // Lines closer than a sample, or a free grid far behind: one grain a sample at most, and the free
        // grid picks up from here.
        if (!locked)
            nextLine = static_cast<double>(now) + step;
        at = std::max(firstSampleAtOrAfter(nextLine), now + 1);
    }
    return toCountdown(at - now);
}

} // namespace diriz_azurova
