// nimbet-render: renders audio through the Tessival Nimbet VST3 module (or its LV2 bundle) from the
// command line.

#include "tools/host/BlockRenderer.h"
#include "tools/host/ParameterLookup.h"
#include "tools/host/PluginLoader.h"
#include "tools/host/ProgramLookup.h"
#include "tools/render/AudioFiles.h"
#include "tools/render/CommandLine.h"
#include "tools/render/DemoPhrase.h"
#include "tools/render/PluginReport.h"
#include "tools/render/ProgressBar.h"

#include <cmath>
#include <exception>
#include <iostream>

namespace nimbet::render
{

namespace
{

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;
constexpr double defaultSampleRate = 48000.0;
constexpr double progressAfterSeconds = 1.0; // shorter renders finish before a bar means anything

struct Failure
{
    juce::String message;
};

void say(const juce::String& text)
{
    std::cout << text << std::endl;
}

void warn(const juce::String& text)
{
    std::cerr << "nimbet-render: " << text << std::endl;
}

juce::String programList(juce::AudioPluginInstance& plugin)
{
    juce::StringArray names;

    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        names.add(juce::String(i) + " \"" + plugin.getProgramName(i) + "\"");

    return names.joinIntoString(", ");
}

void applyProgram(juce::AudioPluginInstance& plugin, const juce::String& wanted)
{
    const int index = host::findProgram(plugin, wanted);

    if (index < 0)
        throw Failure{"unknown program \"" + wanted + "\"; the programs are " + programList(plugin)};

    plugin.setCurrentProgram(index);
    say("program " + juce::String(index) + " \"" + plugin.getProgramName(index) + "\"");
}

void applySetting(juce::AudioPluginInstance& plugin, const juce::String& name, const juce::String& value)
{
    auto* parameter = host::findParameter(plugin, name);

    if (parameter == nullptr)
        throw Failure{"unknown parameter \"" + name + "\" (--info lists them)"};

    const auto parsed = host::parseParameterValue(*parameter, value);

    if (parsed.error.isNotEmpty())
        throw Failure{parsed.error};

    if (parsed.warning.isNotEmpty())
        warn(parsed.warning);

    // On the message thread a hosted JUCE plug-in takes the value at once.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(parsed.normalised);
    parameter->endChangeGesture();
    say(parameter->getName(1024) + " = " + parameter->getCurrentValueAsText());
}

juce::AudioBuffer<float> stereoOrMono(juce::AudioBuffer<float> audio)
{
    if (audio.getNumChannels() <= 2)
        return audio;

    warn("the input has " + juce::String(audio.getNumChannels()) + " channels; rendering the first two");
    juce::AudioBuffer<float> firstTwo(2, audio.getNumSamples());
    firstTwo.copyFrom(0, 0, audio, 0, 0, audio.getNumSamples());
    firstTwo.copyFrom(1, 0, audio, 1, 0, audio.getNumSamples());
    return firstTwo;
}

juce::String describeLevel(const juce::AudioBuffer<float>& audio)
{
    const float peak = audio.getMagnitude(0, audio.getNumSamples());
    return peak > 0.0f ? "peak " + juce::String(juce::Decibels::gainToDecibels(peak), 1) + " dBFS" : "silent";
}

int run(const Options& options)
{
    const bool useDemo = !options.input.has_value();
    double sampleRate = options.sampleRate.value_or(defaultSampleRate);
    juce::AudioBuffer<float> input;

    if (!options.info)
    {
        if (useDemo)
            input = makeDemoPhrase(sampleRate);
        else
        {
            auto loaded = readAudioFile(*options.input, options.sampleRate);

            if (loaded.error.isNotEmpty())
                throw Failure{loaded.error};

            sampleRate = loaded.sampleRate;
            input = stereoOrMono(std::move(loaded.audio));
        }
    }

    auto loaded = host::loadPlugin(options.plugin, sampleRate, options.blockSize);

    if (loaded.instance == nullptr)
        throw Failure{"cannot load the plug-in: " + loaded.error};

    auto& plugin = *loaded.instance;

    if (options.info)
    {
        std::cout << describePlugin(plugin, loaded.description);
        return 0;
    }

    if (options.program.isNotEmpty())
        applyProgram(plugin, options.program);

    for (const auto& [name, value] : options.settings)
        applySetting(plugin, name, value);

    host::RenderSettings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = options.blockSize;
    settings.tailSamples = static_cast<int>(std::lround(options.tailSeconds * sampleRate));
    settings.tempoBpm = options.tempoBpm;

    const double totalSeconds = input.getNumSamples() / sampleRate + options.tailSeconds;
    ProgressBar progress(totalSeconds > progressAfterSeconds && stderrIsTerminal());
    settings.onProgress = [&progress](double fraction) { progress.update(fraction); };

    auto rendered = host::renderThrough(plugin, input, settings);
    progress.finish();

    if (rendered.error.isNotEmpty())
        throw Failure{rendered.error};

    if (const auto error = writeWav(options.output, rendered.output, sampleRate); error.isNotEmpty())
        throw Failure{error};

    const auto source = useDemo ? juce::String("the demo phrase") : options.input->getFileName();
    say("rendered " + source + " (" + juce::String(input.getNumSamples() / sampleRate, 2) + " s + " +
        juce::String(options.tailSeconds, 2) + " s tail) at " + juce::String(sampleRate, 0) + " Hz, " +
        describeLevel(rendered.output));
    say("wrote " + options.output.getFullPathName());
    return 0;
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
        warn(parsed.error);
        std::cerr << "Try nimbet-render --help." << std::endl;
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
    catch (const Failure& failure)
    {
        warn(failure.message);
    }
    catch (const std::exception& e)
    {
        warn(juce::String("unexpected failure: ") + e.what());
    }

    return exitFailure;
}
