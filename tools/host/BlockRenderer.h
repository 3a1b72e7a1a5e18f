#pragma once

// Runs audio through a hosted plug-in block by block, as a DAW's engine would: a playing transport
// at a steady tempo, the input followed by silence for the tail, stereo out.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace nimbet::host
{

struct RenderSettings
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    int tailSamples = 0; // silence fed after the input, kept in the output
    // When set, the tail ends early once the output has stayed below quietLevel for quietSamples;
    // the output then ends where it went quiet.
    bool endTailWhenQuiet = false;
    float quietLevel = 0.0f;
    int quietSamples = 0;
    double tempoBpm = 120.0;
    // Played into the plug-in at its events' times (seconds from the render's first sample); none: no MIDI.
    const juce::MidiMessageSequence* midi = nullptr;
    // Between blocks, on the rendering thread; returning false stops the render.
    std::function<bool(double fraction)> onProgress;
};

struct RenderResult
{
    juce::AudioBuffer<float> output; // stereo, input length + tail
    int tailSamples = 0;             // of which tail
    bool stopped = false;            // onProgress asked to stop
    juce::String error;              // empty on success
};

// Sets the main buses to mono or stereo in (after the input) and stereo out, then prepares the
// plug-in. Returns an error text when the plug-in refuses that layout.
juce::String prepareForInput(juce::AudioPluginInstance& plugin, int inputChannels, double sampleRate,
                             int blockSize);

// Renders through a plug-in that prepareForInput has prepared for this input's channels (one or two).
// Needs no message thread, so several instances can render on threads of their own.
RenderResult renderPrepared(juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                            const RenderSettings& settings);

// Prepares, renders and releases, all on the calling thread (the message thread). Inputs with more
// than two channels use the first two.
RenderResult renderThrough(juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                           const RenderSettings& settings);

// The main-bus input channels renderPrepared feeds for this input.
int inputChannelsFor(const juce::AudioBuffer<float>& input);

// Renders a short stereo phrase and says whether the plug-in gave back all of it, every sample a
// finite number: the plug-in still works after whatever was done to it before.
bool rendersFiniteAudio(juce::AudioPluginInstance& plugin);

} // namespace nimbet::host
