#include "tools/render/AudioFiles.h"

#include <cmath>
#include <limits>

namespace nimbet::render
{

namespace
{

constexpr int wavBitDepth = 24;
// Everything is held in memory; an hour of audio at 192 kHz is far beyond any sensible render.
constexpr juce::int64 maxInputSamples = 192000LL * 3600LL;

juce::AudioBuffer<float> resample(const juce::AudioBuffer<float>& in, double fromRate, double toRate)
{
    const double ratio = fromRate / toRate;
    const int outLength = static_cast<int>(std::ceil(in.getNumSamples() / ratio));
    juce::AudioBuffer<float> out(in.getNumChannels(), outLength);

    for (int channel = 0; channel < in.getNumChannels(); ++channel)
    {
        juce::LagrangeInterpolator interpolator;
        interpolator.process(ratio, in.getReadPointer(channel), out.getWritePointer(channel), outLength,
                             in.getNumSamples(), 0);
    }

    return out;
}

} // namespace

LoadedAudio readAudioFile(const juce::File& file, std::optional<double> targetRate)
{
    LoadedAudio loaded;
    const auto path = file.getFullPathName();

    if (!file.existsAsFile())
    {
        loaded.error = file.isDirectory() ? "the input is a folder, not an audio file: " + path
                                          : "no such input file: " + path;
        return loaded;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));

    if (reader == nullptr)
    {
        loaded.error = "cannot read " + path + ": not a WAV, AIFF or FLAC file, or damaged";
        return loaded;
    }

    if (reader->numChannels < 1 || reader->sampleRate <= 0.0)
    {
        loaded.error = "cannot read " + path + ": it holds no audio channels";
        return loaded;
    }

    if (reader->lengthInSamples > maxInputSamples)
    {
        loaded.error = path + " is too long to render in one go";
        return loaded;
    }

    const auto channels = static_cast<int>(reader->numChannels);
    const auto length = static_cast<int>(reader->lengthInSamples);
    loaded.audio.setSize(channels, length);
    loaded.sampleRate = reader->sampleRate;

    if (!reader->read(&loaded.audio, 0, length, 0, true, true))
    {
        loaded.error = "cannot read " + path + ": the file ends early or is damaged";
        return loaded;
    }

    if (targetRate && std::abs(*targetRate - loaded.sampleRate) > 1.0e-6)
    {
        loaded.audio = resample(loaded.audio, loaded.sampleRate, *targetRate);
        loaded.sampleRate = *targetRate;
    }

    return loaded;
}

juce::String writeWav(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const auto path = file.getFullPathName();

    if (file.isDirectory())
        return "cannot write " + path + ": it is a folder";

    if (!file.getParentDirectory().isDirectory())
        return "cannot write " + path + ": the folder " + file.getParentDirectory().getFullPathName() +
               " does not exist";

    // FileOutputStream appends; a render replaces.
    if (file.exists() && !file.deleteFile())
        return "cannot replace " + path;

    auto stream = std::make_unique<juce::FileOutputStream>(file);

    if (stream->failedToOpen())
        return "cannot write " + path + ": " + stream->getStatus().getErrorMessage();

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(
        stream.get(), sampleRate, static_cast<unsigned int>(audio.getNumChannels()), wavBitDepth, {}, 0));

    if (writer == nullptr)
        return "cannot write " + path + ": no WAV writer for " + juce::String(sampleRate) + " Hz";

    stream.release(); // the writer owns it now

    if (!writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples()))
        return "cannot write " + path + ": the disk refused the data";

    return {};
}

} // namespace nimbet::render
