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
    double tempoBpm = 120.0;
    std::function<void(double fraction)> onProgress; // between blocks, on the calling thread
};

struct RenderResult
{
    juce::AudioBuffer<float> output; // stereo, input length + tail
    juce::String error;              // empty on success
};

// Sets the main buses to mono or stereo in (after the input) and stereo out, then prepares the
// plug-in. Returns an error text when the plug-in refuses that layout.
juce::String prepareForInput(juce::AudioPluginInstance& plugin, int inputChannels, double sampleRate,
                             int blockSize);

// Prepares, renders and releases. Inputs with more than two channels use the first two.
RenderResult renderThrough(juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                           const RenderSettings& settings);

// Renders a short stereo phrase and says whether the plug-in gave back all of it, every sample a
// finite number: the plug-in still works after whatever was done to it before.
bool rendersFiniteAudio(juce::AudioPluginInstance& plugin);

} // namespace nimbet::host
