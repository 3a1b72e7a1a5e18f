/*
 * Loads an input file into memory, writes rendered audio to disk and measures its level. Reading
 * ends with an optional conversion to the wanted sample rate. Writing goes from the file's
 * extension to a format, then through replaceFile, which lets a callback fill a temporary file and
 * renames that over the target once the callback reports success. Failures travel as texts, in the
 * error field of a result or as the returned string, and an empty text means success, so callers
 * look at it before using anything else.
 */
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

// The ratio is the number of input samples consumed per output sample, and the length is rounded
// up so that the end is not cut: 1000 samples from 48000 to 44100 Hz give 918.75, so 919. Each
// channel gets its own interpolator because the object carries the history of the samples it has
// seen. With a wrap-around of 0, input needed past the end counts as silence.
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

    // Must come before the casts to int below: the limit is 691,200,000 samples, which an int
    // holds, while the reader's 64-bit length could exceed it.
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

    // Rates that differ by no more than a rounding error count as equal, which spares a needless
    // pass through the interpolator.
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

    // The callback's error is passed on unchanged, so it has to name the file itself. Returning
    // here destroys the temporary object, which deletes its file and leaves the target alone.
    if (const auto error = writeContent(temporary.getFile()); error.isNotEmpty())
        return error;

    if (!temporary.overwriteTargetFileWithTemporary())
        return "cannot replace " + path;

    return {};
}

// The type means something only while the error is empty: an unknown extension leaves it at its
// default, wav. "take.OGG" is lowered to ".ogg" and gives Ogg Vorbis, while "mix.flac" with float
// samples gets both the FLAC type and an error.
OutputType outputTypeFor(const juce::File& file, SampleFormat format)
{
    const auto extension = file.getFileExtension().toLowerCase();
    OutputType output;

    if (extension == ".wav" || extension == ".wave")
        output.type = FileType::wav;
    else if (extension == ".flac")
        output.type = FileType::flac;
    else if (extension == ".ogg" || extension == ".oga")
        output.type = FileType::oggVorbis;
    else if (extension == ".aif" || extension == ".aiff")
        output.type = FileType::aiff;
    else
    {
        output.error = "cannot write " + file.getFullPathName() +
                       ": name the output .wav, .flac, .ogg or .aiff (" +
                       (extension.isEmpty() ? juce::String("it has no extension")
                                            : "\"" + extension + "\" is none of them") +
                       ")";
        return output;
    }

    // JUCE writes float samples to WAV alone (its AIFF takes 32 bits as integers, which clip).
    if (format == SampleFormat::float32 && output.type != FileType::wav)
        output.error = "--float needs a .wav output, not " + file.getFileName();

    return output;
}

namespace
{

// A 32-bit float WAV file as the format's description has it for data other than integer PCM: a "fmt "
// chunk with the size of its extension (none), and a "fact" chunk with the number of frames. JUCE writes
// float WAV files with the plain PCM header, which other tools read with a warning or not at all.
bool writeFloatWav(juce::OutputStream& out, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const auto channels = static_cast<juce::uint32>(audio.getNumChannels());
    const auto frames = static_cast<juce::uint64>(audio.getNumSamples());
    const juce::uint64 dataBytes = frames * channels * 4;
    // The RIFF size counts what follows its own 8 bytes: "WAVE" (4), the fmt chunk (26), the fact
    // chunk (12) and the data chunk's header (8), 50 in all. One second of stereo at 48000 Hz has
    // 384000 data bytes, so the field holds 384050. Samples of 4 bytes keep the data length even,
    // so no padding byte is due.
    constexpr juce::uint32 headerBytes = 4 + (8 + 18) + (8 + 4) + 8;

    // RIFF sizes are unsigned 32-bit fields. The sum is done in 64 bits, so a render that is too
    // long is refused here and does not wrap round to a small size.
    if (dataBytes + headerBytes > 0xffffffffULL)
        return false;

    const auto rate = static_cast<juce::uint32>(std::lround(sampleRate));
    bool ok = out.write("RIFF", 4) && out.writeInt(static_cast<int>(headerBytes + dataBytes)) &&
              out.write("WAVE", 4);
    ok = ok && out.write("fmt ", 4) && out.writeInt(18) && out.writeShort(3) // WAVE_FORMAT_IEEE_FLOAT
         && out.writeShort(static_cast<short>(channels)) && out.writeInt(static_cast<int>(rate)) &&
         out.writeInt(static_cast<int>(rate * channels * 4)) &&
         out.writeShort(static_cast<short>(channels * 4)) && out.writeShort(32) &&
         out.writeShort(0); // no extension
    ok = ok && out.write("fact", 4) && out.writeInt(4) && out.writeInt(static_cast<int>(frames));
    ok = ok && out.write("data", 4) && out.writeInt(static_cast<int>(dataBytes));

    // WAV data is interleaved, hence frames outside and channels inside. The first failed write
    // ends both loops.
    for (int i = 0; ok && i < audio.getNumSamples(); ++i)
        for (int channel = 0; ok && channel < audio.getNumChannels(); ++channel)
            ok = out.writeFloat(audio.getSample(channel, i));

    return ok;
}

// Highest of JUCE's Ogg Vorbis qualities.
int bestQualityOf(juce::AudioFormat& format)
{
    // Quality is passed as an index into the format's list, so the last entry is size - 1. A
    // format without a list gives 0.
    return juce::jmax(0, format.getQualityOptions().size() - 1);
}

// Returns an error text, or an empty string once the writer has completed and closed the file.
juce::String writeWithJuce(juce::AudioFormat& format, std::unique_ptr<juce::FileOutputStream> stream,
                           const juce::AudioBuffer<float>& audio, double sampleRate, int bitDepth,
                           int quality)
{
    std::unique_ptr<juce::AudioFormatWriter> writer(format.createWriterFor(
        stream.get(), sampleRate, static_cast<unsigned int>(audio.getNumChannels()), bitDepth, {}, quality));

    if (writer == nullptr)
        return "no " + format.getFormatName() + " writer for " + juce::String(sampleRate) + " Hz";

    // Ownership passes to the writer only when one was created. Releasing earlier would leak the
    // stream on the error return above, and not releasing at all would delete it twice.
    stream.release(); // the writer owns it now

    if (!writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples()))
        return "the disk refused the data";

    writer.reset(); // completes the header and closes the file
    return {};
}

juce::String writeAs(FileType type, const juce::File& file, const juce::AudioBuffer<float>& audio,
                     double sampleRate, SampleFormat format)
{
    // Renaming over a link would replace the link itself and leave the file behind it unchanged,
    // so the real file becomes the target.
    const auto target = file.isSymbolicLink() ? file.getLinkedTarget() : file;
    const auto path = target.getFullPathName();
    const bool floating = format == SampleFormat::float32;

    std::unique_ptr<juce::AudioFormat> audioFormat;
    switch (type)
    {
        case FileType::wav:
            audioFormat = std::make_unique<juce::WavAudioFormat>();
            break;
        case FileType::flac:
            audioFormat = std::make_unique<juce::FlacAudioFormat>();
            break;
        case FileType::oggVorbis:
            audioFormat = std::make_unique<juce::OggVorbisAudioFormat>();
            break;
        case FileType::aiff:
            audioFormat = std::make_unique<juce::AiffAudioFormat>();
            break;
    }

    // JUCE's WAV writer takes 32 bits as float; its Ogg Vorbis writer takes float data alone.
    const int bitDepth = floating || type == FileType::oggVorbis ? 32 : 24;
    const int quality = type == FileType::oggVorbis ? bestQualityOf(*audioFormat) : 0;
    // replaceFile runs this callback before it returns, so capturing locals by reference holds.
    // The messages name the target's path, as the temporary name would tell the user nothing.
    return replaceFile(
        target,
        [&](const juce::File& temporary) -> juce::String
        {
            auto stream = std::make_unique<juce::FileOutputStream>(temporary);

            if (stream->failedToOpen())
                return "cannot write " + path + ": " + stream->getStatus().getErrorMessage();

            if (type == FileType::wav && floating)
            {
                const bool written = writeFloatWav(*stream, audio, sampleRate);
                stream->flush();
                if (!written || !stream->getStatus().wasOk())
                    return "cannot write " + path + ": the disk refused the data, or it is too long for WAV";
                // Closes the file before it is read back. On the other branch the stream has moved
                // into writeWithJuce, which closes it by destroying the writer.
                stream.reset();
            }
            else if (const auto error =
                         writeWithJuce(*audioFormat, std::move(stream), audio, sampleRate, bitDepth, quality);
                     error.isNotEmpty())
                return "cannot write " + path + ": " + error;

            // A full disk can cut a write short without an error; what was written is read back.
            std::unique_ptr<juce::AudioFormatReader> reader(
                audioFormat->createReaderFor(temporary.createInputStream().release(), true));

            // Compares the frame and channel counts the file reports with the buffer's, not the
            // samples themselves. A mismatch returns an error, so replaceFile never gets to the
            // rename.
            if (reader == nullptr || reader->lengthInSamples != audio.getNumSamples() ||
                static_cast<int>(reader->numChannels) != audio.getNumChannels())
                return "cannot write " + path + ": the file came out incomplete (is the disk full?)";

            return {};
        });
}

} // namespace

juce::String writeAudioFile(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                            SampleFormat format)
{
    const auto output = outputTypeFor(file, format);
    return output.error.isNotEmpty() ? output.error : writeAs(output.type, file, audio, sampleRate, format);
}

juce::String writeWav(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                      SampleFormat format)
{
    return writeAs(FileType::wav, file, audio, sampleRate, format);
}

// Counts samples, not frames: a frame too loud in both channels adds 2. Exactly 1.0 is still
// within full scale, so 0.5, -1.25 and 1.0 give a peak of 1.25 and a count of 1.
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
