#pragma once

#include <memory>

// Renders every job of a command line: one worker thread per processor core (no more than there are
// jobs), each with a plug-in instance of its own made afresh for every file, so that a file sounds
// the same whichever worker takes it and whatever was rendered before it. A job that fails is
// reported and the others go on.

#include "tools/render/AudioFiles.h"
#include "tools/render/CommandLine.h"
#include "tools/render/ProgressBoard.h"
#include "tools/render/RenderJobs.h"

#include <optional>

namespace nimbet::render
{

// What every file is rendered with.
// What every file is rendered with: the command line's plug-in, sound (program or preset, settings),
// rate, block size, tempo, tail and sample format, and the tail the plug-in reports. Each instance is
// given the sound as the command line says, rather than a copy of another instance's state: JUCE's LV2
// host hands a plug-in its parameter values only with a block, so a state taken before one lacks them.
struct RenderRecipe
{
    Options options;
    double longestTailSeconds = 0.0;
    std::shared_ptr<const juce::MidiMessageSequence> midi; // from --midi, read once for every render
};

struct BatchOutcome
{
    int rendered = 0;
    int failed = 0;
    bool interrupted = false;
};

// Must be called on the message thread, which it keeps serving until every job is done: the
// workers set their plug-ins up through it.
BatchOutcome renderAll(const std::vector<RenderJob>& jobs, const RenderRecipe& recipe, ProgressBoard& board);

} // namespace nimbet::render
