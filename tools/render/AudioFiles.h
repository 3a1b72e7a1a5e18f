#pragma once

// Reading the tool's input and writing its result.

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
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

enum class SampleFormat
{
    int24,  // what most tools expect; samples beyond full scale are clipped
    float32 // keeps every sample as rendered, peaks above 0 dBFS included
};

// What an output file's extension asks for: WAV (.wav), FLAC (.flac), Ogg Vorbis (.ogg, .oga) or AIFF
// (.aif, .aiff), in any letter case.
enum class FileType
{
    wav,
    flac,
    oggVorbis,
    aiff
};

struct OutputType
{
    FileType type = FileType::wav;
    juce::String error; // set for a name no writer here takes, or a sample format the type cannot hold
};

OutputType outputTypeFor(const juce::File& file, SampleFormat format);

// Writes the file in the type its extension names (see outputTypeFor): 24-bit or 32-bit float WAV,
// 24-bit AIFF and FLAC, Ogg Vorbis at its highest quality. Float WAV files carry the header other tools
// expect for data that is not integer PCM (the size of the format's extension, and the number of frames). An
// existing file is replaced only by a complete new one (see replaceFile), and a symbolic link is followed, so
// the file it points to is the one replaced. Returns an error text or an empty string.
juce::String writeAudioFile(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                            SampleFormat format);

// The same, a WAV file whatever the name.
juce::String writeWav(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                      SampleFormat format);

// The writer fills the file it is handed completely and returns an error text, or an empty string.
using ContentWriter = std::function<juce::String(const juce::File& temporary)>;

// Has the writer fill a temporary file beside the target, then renames it over the target: a write
// that fails, or a process that is stopped half-way, leaves the old file as it was.
juce::String replaceFile(const juce::File& target, const ContentWriter& writeContent);

struct Level
{
    float peak = 0.0f;             // largest magnitude, 1 is full scale
    juce::int64 overFullScale = 0; // samples beyond full scale, which a 24-bit file clips
};

Level measureLevel(const juce::AudioBuffer<float>& audio);

} // namespace nimbet::render
