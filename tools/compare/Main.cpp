// nimbet-compare REFERENCE.wav OTHER.wav [--tolerance X]
//
// Prints the relative RMS difference of two WAV files, sqrt(sum (a - b)^2 / sum a^2) over every
// channel and sample, and exits with 0 when it is at most the tolerance (1e-5 unless given), 1 when
// it is larger or the files differ in channels, length or sample rate, 2 on a usage or read error.
#include "tools/shared/AudioDifference.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace
{
constexpr double defaultTolerance = 1.0e-5;

struct Wav
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
};

bool read(const juce::File& file, Wav& wav)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader(
        format.createReaderFor(file.createInputStream().release(), true));
    if (reader == nullptr || reader->lengthInSamples > std::numeric_limits<int>::max())
        return false;
    wav.sampleRate = reader->sampleRate;
    wav.audio.setSize((int)reader->numChannels, (int)reader->lengthInSamples);
    return reader->read(&wav.audio, 0, wav.audio.getNumSamples(), 0, true, true);
}

} // namespace

int main(int argc, char** argv)
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String::fromUTF8(argv[i]));

    double tolerance = defaultTolerance;
    if (const int at = arguments.indexOf("--tolerance"); at >= 0)
    {
        if (at + 1 >= arguments.size() || !(arguments[at + 1].getDoubleValue() > 0.0))
        {
            std::fprintf(stderr, "--tolerance needs a positive number\n");
            return 2;
        }
        tolerance = arguments[at + 1].getDoubleValue();
        arguments.removeRange(at, 2);
    }
    if (arguments.size() != 2)
    {
        std::fprintf(stderr, "usage: nimbet-compare REFERENCE.wav OTHER.wav [--tolerance X]\n");
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    Wav wavs[2];
    for (int k = 0; k < 2; ++k)
        if (!read(cwd.getChildFile(arguments[k]), wavs[k]))
        {
            std::fprintf(stderr, "cannot read %s as a WAV file\n", arguments[k].toRawUTF8());
            return 2;
        }

    const auto& [reference, other] = wavs;
    if (reference.audio.getNumChannels() != other.audio.getNumChannels() ||
        reference.audio.getNumSamples() != other.audio.getNumSamples() ||
        reference.sampleRate != other.sampleRate)
    {
        std::printf("differ in form: %d channels, %d frames, %g Hz against %d channels, %d frames, %g Hz\n",
                    reference.audio.getNumChannels(), reference.audio.getNumSamples(), reference.sampleRate,
                    other.audio.getNumChannels(), other.audio.getNumSamples(), other.sampleRate);
        return 1;
    }

    const double difference = nimbet::tools::relativeRmsDifference(reference.audio, other.audio);
    const bool within = difference <= tolerance;
    std::printf("relative RMS difference %.3g (%s %.3g)\n", difference, within ? "within" : "ABOVE",
                tolerance);
    return within ? 0 : 1;
}
