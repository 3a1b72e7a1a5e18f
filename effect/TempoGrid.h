// Where the Density engine starts its grains while Sync is on: on the lines of a note-value grid.
//
// While the transport plays, the grid is laid over the song position, so a grain starts on every
// division as a drummer counts them, whatever happened before (a jump, a loop, a tempo change). While
// it is stopped the grid runs free at the same spacing from the last line. A line starts its grain on
// the first sample at or after it; both ways give the same samples whatever the host's block size,
// because lines are computed from the song position or from each other, never from block boundaries.
//
// Times are absolute sample counts of the engine (its clock since prepare), fractional for lines.
#pragma once

#include "GrainSettings.h"

#include <cstdint>

namespace diriz_azurova
{

class TempoGrid
{
public:
    // The next line is at sample 0: a free-running grid starts with a grain at once.
    void reset() noexcept;

    // At the first sample of a block (absolute sample blockStart): the samples until the next grain,
    // counted as the engine's density countdown (1 = this sample).
    int32_t countdownAtBlockStart(int64_t blockStart, const ambient::Transport& transport, double gridBeats,
                                  double sampleRate) noexcept;

    // After a grain started at absolute sample now: the countdown to the next one (at least 1).
    int32_t countdownAfterStart(int64_t now) noexcept;

    double nextLinePosition() const noexcept { return nextLine; }

private:
    double nextLine = 0.0;
    double step = 1.0; // samples between lines

    // While locked to the song: the next line's index on the grid and the block it was computed in.
    bool locked = false;
    int64_t lineIndex = 0;
    double gridBeats = 0.25;
    double samplesPerBeat = 1.0;
    double blockPpq = 0.0;
    int64_t blockStart = 0;
};

} // namespace diriz_azurova
