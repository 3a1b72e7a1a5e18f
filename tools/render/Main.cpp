// nimbet-render: renders audio through the Tessival Nimbet VST3 module (or its LV2 bundle) from the
// command line.

#include "tools/host/PluginLoader.h"
#include "tools/render/AudioFiles.h"
#include "tools/render/BatchRender.h"
#include "tools/render/CommandLine.h"
#include "tools/render/Interruption.h"
#include "tools/render/MidiInput.h"
#include "tools/render/PluginReport.h"
#include "tools/render/PluginSetup.h"
#include "tools/render/ProgressBoard.h"
#include "tools/render/RenderJobs.h"

#include <exception>
#include <iostream>

namespace nimbet::render
{

namespace
{

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;
constexpr int exitInterrupted = 130; // as a shell reports a command stopped by Ctrl+C
constexpr double setupSampleRate = 48000.0;

int run(const Options& options)
{
    ProgressBoard board(stderrIsTerminal());
    const auto fail = [&board](const juce::String& message)
    {
        board.warn(message);
        return exitFailure;
    };

    auto configured =
        host::loadPlugin(options.plugin, options.sampleRate.value_or(setupSampleRate), options.blockSize);

    if (configured.instance == nullptr)
        return fail("cannot load the plug-in: " + configured.error);

    if (options.info)
    {
        std::cout << describePlugin(configured);
        return 0;
    }

    const auto plan = planJobs(options.inputs, options.output, options.outputIsFolder,
                               juce::File::getCurrentWorkingDirectory());

    if (plan.error.isNotEmpty())
        return fail(plan.error);

    // A MIDI file that cannot be read stops the run before anything is written.
    std::shared_ptr<const juce::MidiMessageSequence> midi;
    if (options.midi)
    {
        const auto read = readMidiFile(*options.midi);
        if (read.error.isNotEmpty())
            return fail(read.error);
        midi = read.events;
        board.say("MIDI from " + options.midi->getFullPathName());
    }

    // A file type no writer here takes is refused before anything is rendered.
    const auto sampleFormat = options.floatOutput ? SampleFormat::float32 : SampleFormat::int24;
    for (const auto& job : plan.jobs)
        if (const auto type = outputTypeFor(job.output, sampleFormat); type.error.isNotEmpty())
            return fail(type.error);

    // A folder named with a trailing slash is made when it is not there yet.
    if (options.output && options.outputIsFolder && !options.output->createDirectory())
        return fail("cannot create the folder " + options.output->getFullPathName());

    // Any mistake in the sound shows here, once, before a file is touched; what it set is said once.
    if (const auto error = applySound(configured, options, &board); error.isNotEmpty())
        return fail(error);

    const RenderRecipe recipe{options, tailToRender(*configured.instance), midi};
    configured = {};

    stopOnInterruption();
    const auto outcome = renderAll(plan.jobs, recipe, board);
    const auto total = static_cast<int>(plan.jobs.size());

    if (total > 1)
        board.say("rendered " + juce::String(outcome.rendered) + " of " + juce::String(total) + " files" +
                  (outcome.failed > 0 ? "; " + juce::String(outcome.failed) + " failed" : juce::String()) +
                  (outcome.interrupted ? "; interrupted" : juce::String()));

    if (outcome.interrupted)
        return exitInterrupted;

    return outcome.rendered == total ? 0 : exitFailure;
}

} // namespace

} // namespace nimbet::render

int main(int argc, char* argv[])
{
    using namespace nimbet::render;

    // Plug-in hosting needs JUCE's message manager; no window is ever opened.
    juce::ScopedJuceInitialiser_GUI juceRuntime;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String::fromUTF8(argv[i]));

    const auto parsed =
        parseCommandLine(arguments, juce::File(NIMBET_DEFAULT_PLUGIN),
                         juce::File::getCurrentWorkingDirectory(), juce::File(NIMBET_DEFAULT_LV2_PLUGIN));

    if (parsed.error.isNotEmpty())
    {
        std::cerr << "nimbet-render: " << parsed.error << "\nTry nimbet-render --help." << std::endl;
        return exitUsage;
    }

    if (parsed.options.help)
    {
        std::cout << usageText();
        return 0;
    }

    try
    {
        return run(parsed.options);
    }
    catch (const std::exception& e)
    {
        std::cerr << "nimbet-render: unexpected failure: " << e.what() << std::endl;
    }

    return exitFailure;
}
