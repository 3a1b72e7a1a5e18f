#include "tools/render/AudioFiles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nimbet::render
{

namespace
{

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

juce::String replaceFile(const juce::File& target, const ContentWriter& writeContent)
{
    const auto path = target.getFullPathName();

    if (target.isDirectory())
        return "cannot write " + path + ": it is a folder";

    if (!target.getParentDirectory().isDirectory())
        return "cannot write " + path + ": the folder " + target.getParentDirectory().getFullPathName() +
               " does not exist";

    // A hidden name beside the target: the same file system, so the rename cannot half-happen.
    // Removed again whenever it does not become the target.
    juce::TemporaryFile temporary(target, juce::TemporaryFile::useHiddenFile);

    if (const auto error = writeContent(temporary.getFile()); error.isNotEmpty())
        return error;

    if (!temporary.overwriteTargetFileWithTemporary())
        return "cannot replace " + path;

    return {};
}

juce::String writeWav(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                      SampleFormat format)
{
    const auto target = file.isSymbolicLink() ? file.getLinkedTarget() : file;
    const auto path = target.getFullPathName();
    const int bitDepth = format == SampleFormat::float32 ? 32 : 24; // JUCE writes 32 bits as float

    return replaceFile(
        target,
        [&](const juce::File& temporary) -> juce::String
        {
            auto stream = std::make_unique<juce::FileOutputStream>(temporary);

            if (stream->failedToOpen())
                return "cannot write " + path + ": " + stream->getStatus().getErrorMessage();

            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer(
                wav.createWriterFor(stream.get(), sampleRate,
                                    static_cast<unsigned int>(audio.getNumChannels()), bitDepth, {}, 0));

            if (writer == nullptr)
                return "cannot write " + path + ": no WAV writer for " + juce::String(sampleRate) + " Hz";

            stream.release(); // the writer owns it now

            if (!writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples()))
                return "cannot write " + path + ": the disk refused the data";

            writer.reset(); // completes the header and closes the file

            // A full disk can cut a write short without an error; what was written is read back.
            std::unique_ptr<juce::AudioFormatReader> reader(
                wav.createReaderFor(temporary.createInputStream().release(), true));

            if (reader == nullptr || reader->lengthInSamples != audio.getNumSamples() ||
                static_cast<int>(reader->numChannels) != audio.getNumChannels())
                return "cannot write " + path + ": the file came out incomplete (is the disk full?)";

            return {};
        });
}

Level measureLevel(const juce::AudioBuffer<float>& audio)
{
    Level level;

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const float magnitude = std::abs(audio.getSample(channel, i));
            level.peak = std::max(level.peak, magnitude);
            level.overFullScale += magnitude > 1.0f ? 1 : 0;
        }

    return level;
}

} // namespace nimbet::render
