#pragma once

// Which file each render reads and where it writes, decided before anything is rendered, so that a
// command line that would overwrite one of its own inputs is refused whole.

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace nimbet::render
{

struct RenderJob
{
    std::optional<juce::File> input; // none: the built-in demo phrase
    juce::File output;
};

struct JobPlan
{
    std::vector<RenderJob> jobs;
    juce::String error; // empty when every job may go ahead
};

// One job per input (or one for the demo phrase). An output folder takes each input under its own
// name with ".wav"; an output file takes the only input; without an output it is nimbet-demo.wav in
// the working folder. Refused: an output that is one of the
// inputs (however the path is spelled, through links too) and two inputs that would share an output.
JobPlan planJobs(const std::vector<juce::File>& inputs, const std::optional<juce::File>& output,
                 bool outputIsFolder, const juce::File& workingDirectory);

// True when both name one existing file: the same device and inode, whatever the spelling or links.
bool isSameFile(const juce::File& a, const juce::File& b);

} // namespace nimbet::render
