#pragma once

// Renders every job of a command line: one worker thread per processor core (no more than there are
// jobs), each with a plug-in instance of its own made afresh for every file, so that a file sounds
// the same whichever worker takes it and whatever was rendered before it. A job that fails is
// reported and the others go on.

#include "tools/render/AudioFiles.h"
#include "tools/render/ProgressBoard.h"
#include "tools/render/RenderJobs.h"

#include <optional>

namespace nimbet::render
{

// What every file is rendered with.
struct RenderRecipe
{
    juce::File plugin;
    juce::MemoryBlock state;          // the format host's state of a plug-in given the sound
    std::optional<double> sampleRate; // none: each input's own, 48 kHz for the demo phrase
    int blockSize = 512;
    double tempoBpm = 120.0;
    std::optional<double> tailSeconds; // none: until the output goes quiet, at most longestTailSeconds
    double longestTailSeconds = 0.0;   // the tail the plug-in reports
    SampleFormat format = SampleFormat::int24;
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
