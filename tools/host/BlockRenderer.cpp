/*
 * Feeds a buffer and optional MIDI through a plug-in in blocks and collects stereo output.
 * renderThrough does the whole job on one thread: it sets the layout, prepares, renders and
 * releases. renderPrepared is the loop alone, for callers that prepare and release themselves. In
 * that loop one sample count serves as the read position in the input, the write position in the
 * output and the transport's position, so the three must advance together. rendersFiniteAudio runs
 * the same path with default settings as a health check.
 */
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

    // Called after processBlock, so that during a block the plug-in sees the position of that
    // block's first sample.
    void advance(int numSamples) { samplePosition += numSamples; }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        const double seconds = static_cast<double>(samplePosition) / sampleRate;
        info.setTimeInSamples(samplePosition);
        info.setTimeInSeconds(seconds);
        info.setBpm(bpm);
        info.setTimeSignature(TimeSignature{});
        // Quarter notes since the start: at 120 bpm and 48000 Hz, sample 24000 is 0.5 s, which
        // gives 0.5 * 120 / 60 = 1.0.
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
    // Starts from the current layout and changes only bus 0 on each side, so further buses keep
    // their arrangement.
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

int inputChannelsFor(const juce::AudioBuffer<float>& input)
{
    // A buffer without channels counts as mono. renderPrepared then takes its length as 0 and
    // copies nothing from it.
    return std::clamp(input.getNumChannels(), 1, 2);
}

RenderResult renderPrepared(juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                            const RenderSettings& settings)
{
    RenderResult result;
    const int inputChannels = inputChannelsFor(input);
    const int inputLength = input.getNumChannels() > 0 ? input.getNumSamples() : 0;
    const int longestLength = inputLength + std::max(0, settings.tailSamples);
    // processBlock works in place, so the block must hold the larger of the two totals, with
    // channels beyond the main buses included.
    const int bufferChannels =
        std::max(plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());

    result.output.setSize(2, longestLength);
    juce::AudioBuffer<float> block(bufferChannels, settings.blockSize);
    juce::MidiBuffer midi;
    SteadyTransport transport(settings.tempoBpm, settings.sampleRate);
    plugin.setPlayHead(&transport);

    int nextEvent = 0; // of settings.midi
    int length = 0;    // rendered so far
    int loudEnd = 0;   // just after the last sample above the quiet level

    while (length < longestLength)
    {
        const int blockLength = std::min(settings.blockSize, longestLength - length);
        // The last block may be shorter: 1000 samples at block size 512 run as 512 and 488. The
        // final argument keeps the existing allocation.
        block.setSize(bufferChannels, blockLength, false, false, true);
        // The block still holds the previous output. Clearing it makes the tail, and channels that
        // get no input, silent.
        block.clear();

        // With 700 input samples and blocks of 512 this is 512, then 188, then 0 for the tail.
        const int fromInput = std::clamp(inputLength - length, 0, blockLength);

        for (int channel = 0; channel < inputChannels && fromInput > 0; ++channel)
            block.copyFrom(channel, 0, input, channel, length, fromInput);

        midi.clear();
        // nextEvent carries over between blocks, so each event is sent once. The sequence must be
        // in time order, since the first event past this block ends the loop.
        for (; settings.midi != nullptr && nextEvent < settings.midi->getNumEvents(); ++nextEvent)
        {
            const auto& message = settings.midi->getEventPointer(nextEvent)->message;
            const auto at = static_cast<int>(std::lround(message.getTimeStamp() * settings.sampleRate));
            if (at >= length + blockLength)
                break;
            // Offsets count from the block's start. An event timed before the render goes to
            // offset 0.
            midi.addEvent(message, std::max(0, at - length));
        }
        plugin.processBlock(block, midi);
        transport.advance(blockLength);

        for (int channel = 0; channel < 2; ++channel)
        {
            // If the block has a single channel, it is copied to both output channels.
            const auto* samples = block.getReadPointer(std::min(channel, bufferChannels - 1));
            result.output.copyFrom(channel, length, samples, blockLength);

            for (int i = blockLength; --i >= 0;)
                if (std::abs(samples[i]) > settings.quietLevel)
                {
                    // With length 512 and the last loud sample at i = 99, loudEnd becomes 612. The
                    // maximum over both channels keeps the later end.
                    loudEnd = std::max(loudEnd, length + i + 1);
                    break;
                }
        }

        length += blockLength;

        if (settings.onProgress && !settings.onProgress(static_cast<double>(length) / longestLength))
        {
            result.stopped = true;
            break;
        }

        // Silence within the input never ends the render, but it counts towards the quiet run.
        // With 48000 input samples, loudEnd 50000 and quietSamples 4800, the loop stops at the
        // first block end from 54800 on, and the output is cut to 50000.
        if (settings.endTailWhenQuiet && length > inputLength && length - loudEnd >= settings.quietSamples)
        {
            length = std::max(inputLength, loudEnd);
            break;
        }
    }

    // The transport is local to this function, so the plug-in must not keep a pointer to it after
    // the return.
    plugin.setPlayHead(nullptr);
    result.output.setSize(2, length, true);
    result.tailSamples = length - inputLength;
    return result;
}

RenderResult renderThrough(juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                           const RenderSettings& settings)
{
    RenderResult result;

    // On a refusal the plug-in was never prepared, so this returns before rendering and without
    // releaseResources.
    if (result.error =
            prepareForInput(plugin, inputChannelsFor(input), settings.sampleRate, settings.blockSize);
        result.error.isNotEmpty())
        return result;

    result = renderPrepared(plugin, input, settings);
    plugin.releaseResources();
    return result;
}

bool rendersFiniteAudio(juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> input(2, 4096);

    // The right channel runs 40 samples ahead of the left, so the two carry different signals.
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
