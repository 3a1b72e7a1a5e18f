/*
 * Renders a list of jobs on several worker threads while the calling thread runs the JUCE message
 * loop. Each worker takes the next job, reads its input or makes the demo phrase, has the plug-in
 * loaded and prepared on the message thread, renders on its own thread, has the plug-in unloaded
 * on the message thread again and writes the file. The loop must run until the last worker is
 * done, because workers block on it, so renderAll belongs on the message thread. Workers share the
 * job counter, the tallies and the progress board.
 */
#include "tools/render/BatchRender.h"

#include "tools/host/BlockRenderer.h"
#include "tools/host/PluginLoader.h"
#include "tools/render/DemoPhrase.h"
#include "tools/render/Interruption.h"
#include "tools/render/PluginSetup.h"

#include <atomic>
#include <thread>

namespace nimbet::render
{

namespace
{

constexpr double defaultSampleRate = 48000.0;
// The automatic tail ends once the output has stayed below this for this long.
constexpr float quietLevelDb = -90.0f;
constexpr double quietSeconds = 1.0;

// Plug-in set-up and tear-down belong on the message thread (JUCE's VST3 host asserts it); the
// worker waits while the message thread does it.
void onMessageThread(const std::function<void()>& work)
{
    // The call returns only after the function has run, which is why a plain pointer to the
    // caller's work is enough and why the lambdas passed in may capture locals by reference. It
    // needs a running message loop, or the worker would wait without end.
    juce::MessageManager::getInstance()->callFunctionOnMessageThread(
        [](void* data) -> void*
        {
            (*static_cast<const std::function<void()>*>(data))();
            return nullptr;
        },
        const_cast<void*>(static_cast<const void*>(&work)));
}

juce::AudioBuffer<float> firstTwoChannels(juce::AudioBuffer<float> audio, const juce::String& name,
                                          ProgressBoard& board)
{
    if (audio.getNumChannels() <= 2)
        return audio;

    board.warn(name + " has " + juce::String(audio.getNumChannels()) + " channels; rendering the first two");
    juce::AudioBuffer<float> firstTwo(2, audio.getNumSamples());
    firstTwo.copyFrom(0, 0, audio, 0, 0, audio.getNumSamples());
    firstTwo.copyFrom(1, 0, audio, 1, 0, audio.getNumSamples());
    return firstTwo;
}

juce::String dBFS(float gain)
{
    // Negative values bring their own sign, so just the plus is added: a gain of 1.25 reads "+1.9
    // dBFS" and 0.5 reads "-6.0 dBFS".
    const auto decibels = juce::Decibels::gainToDecibels(gain);
    return (decibels > 0.0f ? "+" : "") + juce::String(decibels, 1) + " dBFS";
}

juce::String describePeak(const Level& level)
{
    // Zero is handled apart because gainToDecibels stops at -100 dB, which would pass silence off
    // as a measured level.
    return level.peak > 0.0f ? "peak " + dBFS(level.peak) : juce::String("silent");
}

struct Input
{
    juce::AudioBuffer<float> audio;
    double sampleRate = defaultSampleRate;
    juce::String name;
    juce::String error;
};

Input readInput(const RenderJob& job, const RenderRecipe& recipe, ProgressBoard& board)
{
    Input input;

    if (!job.input)
    {
        // The phrase is made at the final rate, so it needs no resampling. A file, in contrast,
        // keeps its own rate unless the options name one.
        input.sampleRate = recipe.options.sampleRate.value_or(defaultSampleRate);
        input.audio = makeDemoPhrase(input.sampleRate);
        input.name = "the demo phrase";
        return input;
    }

    auto loaded = readAudioFile(*job.input, recipe.options.sampleRate);
    input.name = job.input->getFileName();
    input.error = loaded.error;
    input.sampleRate = loaded.sampleRate;
    input.audio = firstTwoChannels(std::move(loaded.audio), input.name, board);
    return input;
}

host::RenderSettings settingsFor(const RenderRecipe& recipe, double sampleRate)
{
    const auto& options = recipe.options;
    host::RenderSettings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = options.blockSize;
    settings.tempoBpm = options.tempoBpm;
    // A tail given in the options is rendered at that length; otherwise the recipe's longest tail
    // is the upper limit and silence may end it sooner. At 48000 Hz a limit of 2.5 s is 120000
    // samples, and the quiet stretch is 48000.
    settings.tailSamples =
        static_cast<int>(std::lround(options.tailSeconds.value_or(recipe.longestTailSeconds) * sampleRate));
    settings.endTailWhenQuiet = !options.tailSeconds.has_value();
    settings.quietLevel = juce::Decibels::decibelsToGain(quietLevelDb);
    settings.quietSamples = static_cast<int>(std::lround(quietSeconds * sampleRate));
    // A plain pointer: the recipe keeps the MIDI data and has to outlive the render.
    settings.midi = recipe.midi.get();
    return settings;
}

// Renders one job; returns an error text, or an empty string once the file is written.
juce::String renderJob(const RenderJob& job, const RenderRecipe& recipe, ProgressBoard& board, bool& stopped)
{
    const auto input = readInput(job, recipe, board);

    if (input.error.isNotEmpty())
        return input.error;

    const auto& options = recipe.options;
    const auto format = options.floatOutput ? SampleFormat::float32 : SampleFormat::int24;
    host::LoadedPlugin loaded;
    juce::String error;

    onMessageThread(
        [&]
        {
            loaded = host::loadPlugin(options.plugin, input.sampleRate, options.blockSize);

            if (loaded.instance == nullptr)
            {
                error = "cannot load the plug-in: " + loaded.error;
                return;
            }

            error = applySound(loaded, options, nullptr);

            if (error.isEmpty())
                error = host::prepareForInput(*loaded.instance, host::inputChannelsFor(input.audio),
                                              input.sampleRate, options.blockSize);
        });

    host::RenderResult rendered;

    // A failed set-up skips the render but does not return yet, since an instance that loaded
    // before the failure still has to be taken down below.
    if (error.isEmpty())
    {
        const int slot = board.add(input.name);
        auto settings = settingsFor(recipe, input.sampleRate);
        settings.onProgress = [&board, slot](double fraction)
        {
            board.update(slot, fraction);
            return !wasInterrupted();
        };

        rendered = host::renderPrepared(*loaded.instance, input.audio, settings);
        board.remove(slot);
    }

    onMessageThread(
        [&]
        {
            if (loaded.instance != nullptr)
                loaded.instance->releaseResources();
            // Clearing the holder here makes the instance's destructor run on the message thread
            // and not on the worker at the end of the function.
            loaded = {};
        });

    if (error.isNotEmpty())
        return error;

    if (rendered.stopped)
    {
        stopped = true;
        return "interrupted; " + job.output.getFullPathName() + " was left as it was";
    }

    // Measured on the rendered buffer, because peaks above full scale are gone from a 24-bit file.
    const auto level = measureLevel(rendered.output);

    if (const auto written = writeAudioFile(job.output, rendered.output, input.sampleRate, format);
        written.isNotEmpty())
        return written;

    const auto seconds = [&](int samples) { return juce::String(samples / input.sampleRate, 2) + " s"; };
    board.say("rendered " + input.name + " (" + seconds(input.audio.getNumSamples()) + " + " +
              seconds(rendered.tailSamples) + " tail) at " + juce::String(input.sampleRate, 0) + " Hz, " +
              describePeak(level));

    if (format == SampleFormat::int24 && level.overFullScale > 0)
        board.warn(job.output.getFileName() + " peaks at " + dBFS(level.peak) + ": " +
                   juce::String(level.overFullScale) +
                   " samples above full scale were clipped in the 24-bit file (--float keeps them; or "
                   "lower Output)");

    board.say("wrote " + job.output.getFullPathName());
    return {};
}

} // namespace

BatchOutcome renderAll(const std::vector<RenderJob>& jobs, const RenderRecipe& recipe, ProgressBoard& board)
{
    BatchOutcome outcome;
    std::atomic<size_t> nextJob{0};
    std::atomic<int> rendered{0}, failed{0}, workersLeft{0};
    std::atomic<bool> interrupted{false};
    const bool several = jobs.size() > 1;

    const auto work = [&]
    {
        while (!wasInterrupted())
        {
            // The atomic increment hands each index to one worker. Jobs not yet taken when an
            // interruption comes count neither as rendered nor as failed.
            const auto index = nextJob++;

            if (index >= jobs.size())
                break;

            const auto& job = jobs[index];
            bool stopped = false;
            const auto error = renderJob(job, recipe, board, stopped);

            if (error.isEmpty())
                ++rendered;
            else
            {
                ++failed;
                interrupted = interrupted || stopped;
                board.warn(several && job.input ? job.input->getFileName() + ": " + error : error);
            }
        }

        // The last worker to finish ends the message loop. By then no worker can be waiting for
        // the message thread, and a message posted before the loop has started stays queued until
        // it runs.
        if (--workersLeft == 0)
            juce::MessageManager::callAsync([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    };

    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1. With 8
    // cores and 3 jobs, 3 workers start.
    const auto cores = std::max(1u, std::thread::hardware_concurrency());
    const auto workerCount = std::min<size_t>(cores, jobs.size());
    // Set before any thread starts, as a worker that finished early would otherwise count down
    // from 0 and the loop would never be told to stop.
    workersLeft = static_cast<int>(workerCount);
    std::vector<std::thread> workers;

    for (size_t i = 0; i < workerCount; ++i)
        workers.emplace_back(work);

    juce::MessageManager::getInstance()->runDispatchLoop();

    for (auto& worker : workers)
        worker.join();

    outcome.rendered = rendered;
    outcome.failed = failed;
    outcome.interrupted = interrupted || wasInterrupted();
    return outcome;
}

} // namespace nimbet::render
