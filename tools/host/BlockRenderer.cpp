#include "tools/host/BlockRenderer.h"

#include <algorithm>
#include <cmath>

namespace nimbet::host
{

namespace
{

// A transport that is playing from the start of the song, so tempo-locked features have a clock.
class SteadyTransport : public juce::AudioPlayHead
{
public:
    SteadyTransport(double bpmToUse, double sampleRateToUse)
        : bpm(bpmToUse)
        , sampleRate(sampleRateToUse)
    {
    }

    void advance(int numSamples) { samplePosition += numSamples; }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        const double seconds = static_cast<double>(samplePosition) / sampleRate;
        info.setTimeInSamples(samplePosition);
        info.setTimeInSeconds(seconds);
        info.setBpm(bpm);
        info.setTimeSignature(TimeSignature{});
        info.setPpqPosition(seconds * bpm / 60.0);
        info.setPpqPositionOfLastBarStart(0.0);
        info.setIsPlaying(true);
        return info;
    }

private:
    double bpm;
    double sampleRate;
    juce::int64 samplePosition = 0;
};

} // namespace

juce::String prepareForInput(juce::AudioPluginInstance& plugin, int inputChannels, double sampleRate,
                             int blockSize)
{
    auto layout = plugin.getBusesLayout();

    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return "the plug-in has no main input and output bus";

    layout.inputBuses.getReference(0) =
        inputChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    layout.outputBuses.getReference(0) = juce::AudioChannelSet::stereo();

    if (!plugin.setBusesLayout(layout))
        return "the plug-in refuses " + juce::String(inputChannels == 1 ? "mono" : "stereo") +
               " in, stereo out";

    plugin.setRateAndBufferSizeDetails(sampleRate, blockSize);
    plugin.prepareToPlay(sampleRate, blockSize);
    return {};
}

RenderResult renderThrough(juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                           const RenderSettings& settings)
{
    RenderResult result;
    const int inputChannels = std::clamp(input.getNumChannels(), 1, 2);

    if (result.error = prepareForInput(plugin, inputChannels, settings.sampleRate, settings.blockSize);
        result.error.isNotEmpty())
        return result;

    const int inputLength = input.getNumChannels() > 0 ? input.getNumSamples() : 0;
    const int totalLength = inputLength + std::max(0, settings.tailSamples);
    const int bufferChannels =
        std::max(plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());

    result.output.setSize(2, totalLength);
    juce::AudioBuffer<float> block(bufferChannels, settings.blockSize);
    juce::MidiBuffer midi;
    SteadyTransport transport(settings.tempoBpm, settings.sampleRate);
    plugin.setPlayHead(&transport);

    for (int start = 0; start < totalLength; start += settings.blockSize)
    {
        const int length = std::min(settings.blockSize, totalLength - start);
        block.setSize(bufferChannels, length, false, false, true);
        block.clear();

        const int fromInput = std::clamp(inputLength - start, 0, length);

        for (int channel = 0; channel < inputChannels && fromInput > 0; ++channel)
            block.copyFrom(channel, 0, input, channel, start, fromInput);

        midi.clear();
        plugin.processBlock(block, midi);
        transport.advance(length);

        for (int channel = 0; channel < 2; ++channel)
            result.output.copyFrom(channel, start, block, std::min(channel, bufferChannels - 1), 0, length);

        if (settings.onProgress)
            settings.onProgress(static_cast<double>(start + length) / totalLength);
    }

    plugin.setPlayHead(nullptr);
    plugin.releaseResources();
    return result;
}

bool rendersFiniteAudio(juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> input(2, 4096);

    for (int i = 0; i < input.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            input.setSample(channel, i, 0.5f * std::sin(0.03f * static_cast<float>(i + 40 * channel)));

    const auto result = renderThrough(plugin, input, {});

    if (result.error.isNotEmpty() || result.output.getNumSamples() != input.getNumSamples())
        return false;

    for (int channel = 0; channel < result.output.getNumChannels(); ++channel)
        for (int i = 0; i < result.output.getNumSamples(); ++i)
            if (!std::isfinite(result.output.getSample(channel, i)))
                return false;

    return true;
}

} // namespace nimbet::host
