/*
 * Turns a stereo float recording into a self-checking tree element and back. Encoding picks a
 * power-of-two scale from the peak, rounds the samples to 24-bit integers, compresses these with
 * FLAC and stores the stream as base64 text beside its rate, length, scale and checksum. Decoding
 * runs the same path in reverse, testing the cheap attributes before the text and the text before
 * the stream, and gives nothing at the first mismatch. Both directions share the scale and the
 * integer samples, so the checksum is taken over integers and not over floats. The functions keep
 * no state between calls; the decoder callbacks share one struct that lives on the stack of the
 * function driving them.
 */
#include "effect/FrozenSound.h"

#include "effect/GrainEngine.h"
#include "effect/StereoResampler.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace diriz_azurova
{
namespace
{
// These names are part of the saved format: renaming one makes existing elements undecodable.
const juce::Identifier codecAttribute{"codec"};
const juce::Identifier rateAttribute{"rate"};
const juce::Identifier framesAttribute{"frames"};
const juce::Identifier scaleAttribute{"scale"};
const juce::Identifier checkAttribute{"check"};
const juce::Identifier dataAttribute{"data"};
constexpr const char* codecName = "flac";

constexpr int bitsPerSample = 24;
constexpr int32_t largestSample = (1 << (bitsPerSample - 1)) - 1;
constexpr int32_t smallestSample = -(1 << (bitsPerSample - 1));
// Full scale as a power of two: the range of float, and 0 for silence.
constexpr int lowestScale = -126;
// The largest finite float lies just below 2^128, so frexp never gives a finite peak a higher
// exponent.
constexpr int highestScale = 128;
// FLAC's level 5 (its default) is within a few per cent of level 8 on this material, in half the time.
constexpr int flacCompressionLevel = 5;
constexpr int framesPerChunk = 4096;

// Verbatim frames (6 bytes each at 24-bit stereo), the stream's headers, and room for any frame size.
int64_t largestFlacBytes(int64_t frames)
{
    // For 524224 frames this gives 3145344 + 65528 + 65536 = 3276408 bytes.
    return frames * 6 + frames / 8 + 65536;
}

// Finds the smallest power of two above the peak, so the loudest sample uses the top bit of the
// range. A peak of 0.75 gives 0, while 1.0 gives 1, since frexp returns a fraction below one.
// Empty or silent input and an infinite peak give 0.
int scaleFor(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float x : samples)
        peak = std::max(peak, std::abs(x));
    if (!(peak > 0.0f) || !std::isfinite(peak))
        return 0;
    int exponent = 0;
    std::frexp(peak, &exponent); // peak < 2^exponent
    return std::clamp(exponent, lowestScale, highestScale);
}

// Rounding can reach one step past the positive end: the largest float below 1.0, at 8388608
// units, becomes 8388607.5 and rounds to 8388608. The clamp brings that back to 8388607, the most
// 24 bits can hold.
int32_t quantise(float x, float unitsPerFullScale)
{
    const auto q = std::lround(static_cast<double>(x) * static_cast<double>(unitsPerFullScale));
    return static_cast<int32_t>(std::clamp<long>(q, smallestSample, largestSample));
}

// FNV-1a, 64 bits, over the full scale and then each sample, as four little-endian bytes each: what
// the samples mean, not only what they are.
uint64_t checksumOf(int scale, const std::vector<int32_t>& quantised)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    const auto add = [&hash](int32_t value)
    {
        // The unsigned copy makes the right shift well defined for negative values and yields the
        // low byte first whatever the machine's byte order; -1 is hashed as four 0xff bytes.
        auto bits = static_cast<uint32_t>(value);
        for (int b = 0; b < 4; ++b, bits >>= 8)
        {
            hash ^= bits & 0xffu;
            hash *= 0x100000001b3ull;
        }
    };
    // Equal integers under different scales are different sounds, so a changed scale must change
    // the sum too.
    add(scale);
    for (const int32_t q : quantised)
        add(q);
    return hash;
}

// The padding matters because toHexString drops leading zeros, and decodeFrozenSound demands 16
// lowercase digits and compares the sums as text: 0x1a becomes "000000000000001a".
juce::String hexOf(uint64_t value)
{
    return juce::String::toHexString(static_cast<juce::int64>(value)).paddedLeft('0', 16);
}

// A whole number written plainly ("-3", "524224"); nothing for anything else.
std::optional<int64_t> readInteger(const juce::var& stored, int64_t lowest, int64_t highest)
{
    const auto text = stored.toString();
    const auto digits = text.startsWithChar('-') ? text.substring(1) : text;
    // Twelve digits at most keep the parse below far from overflowing 64 bits. Just one minus is
    // stripped, so "--3" is refused.
    if (digits.isEmpty() || digits.length() > 12 || !digits.containsOnly("0123456789"))
        return std::nullopt;
    const auto value = text.getLargeIntValue();
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// Accepts digits and points alone, so signs, exponents such as "1e5", and words such as "nan" are
// refused before the number is parsed. The text comes from toString, so a property may be a number
// or a string.
std::optional<double> readRate(const juce::var& stored)
{
    const auto text = stored.toString();
    if (text.isEmpty() || text.length() > 24 || !text.containsOnly("0123456789.") ||
        !text.containsAnyOf("0123456789"))
        return std::nullopt;
    const auto rate = text.getDoubleValue();
    if (!(rate >= lowestFrozenSoundRate && rate <= highestFrozenSoundRate))
        return std::nullopt;
    return rate;
}

std::vector<int32_t> quantiseAll(const std::vector<float>& samples, int scale)
{
    // Scale 0 gives 2^23 units and scale 1 gives 2^22, so at scale 1 a sample of 1.5 is stored as
    // 6291456.
    const auto unitsPerFullScale = static_cast<float>(std::ldexp(1.0, bitsPerSample - 1 - scale));
    std::vector<int32_t> quantised(samples.size());
    std::transform(samples.begin(), samples.end(), quantised.begin(),
                   [unitsPerFullScale](float x) { return quantise(x, unitsPerFullScale); });
    return quantised;
}

// Inverse of quantiseAll when given the same scale: 6291456 at scale 1 returns 1.5. A 24-bit
// integer fits a float's significand, so the conversion itself loses nothing.
std::vector<float> dequantiseAll(const std::vector<int32_t>& quantised, int scale)
{
    const auto fullScalePerUnit = static_cast<float>(std::ldexp(1.0, scale - (bitsPerSample - 1)));
    std::vector<float> samples(quantised.size());
    std::transform(quantised.begin(), quantised.end(), samples.begin(),
                   [fullScalePerUnit](int32_t q) { return static_cast<float>(q) * fullScalePerUnit; });
    return samples;
}

// Expects interleaved stereo and splits it into two channel buffers, a chunk at a time. The stream
// header takes a whole number of hertz, so the rate is rounded here, and readFlac must round it
// the same way to match. On failure the destination may hold part of a stream.
bool writeFlac(const std::vector<int32_t>& quantised, double sampleRate, juce::MemoryBlock& destination)
{
    juce::FlacAudioFormat flac;
    // The writer owns the stream; the block it writes into stays ours.
    std::unique_ptr<juce::AudioFormatWriter> writer(
        flac.createWriterFor(new juce::MemoryOutputStream(destination, false), juce::roundToInt(sampleRate),
                             2, bitsPerSample, {}, flacCompressionLevel));
    if (writer == nullptr)
        return false;

    // JUCE's writers take samples left-justified in 32 bits.
    std::vector<int> left(framesPerChunk);
    std::vector<int> right(framesPerChunk);
    const int* channels[] = {left.data(), right.data(), nullptr};
    const auto frames = static_cast<int64_t>(quantised.size() / 2);
    for (int64_t start = 0; start < frames; start += framesPerChunk)
    {
        const auto n = static_cast<int>(std::min<int64_t>(framesPerChunk, frames - start));
        for (int i = 0; i < n; ++i)
        {
            // Multiplying by 256 moves the 24 bits to the top without shifting a negative number;
            // even -8388608 fits, as it becomes exactly -2^31.
            left[static_cast<std::size_t>(i)] = quantised[static_cast<std::size_t>(2 * (start + i))] * 256;
            right[static_cast<std::size_t>(i)] =
                quantised[static_cast<std::size_t>(2 * (start + i) + 1)] * 256;
        }
        if (!writer->write(channels, n))
            return false;
    }
    writer.reset(); // finishes the stream: its header gets the length
    return true;
}

// The stream decoded with libFLAC itself: JUCE's FLAC reader shifts negative samples left, which is
// undefined behaviour, and it passes damaged frames on. Every frame must be stereo 24-bit, and together
// exactly `frames` long.
struct FlacDecoding
{
    // The input bytes and the output vector are borrowed from readFlac. The callbacks keep
    // position at most size, and decodedFrames at most expectedFrames.
    const juce::uint8* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    std::vector<int32_t>* samples = nullptr;
    int64_t expectedFrames = 0;
    int64_t decodedFrames = 0;
    uint32_t sampleRate = 0;
    bool damaged = false;
};

// Hands libFLAC as much as it asks for or as is left. With 10 bytes left and room for 8,
// successive calls give 8, then 2, then 0, which signals the end.
FLAC__StreamDecoderReadStatus readFlacBytes(const FLAC__StreamDecoder*, FLAC__byte buffer[],
                                            std::size_t* bytes, void* context)
{
    auto& d = *static_cast<FlacDecoding*>(context);
    const auto n = std::min(*bytes, d.size - d.position);
    std::copy_n(d.data + d.position, n, buffer);
    d.position += n;
    *bytes = n;
    return n == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                  : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderWriteStatus takeFlacFrame(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                             const FLAC__int32* const channels[], void* context)
{
    auto& d = *static_cast<FlacDecoding*>(context);
    const auto& header = frame->header;
    const auto length = static_cast<int64_t>(header.blocksize);
    // The length test must come before the copy, because the output vector is sized in advance.
    // With 5000 frames expected and 4096 decoded, a block of 1000 exceeds the remaining 904 and
    // stops decoding.
    if (header.channels != 2 || header.bits_per_sample != static_cast<unsigned>(bitsPerSample) ||
        header.sample_rate != d.sampleRate || length > d.expectedFrames - d.decodedFrames)
    {
        d.damaged = true;
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    for (int64_t i = 0; i < length; ++i)
        for (std::size_t c = 0; c < 2; ++c)
            (*d.samples)[static_cast<std::size_t>(2 * (d.decodedFrames + i)) + c] = channels[c][i];
    d.decodedFrames += length;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

// libFLAC can resynchronise after an error and carry on to a normal end, so the damage has to be
// remembered for readFlac to see.
void noteFlacError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* context)
{
    static_cast<FlacDecoding*>(context)->damaged = true;
}

// Allocates room for the stated length up front, so the caller must bound frames first.
std::optional<std::vector<int32_t>> readFlac(const juce::MemoryBlock& data, double sampleRate, int64_t frames)
{
    std::vector<int32_t> quantised(static_cast<std::size_t>(2 * frames));
    FlacDecoding d;
    d.data = static_cast<const juce::uint8*>(data.getData());
    d.size = data.getSize();
    d.samples = &quantised;
    d.expectedFrames = frames;
    d.sampleRate = static_cast<uint32_t>(juce::roundToInt(sampleRate));

    const std::unique_ptr<FLAC__StreamDecoder, decltype(&FLAC__stream_decoder_delete)> decoder(
        FLAC__stream_decoder_new(), &FLAC__stream_decoder_delete);
    // The seek, tell, length, end-of-file and metadata callbacks are optional and stay null;
    // readFlacBytes reports the end itself.
    if (decoder == nullptr ||
        FLAC__stream_decoder_init_stream(decoder.get(), readFlacBytes, nullptr, nullptr, nullptr, nullptr,
                                         takeFlacFrame, nullptr, noteFlacError,
                                         &d) != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return std::nullopt;

    const bool finished = FLAC__stream_decoder_process_until_end_of_stream(decoder.get()) != 0;
    FLAC__stream_decoder_finish(decoder.get());
    // A stream that ends early can finish without an error, leaving zeros at the end of the
    // vector, hence the comparison of lengths.
    if (!finished || d.damaged || d.decodedFrames != frames)
        return std::nullopt;
    return quantised;
}
} // namespace

// The scale is measured once, before rounding, and used in both directions. The rate and the
// number of frames stay as they were.
void quantiseFrozenSound(FrozenSound& sound)
{
    const int scale = scaleFor(sound.samples);
    sound.samples = dequantiseAll(quantiseAll(sound.samples, scale), scale);
}

juce::ValueTree encodeFrozenSound(const FrozenSound& sound)
{
    const auto frames = sound.frames();
    // The rate test is written as a negation so that NaN, which fails both comparisons, is refused
    // as well.
    if (frames < 1 || frames > GrainEngine::reachableFramesFor(sound.sampleRate) ||
        !(sound.sampleRate >= lowestFrozenSoundRate && sound.sampleRate <= highestFrozenSoundRate))
        return {};

    const int scale = scaleFor(sound.samples);
    const auto quantised = quantiseAll(sound.samples, scale);

    juce::MemoryBlock flacData;
    if (!writeFlac(quantised, sound.sampleRate, flacData))
        return {};

    juce::ValueTree element(frozenSoundType);
    element.setProperty(codecAttribute, codecName, nullptr);
    element.setProperty(rateAttribute, sound.sampleRate, nullptr);
    element.setProperty(framesAttribute, static_cast<juce::int64>(frames), nullptr);
    element.setProperty(scaleAttribute, scale, nullptr);
    element.setProperty(checkAttribute, hexOf(checksumOf(scale, quantised)), nullptr);
    // This is standard base64, unlike MemoryBlock's own text encoding, so it must be read back
    // with the matching Base64 call.
    element.setProperty(dataAttribute, juce::Base64::toBase64(flacData.getData(), flacData.getSize()),
                        nullptr);
    return element;
}

std::optional<FrozenSound> decodeFrozenSound(const juce::ValueTree& element)
{
    if (!element.hasType(frozenSoundType) || element[codecAttribute].toString() != codecName)
        return std::nullopt;

    const auto rate = readRate(element[rateAttribute]);
    if (!rate)
        return std::nullopt;

    // The rate has to be known first, because the greatest permitted length depends on it.
    const auto frames = readInteger(element[framesAttribute], 1, GrainEngine::reachableFramesFor(*rate));
    const auto scale = readInteger(element[scaleAttribute], lowestScale, highestScale);
    const auto check = element[checkAttribute].toString();
    if (!frames || !scale || check.length() != 16 || !check.containsOnly("0123456789abcdef"))
        return std::nullopt;

    // Checked before decoding, so an oversized element costs no more than its own length.
    const auto text = element[dataAttribute].toString();
    // Base64 uses four characters for three bytes, rounded up. One frame allows 65542 bytes, hence
    // 21848 groups and 87392 characters.
    const auto largestText = 4 * ((largestFlacBytes(*frames) + 2) / 3);
    if (text.isEmpty() || text.getNumBytesAsUTF8() > static_cast<size_t>(largestText))
        return std::nullopt;

    juce::MemoryOutputStream flacStream(static_cast<size_t>(largestText / 4 * 3));
    if (!juce::Base64::convertFromBase64(flacStream, text))
        return std::nullopt;
    const auto flacData = flacStream.getMemoryBlock();

    const auto quantised = readFlac(flacData, *rate, *frames);
    // The sum is recomputed with the stored scale, so an altered scale is refused even when the
    // stream itself is intact.
    if (!quantised || hexOf(checksumOf(static_cast<int>(*scale), *quantised)) != check)
        return std::nullopt;

    FrozenSound sound;
    sound.sampleRate = *rate;
    sound.samples = dequantiseAll(*quantised, static_cast<int>(*scale));
    return sound;
}

// Leaves the source untouched and does not requantise the result, so encoding that later measures
// a scale of its own.
FrozenSound resampleFrozenSound(const FrozenSound& sound, double sampleRate)
{
    FrozenSound resampled;
    resampled.sampleRate = sampleRate;
    resampled.samples = resampleStereo(sound.samples.data(), sound.frames(), sound.sampleRate, sampleRate);
    return resampled;
}

} // namespace diriz_azurova
