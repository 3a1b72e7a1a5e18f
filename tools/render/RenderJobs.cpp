/*
 * Pairs each input with an output, then checks the pairs for clashes, stopping at the first job
 * that has one. The job list is filled even when an error is set, so look at the error before
 * using it.
 */
#include "tools/render/RenderJobs.h"

#include <sys/stat.h>

namespace nimbet::render
{

namespace
{
const char* const demoFileName = "nimbet-demo.wav";
}

bool isSameFile(const juce::File& a, const juce::File& b)
{
    struct stat first = {}, second = {};

    // stat() fails for an output that does not exist yet, and the files then count as different.
    return stat(a.getFullPathName().toRawUTF8(), &first) == 0 &&
           stat(b.getFullPathName().toRawUTF8(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

JobPlan planJobs(const std::vector<juce::File>& inputs, const std::optional<juce::File>& output,
                 bool outputIsFolder, const juce::File& workingDirectory)
{
    JobPlan plan;
    const auto outputFor = [&](const std::optional<juce::File>& input)
    {
        if (!output)
            return workingDirectory.getChildFile(demoFileName);

        if (!outputIsFolder)
            return *output;

        return output->getChildFile(input ? input->getFileNameWithoutExtension() + ".wav"
                                          : juce::String(demoFileName));
    };

    if (inputs.empty())
        plan.jobs.push_back({std::nullopt, outputFor(std::nullopt)});

    for (const auto& input : inputs)
        plan.jobs.push_back({input, outputFor(input)});

    for (size_t i = 0; i < plan.jobs.size() && plan.error.isEmpty(); ++i)
    {
        const auto& job = plan.jobs[i];

        // Compares with every input, not just the job's own, because one job could overwrite what
        // another reads.
        for (const auto& input : inputs)
            if (job.output == input || isSameFile(job.output, input))
                plan.error = "the output " + job.output.getFullPathName() + " is the input " +
                             input.getFullPathName() +
                             "; rendering would destroy it (choose another --output)";

        // In an output folder, a/x.wav and b/x.aiff would both become x.wav. Reading input here is
        // valid because the demo job, the one without an input, is always alone.
        for (size_t j = 0; j < i && plan.error.isEmpty(); ++j)
            if (plan.jobs[j].output == job.output)
                plan.error = plan.jobs[j].input->getFullPathName() + " and " + job.input->getFullPathName() +
                             " would both be written to " + job.output.getFullPathName();
    }

    return plan;
}

} // namespace nimbet::render
