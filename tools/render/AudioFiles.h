#pragma once

// Reading the tool's input and writing its result.

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

namespace nimbet::render
{

struct LoadedAudio
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    juce::String error; // empty on success
};

// Reads a WAV, AIFF or FLAC file; when targetRate is given and differs, resamples to it.
LoadedAudio readAudioFile(const juce::File& file, std::optional<double> targetRate);

// Stereo 24-bit WAV; replaces an existing file. Returns an error text or an empty string.
juce::String writeWav(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);

} // namespace nimbet::render
