// The frozen buffer kept with the project: its stored form (exact at 24 bits, damaged forms refused),
// the resampler that meets another rate, and the processor's part: what a state and a preset carry,
// what comes back, what a save does while the audio thread moves, and that Freeze off changes nothing.
#include "AllocationCounter.h"
#include "ProcessorTestSupport.h"
#include "tests/EngineViews.h"

#include "effect/FrozenSound.h"
#include "effect/FrozenSoundKeeper.h"
#include "effect/StereoResampler.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace diriz_azurova;
using testing_support::plainOf;
using testing_support::restore;
using testing_support::setPlain;
using testing_support::stateOf;
using testing_support::xmlOf;

namespace
{

constexpr double pi = 3.14159265358979323846;

// Fills interleaved stereo: frame i has its left sample at 2i and its right one at 2i + 1, so 6000
// frames take 12000 floats.
FrozenSound makeSound(double rate, int64_t frames, const std::function<float(int64_t, int)>& sample)
{
    FrozenSound sound;
    sound.sampleRate = rate;
    sound.samples.resize(static_cast<std::size_t>(2 * frames));
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
            sound.samples[static_cast<std::size_t>(2 * i + c)] = sample(i, c);
    return sound;
}

// Noise worked out from the position alone, so a frame has the same value on each run and in
// whatever order it is asked for. Frame and channel are first joined into one number, 7 for the
// right channel of frame 3, and unsigned wrap-around then scrambles its bits.
float noiseAt(int64_t i, int c)
{
    auto x = static_cast<uint32_t>(i * 2 + c) * 2654435761u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    // The upper 24 bits give 0 to 16777215. Divided by 2^23 and less 1, they span -1 to just under
    // 1, and a float holds each of these values exactly.
    return static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
}

// Compares bits, not values, so 0.0 and -0.0 count as different. The sizes are compared first,
// which keeps memcmp within both vectors.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// --- The stored form --------------------------------------------------------------------------------

struct StoredSoundCase
{
    const char* name;
    double rate;
    int64_t frames;
    std::function<float(int64_t, int)> sample;
};

// GoogleTest finds this overload through the argument's namespace and prints the name when a case
// fails; without it the struct would appear as raw bytes.
void PrintTo(const StoredSoundCase& c, std::ostream* out)
{
    *out << c.name;
}

class FrozenSoundCoding : public testing::TestWithParam<StoredSoundCase>
{
};

// Precision may be lost once, when the sound is quantised. The decoded sound must equal the
// quantised original bit for bit, and encoding it again must give an equivalent element, so
// repeated saving and loading does not drift.
TEST_P(FrozenSoundCoding, ComesBackExactlyAtTheStoredPrecisionAndStoresTheSameBytesAgain)
{
    const auto& c = GetParam();
    const auto sound = makeSound(c.rate, c.frames, c.sample);

    const auto element = encodeFrozenSound(sound);
    ASSERT_TRUE(element.isValid());
    const auto decoded = decodeFrozenSound(element);
    ASSERT_TRUE(decoded.has_value());

    // Quantising works in place, hence the copy: the unrounded sound is still needed for the error
    // measured below.
    auto expected = sound;
    quantiseFrozenSound(expected);
    EXPECT_EQ(decoded->sampleRate, c.rate);
    EXPECT_TRUE(sameBits(decoded->samples, expected.samples));

    // 24 bits against the sound's own power-of-two full scale.
    float peak = 0.0f;
    float error = 0.0f;
    for (std::size_t i = 0; i < sound.samples.size(); ++i)
    {
        peak = std::max(peak, std::abs(sound.samples[i]));
        error = std::max(error, std::abs(sound.samples[i] - decoded->samples[i]));
    }
    // A power-of-two full scale is at most twice the peak, so one 24-bit step is at most 2 * peak
    // / 2^23 = peak * 2^-22. A peak of 0.3 has a full scale of 0.5 and a step of about 6.0e-8,
    // under the limit of 7.2e-8. Silence makes both sides 0, so the comparison has to allow
    // equality.
    EXPECT_LE(error, peak * std::ldexp(1.0f, -22));

    const auto again = encodeFrozenSound(*decoded);
    EXPECT_TRUE(again.isEquivalentTo(element));
}

// The cases stretch the scale and the length: no peak at all, peaks near 1e-5, at 1 and at 3.7, a
// single frame, and as many frames as the engine can reach at 48 kHz.
INSTANTIATE_TEST_SUITE_P(
    Sounds, FrozenSoundCoding,
    testing::Values(
        StoredSoundCase{"silence", 48000.0, 4000, [](int64_t, int) { return 0.0f; }},
        StoredSoundCase{"one_frame", 44100.0, 1, [](int64_t, int c) { return c == 0 ? 0.25f : -0.5f; }},
        StoredSoundCase{"quiet_noise", 48000.0, 20000,
                        [](int64_t i, int c) { return 1.0e-5f * noiseAt(i, c); }},
        StoredSoundCase{"full_scale", 96000.0, 9000,
                        [](int64_t i, int c) { return i % 2 == 0 ? 1.0f : (c == 0 ? -1.0f : 0.999f); }},
        StoredSoundCase{"louder_than_full_scale", 48000.0, 20000,
                        [](int64_t i, int c) { return 3.7f * std::sin(0.01f * static_cast<float>(i + c)); }},
        StoredSoundCase{"the_whole_reachable_buffer", 48000.0, GrainEngine::reachableFramesFor(48000.0),
                        [](int64_t i, int c) { return 0.5f * noiseAt(i, c); }}));

// A damaged copy of a valid element.
struct DamagedElement
{
    const char* name;
    // Gets the tree by reference, so a case can put another tree in its place, as "other_type"
    // does.
    std::function<void(juce::ValueTree&)> damage;
};

void PrintTo(const DamagedElement& c, std::ostream* out)
{
    *out << c.name;
}

// The damage cases count on these numbers: 6001 frames is one too many, and the replacement
// streams are also 6000 frames at 48 kHz unless the rate is what they change.
FrozenSound shortNoise()
{
    return makeSound(48000.0, 6000, [](int64_t i, int c) { return 0.4f * noiseAt(i, c); });
}

// The FLAC stream of a valid element, written again with other settings by JUCE's own writer.
juce::String flacStreamWith(double rate, int channels, int bits, int frames)
{
    juce::MemoryBlock data;
    juce::FlacAudioFormat flac;
    // The writer takes over the output stream and deletes it, while the memory block stays here
    // and must outlive the writer.
    std::unique_ptr<juce::AudioFormatWriter> writer(flac.createWriterFor(
        new juce::MemoryOutputStream(data, false), rate, static_cast<unsigned>(channels), bits, {}, 5));
    juce::AudioBuffer<float> audio(channels, frames);
    // Silence, so that even a stream with the right rate, channels and depth differs from the
    // noise the rest of the element describes.
    audio.clear();
    writer->writeFromAudioSampleBuffer(audio, 0, frames);
    // Destroying the writer completes the stream in the memory block, so it has to happen before
    // the bytes are read.
    writer.reset();
    return juce::Base64::toBase64(data.getData(), data.getSize());
}

void setData(juce::ValueTree& e, const juce::String& text)
{
    e.setProperty("data", text, nullptr);
}

// Undoes the Base64, so that a case can change raw bytes and pack them again as well-formed text.
juce::MemoryBlock dataOf(const juce::ValueTree& e)
{
    juce::MemoryOutputStream out;
    juce::Base64::convertFromBase64(out, e["data"].toString());
    return out.getMemoryBlock();
}

class DamagedFrozenSound : public testing::TestWithParam<DamagedElement>
{
};

TEST_P(DamagedFrozenSound, IsRefused)
{
    auto element = encodeFrozenSound(shortNoise());
    // Decoding the untouched element first shows that a later refusal comes from the damage and
    // not from a broken starting point.
    ASSERT_TRUE(decodeFrozenSound(element).has_value());

    GetParam().damage(element);
    EXPECT_FALSE(decodeFrozenSound(element).has_value());
}

// A case changes one aspect and leaves the rest as encoded, so the name of a failing case points
// at the check concerned. The oversized one appends 160000 characters, or 120000 bytes, to a sound
// whose raw 24-bit samples take only 6000 * 2 * 3 = 36000 bytes.
INSTANTIATE_TEST_SUITE_P(
    Elements, DamagedFrozenSound,
    testing::Values(
        DamagedElement{"other_type",
                       [](juce::ValueTree& e)
                       {
                           // The type of a ValueTree is fixed when it is made, so the properties
                           // are copied to a new tree of another type.
                           juce::ValueTree other("SOUND");
                           other.copyPropertiesFrom(e, nullptr);
                           e = other;
                       }},
        DamagedElement{"other_codec", [](juce::ValueTree& e) { e.setProperty("codec", "wav", nullptr); }},
        DamagedElement{"no_codec", [](juce::ValueTree& e) { e.removeProperty("codec", nullptr); }},
        DamagedElement{"rate_zero", [](juce::ValueTree& e) { e.setProperty("rate", 0, nullptr); }},
        DamagedElement{"rate_too_low", [](juce::ValueTree& e) { e.setProperty("rate", 7999, nullptr); }},
        DamagedElement{"rate_too_high", [](juce::ValueTree& e) { e.setProperty("rate", 400000, nullptr); }},
        DamagedElement{"rate_not_a_number",
                       [](juce::ValueTree& e) { e.setProperty("rate", "48k", nullptr); }},
        DamagedElement{"rate_other_than_the_stream",
                       [](juce::ValueTree& e) { e.setProperty("rate", 44100, nullptr); }},
        DamagedElement{"no_frames", [](juce::ValueTree& e) { e.setProperty("frames", 0, nullptr); }},
        DamagedElement{"negative_frames",
                       [](juce::ValueTree& e) { e.setProperty("frames", -6000, nullptr); }},
        DamagedElement{"more_frames_than_the_stream",
                       [](juce::ValueTree& e) { e.setProperty("frames", 6001, nullptr); }},
        DamagedElement{"more_frames_than_the_buffer_keeps",
                       [](juce::ValueTree& e) {
                           // One frame more than the longest sound the coding test stores
                           // successfully.
                           e.setProperty("frames",
                                         static_cast<int>(GrainEngine::reachableFramesFor(48000.0)) + 1,
                                         nullptr);
                       }},
        DamagedElement{"frames_as_text",
                       [](juce::ValueTree& e) { e.setProperty("frames", "6000 frames", nullptr); }},
        DamagedElement{"scale_out_of_range",
                       [](juce::ValueTree& e) { e.setProperty("scale", 500, nullptr); }},
        DamagedElement{"other_scale_same_stream",
                       [](juce::ValueTree& e) { e.setProperty("scale", 3, nullptr); }},
        DamagedElement{"check_wrong",
                       [](juce::ValueTree& e) { e.setProperty("check", "0123456789abcdef", nullptr); }},
        DamagedElement{"check_not_hex",
                       [](juce::ValueTree& e) { e.setProperty("check", "not a checksum!!", nullptr); }},
        DamagedElement{"no_data", [](juce::ValueTree& e) { e.removeProperty("data", nullptr); }},
        DamagedElement{"data_not_base64",
                       [](juce::ValueTree& e) { setData(e, "this is ~not~ base64 at all"); }},
        DamagedElement{"data_cut_in_half",
                       [](juce::ValueTree& e)
                       {
                           const auto text = e["data"].toString();
                           // The half is rounded down to a multiple of 4, so the text is still
                           // well-formed Base64: 1004 characters give 502, then 500. The refusal
                           // must therefore come from the shortened stream.
                           setData(e, text.substring(0, text.length() / 2 / 4 * 4));
                       }},
        DamagedElement{"one_bit_flipped_in_the_audio",
                       [](juce::ValueTree& e)
                       {
                           auto data = dataOf(e);
                           // Flips a single bit of the middle byte. The length and the text
                           // encoding stay valid, so only a check of the content can notice.
                           static_cast<char*>(data.getData())[data.getSize() / 2] ^= 0x10;
                           setData(e, juce::Base64::toBase64(data.getData(), data.getSize()));
                       }},
        DamagedElement{"larger_than_flac_can_need", [](juce::ValueTree& e)
                       { setData(e, e["data"].toString() + juce::String::repeatedString("AAAA", 40000)); }},
        DamagedElement{"mono_stream",
                       [](juce::ValueTree& e) { setData(e, flacStreamWith(48000.0, 1, 24, 6000)); }},
        DamagedElement{"sixteen_bit_stream",
                       [](juce::ValueTree& e) { setData(e, flacStreamWith(48000.0, 2, 16, 6000)); }},
        DamagedElement{"stream_at_another_rate",
                       [](juce::ValueTree& e) { setData(e, flacStreamWith(44100.0, 2, 24, 6000)); }},
        DamagedElement{"silent_stream_of_the_right_shape",
                       [](juce::ValueTree& e) { setData(e, flacStreamWith(48000.0, 2, 24, 6000)); }}));

// --- Resampling ----------------------------------------------------------------------------------------

// The level of a sine of `hz` in the middle of a stereo recording, against the expected sine.
struct SineFit
{
    double amplitude = 0.0;
    double residual = 0.0; // RMS of what is not that sine, relative to its amplitude
};

// Fits c * cos + s * sin of the given frequency to the left channel and measures what is left
// over. The frequency must lie strictly between 0 and half the rate, because at either end the
// sine terms vanish and the determinant below is 0.
SineFit fitSine(const std::vector<float>& interleaved, double rate, double hz)
{
    const auto frames = static_cast<int64_t>(interleaved.size() / 2);
    // Only the middle half is measured, which keeps the ends of the recording, where a filter runs
    // out of input, from disturbing the fit.
    const int64_t from = frames / 4;
    const int64_t to = 3 * frames / 4;
    // Least squares on cos and sin: a plain correlation leaks when the span is not whole periods.
    double cc = 0.0, ss = 0.0, cs = 0.0, xc = 0.0, xs = 0.0;
    for (int64_t i = from; i < to; ++i)
    {
        const double w = 2.0 * pi * hz * static_cast<double>(i) / rate;
        const double x = interleaved[static_cast<std::size_t>(2 * i)];
        cc += std::cos(w) * std::cos(w);
        ss += std::sin(w) * std::sin(w);
        cs += std::cos(w) * std::sin(w);
        xc += x * std::cos(w);
        xs += x * std::sin(w);
    }
    // The two normal equations solved by Cramer's rule. Over whole periods cs would be 0 and cc
    // and ss both n / 2, leaving c = 2 * xc / n; the cross terms correct for a span that cuts a
    // period.
    const double determinant = cc * ss - cs * cs;
    const double c = (xc * ss - xs * cs) / determinant;
    const double s = (xs * cc - xc * cs) / determinant;
    const auto n = static_cast<double>(to - from);
    double rest = 0.0;
    for (int64_t i = from; i < to; ++i)
    {
        const double w = 2.0 * pi * hz * static_cast<double>(i) / rate;
        const double e = interleaved[static_cast<std::size_t>(2 * i)] - (c * std::cos(w) + s * std::sin(w));
        rest += e * e;
    }
    SineFit fit;
    // The phase drops out here: c = 0.3 and s = 0.4 give 0.5. A constant delay is thus accepted,
    // while a phase that drifts along the recording ends up in the residual.
    fit.amplitude = std::hypot(c, s);
    // The lower bound keeps a silent recording from dividing by zero.
    fit.residual = std::sqrt(rest / n) / std::max(fit.amplitude, 1.0e-30);
    return fit;
}

std::vector<float> sine(double rate, double hz, int64_t frames, float level)
{
    std::vector<float> out(static_cast<std::size_t>(2 * frames));
    for (int64_t i = 0; i < frames; ++i)
        out[static_cast<std::size_t>(2 * i)] = out[static_cast<std::size_t>(2 * i + 1)] =
            level * static_cast<float>(std::sin(2.0 * pi * hz * static_cast<double>(i) / rate));
    return out;
}

struct RateChange
{
    double from;
    double to;
    double hz;
};

class StereoResampling : public testing::TestWithParam<RateChange>
{
};

TEST_P(StereoResampling, KeepsPitchLevelAndPhaseOfWhatTheNewRateHolds)
{
    const auto [from, to, hz] = GetParam();
    const int64_t frames = 20000;
    const auto in = sine(from, hz, frames, 0.5f);
    const auto out = resampleStereo(in.data(), frames, from, to);

    // The length is rounded down: 20000 frames from 48000 to 44100 give exactly 18375, and from
    // 22050 to 192000 they give 174149.66, so 174149.
    ASSERT_EQ(static_cast<int64_t>(out.size() / 2), static_cast<int64_t>(std::floor(frames * to / from)));
    const auto fit = fitSine(out, to, hz);
    EXPECT_NEAR(fit.amplitude, 0.5, 0.5 * 0.002); // within 0.02 dB
    EXPECT_LT(fit.residual, 1.0e-4);              // everything else 80 dB down: no phase drift either
}

// The tones lie below half of both rates, such as 15 kHz under the 24 kHz that a rate of 48 kHz
// can hold, so the resampler has to keep them.
INSTANTIATE_TEST_SUITE_P(Rates, StereoResampling,
                         testing::Values(RateChange{48000.0, 44100.0, 1000.0},
                                         RateChange{44100.0, 48000.0, 5000.0},
                                         RateChange{96000.0, 48000.0, 15000.0},
                                         RateChange{22050.0, 192000.0, 440.0}),
                         [](const testing::TestParamInfo<RateChange>& tested)
                         {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the rates become whole numbers, as in 48000To44100.
                             return std::to_string(static_cast<int>(tested.param.from)) + "To" +
                                    std::to_string(static_cast<int>(tested.param.to));
                         });

TEST(StereoResampling, FiltersOutWhatALowerRateCannotHold)
{
    // 30 kHz recorded at 96 kHz has no place at 48 kHz: it must not fold back to 18 kHz.
    const int64_t frames = 20000;
    const auto in = sine(96000.0, 30000.0, frames, 0.5f);
    const auto out = resampleStereo(in.data(), frames, 96000.0, 48000.0);

    double energy = 0.0;
    for (std::size_t i = out.size() / 4; i < 3 * out.size() / 4; ++i)
        energy += static_cast<double>(out[i]) * out[i];
    // The loop above runs over both channels from a quarter to three quarters of the vector, which
    // is size / 2 values and hence the divisor.
    const double rms = std::sqrt(energy / static_cast<double>(out.size() / 2));
    EXPECT_LT(rms, 0.5 * 1.0e-4); // 80 dB down
}

// --- The processor ----------------------------------------------------------------------------------

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Feeds `seconds` of input (noise over a slow sine, or what `input` gives per frame) in blocks.
void feed(DirizAzurovaProcessor& processor, double seconds, const std::function<float(int64_t, int)>& input,
          int64_t& frame, double rate = sampleRate)
{
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer(2, blockSize);
    // The last block is shorter when the length does not divide evenly: 0.05 s at 48 kHz is 2400
    // frames, four blocks of 512 and one of 352.
    for (auto left = static_cast<int64_t>(seconds * rate); left > 0; left -= blockSize)
    {
        const auto n = static_cast<int>(std::min<int64_t>(blockSize, left));
        // The last argument lets the buffer keep its memory when it shrinks for a short block.
        buffer.setSize(2, n, false, false, true);
        // The frame counter belongs to the caller and keeps counting, so the next call continues
        // the signal where this one stopped, without a jump.
        for (int i = 0; i < n; ++i, ++frame)
            for (int c = 0; c < 2; ++c)
                buffer.setSample(c, i, input(frame, c));
        processor.processBlock(buffer, midi);
    }
}

// A tone of 220 Hz on the left and 222.2 Hz on the right, swelling between 0.2 and 1.0 of its
// level, with faint noise on top. Tests later fit 220 Hz to the left channel to see whether a
// buffer kept its pitch and loudness at another rate.
float music(int64_t i, int c)
{
    const auto t = static_cast<double>(i) / sampleRate;
    return static_cast<float>(0.3 * std::sin(2.0 * pi * 220.0 * t * (1.0 + 0.01 * c)) *
                              (0.6 + 0.4 * std::sin(3.0 * t))) +
           0.05f * noiseAt(i, c);
}

float silence(int64_t, int)
{
    return 0.0f;
}

// A processor that has recorded ten seconds and then frozen them.
struct FrozenProcessor
{
    explicit FrozenProcessor(double rate = sampleRate)
    {
        processor.prepareToPlay(rate, blockSize);
        setPlain(processor, "count", 24.0f);
        feed(processor, 10.0, music, frame, rate);
        setPlain(processor, "freeze", 1.0f);
        // Freeze takes hold only when a block is processed; until then the buffer still records
        // and a save would carry no sound.
        feed(processor, 0.05, music, frame, rate);
    }

    DirizAzurovaProcessor processor;
    int64_t frame = 0;
};

// The newest `seconds` of a recording at `rate`: what a buffer kept at another rate lines up on.
std::vector<float> newest(const std::vector<float>& interleaved, double seconds, double rate)
{
    // Counted from the end, since buffers at different rates need not reach equally far back but
    // share their newest moment. A recording shorter than asked for is returned whole.
    const auto frames = std::min(static_cast<std::size_t>(seconds * rate), interleaved.size() / 2);
    return {interleaved.end() - static_cast<std::ptrdiff_t>(2 * frames), interleaved.end()};
}

// Reads the engine on the calling thread and does not notice a thaw halfway through, so use it
// only while no block is being processed.
std::vector<float> frozenAudioOf(const DirizAzurovaProcessor& processor)
{
    const auto& engine = processor.getGrainEngine();
    std::vector<float> audio(static_cast<std::size_t>(2 * engine.reachableFrames()));
    engine.copyFrozenAudio(audio.data(), engine.reachableFrames());
    return audio;
}

juce::ValueTree frozenElementOf(const juce::MemoryBlock& state)
{
    const auto xml = xmlOf(state);
    if (xml == nullptr)
        return {};
    // A missing child gives an invalid tree, and looking inside that gives another, so the chain
    // needs no checks and the caller asks isValid once.
    return juce::ValueTree::fromXml(*xml).getChildWithName("EXTRA").getChildWithName(frozenSoundType);
}

// Demands exact zeros with no tolerance. An empty vector counts as silent.
bool isSilent(const std::vector<float>& audio)
{
    return std::all_of(audio.begin(), audio.end(), [](float x) { return x == 0.0f; });
}

TEST(FrozenSoundState, FreezeOffStoresExactlyWhatAStateWithoutAudioHolds)
{
    // Played, frozen and thawed again: nothing of the buffer is stored, byte for byte the state of an
    // instance that never played, with the same settings.
    FrozenProcessor played;
    setPlain(played.processor, "freeze", 0.0f);
    // The thaw reaches the engine only with a processed block, so some have to run before the
    // state is taken.
    feed(played.processor, 0.05, music, played.frame);

    DirizAzurovaProcessor fresh;
    // FrozenProcessor sets this parameter too; without the same value here the states could not
    // match byte for byte.
    setPlain(fresh, "count", 24.0f);

    const auto state = stateOf(played.processor);
    EXPECT_FALSE(frozenElementOf(state).isValid());
    EXPECT_EQ(state, stateOf(fresh));
}

TEST(FrozenSoundState, NothingIsStoredBeforeTheFreezeTakesHold)
{
    // On, but no block has run since: the buffer still records.
    DirizAzurovaProcessor processor;
    processor.prepareToPlay(sampleRate, blockSize);
    int64_t frame = 0;
    feed(processor, 1.0, music, frame);
    setPlain(processor, "freeze", 1.0f);
    EXPECT_FALSE(frozenElementOf(stateOf(processor)).isValid());
}

struct RestoreOrder
{
    const char* name;
    // True restores into a processor that is already prepared, false prepares it only after the
    // state has arrived.
    bool prepareFirst;
    double restoredRate;
};

void PrintTo(const RestoreOrder& c, std::ostream* out)
{
    *out << c.name;
}

class FrozenSoundRestore : public testing::TestWithParam<RestoreOrder>
{
};

// Follows one element through a second processor: saved again while it still waits for the audio
// thread, compared as audio once blocks have run, then saved a third time. Even at another rate
// the original element has to come out, not a new encoding of the resampled buffer, so reopening
// at changing rates adds no loss.
TEST_P(FrozenSoundRestore, BringsBackTheBufferAndStoresTheSameElementAgain)
{
    const auto& order = GetParam();
    FrozenProcessor source;
    const auto state = stateOf(source.processor);
    const auto element = frozenElementOf(state);
    ASSERT_TRUE(element.isValid());

    DirizAzurovaProcessor restored;
    if (order.prepareFirst)
        restored.prepareToPlay(order.restoredRate, blockSize);
    restore(restored, state);
    // Stored again before the audio thread took it: the same element.
    EXPECT_TRUE(frozenElementOf(stateOf(restored)).isEquivalentTo(element));
    if (!order.prepareFirst)
        restored.prepareToPlay(order.restoredRate, blockSize);
    int64_t frame = 0;
    // Two blocks, 512 and 448 frames at 48 kHz, in which the audio side can take over the restored
    // buffer. Silence goes in, so any sound found afterwards came from the state.
    feed(restored, 0.02, silence, frame, order.restoredRate);

    EXPECT_EQ(plainOf(restored, "freeze"), 1.0f);
    const auto back = frozenAudioOf(restored);
    if (order.restoredRate == sampleRate)
    {
        // The stored form has 24 bits, so the source's own audio is rounded the same way before
        // the bits are compared.
        auto expected = FrozenSound{sampleRate, frozenAudioOf(source.processor)};
        quantiseFrozenSound(expected);
        EXPECT_TRUE(sameBits(back, expected.samples));
    }
    else
    {
        // The same 220 Hz at the new rate, as loud as it was.
        const auto original =
            fitSine(newest(frozenAudioOf(source.processor), 4.0, sampleRate), sampleRate, 220.0);
        // Four seconds are 192000 frames at 48 kHz and 176400 at 44.1 kHz. Both fits must cover
        // the same moments because the tone's level swells.
        const auto resampled = fitSine(newest(back, 4.0, order.restoredRate), order.restoredRate, 220.0);
        EXPECT_NEAR(resampled.amplitude, original.amplitude, original.amplitude * 0.01);
    }

    // And after playing: the buffer it holds is still the stored one, saved as it came.
    EXPECT_TRUE(frozenElementOf(stateOf(restored)).isEquivalentTo(element));
}

INSTANTIATE_TEST_SUITE_P(Orders, FrozenSoundRestore,
                         testing::Values(RestoreOrder{"restored_then_prepared", false, sampleRate},
                                         RestoreOrder{"prepared_then_restored", true, sampleRate},
                                         RestoreOrder{"at_another_rate", true, 44100.0},
                                         RestoreOrder{"prepared_at_another_rate_later", false, 96000.0}));

// A render from the song's start, as a host bounces: playing from ppq 0 for `seconds` of silence in.
std::vector<float> bounce(DirizAzurovaProcessor& processor, double seconds)
{
    testing_support::PlayingHead head;
    processor.setPlayHead(&head);
    // Preparing again keeps the frozen sound, which is why a source processor can be bounced after
    // it has been frozen.
    processor.prepareToPlay(sampleRate, blockSize);
    std::vector<float> out;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer(2, blockSize);
    // Whole blocks only, so the render rounds up: 3 s are 144000 frames, which take 282 blocks and
    // give 144384 frames.
    for (int done = 0; done < static_cast<int>(seconds * sampleRate); done += blockSize)
    {
        // Two quarter notes a second, which is 120 bpm: frame 24000 falls on ppq 1.
        head.ppq = done * 2.0 / sampleRate;
        // processBlock writes its output into the same buffer, so without clearing, the last
        // block's output would go back in as input.
        buffer.clear();
        processor.processBlock(buffer, midi);
        for (int i = 0; i < blockSize; ++i)
            for (int c = 0; c < 2; ++c)
                out.push_back(buffer.getSample(c, i));
    }
    // The head is a local object, so the processor has to let go of it before this function
    // returns.
    processor.setPlayHead(nullptr);
    return out;
}

double relativeRmsDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    double difference = 0.0, level = 0.0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    {
        difference += (static_cast<double>(a[i]) - b[i]) * (static_cast<double>(a[i]) - b[i]);
        level += static_cast<double>(a[i]) * a[i];
    }
    // Both sums run over the same samples, so the count cancels. The result is relative to the
    // level of the first argument, with a lower bound against division by zero.
    return std::sqrt(difference / std::max(level, 1.0e-30));
}

TEST(FrozenSoundState, RepeatableBounceAfterAReopenEqualsTheOneBeforeTheSave)
{
    FrozenProcessor source;
    // Set on the source alone: the reopened processor gets this setting, like voidMix, only
    // through the state, and the two bounces agree only if it arrives.
    source.processor.setRepeatable(true);
    setPlain(source.processor, "voidMix", 40.0f);
    const auto before = bounce(source.processor, 3.0);
    const auto state = stateOf(source.processor);

    DirizAzurovaProcessor reopened;
    restore(reopened, state);
    const auto after = bounce(reopened, 3.0);

    double level = 0.0;
    for (const float x : before)
        level = std::max(level, static_cast<double>(std::abs(x)));
    // Without this, two silent bounces would agree perfectly and prove nothing.
    ASSERT_GT(level, 0.01); // the frozen sound plays
    // Not bit for bit, because the first bounce played the unrounded buffer and the second the
    // sound stored at 24 bits. The limit lies 120 dB below the level of the bounce.
    EXPECT_LT(relativeRmsDifference(before, after), 1.0e-6);
}

// Power in third-octave bands from 62.5 Hz up, in dB: Hann-windowed FFTs of the left channel, averaged.
std::vector<double> bandLevels(const std::vector<float>& interleaved)
{
    constexpr int order = 12;
    constexpr int size = 1 << order;
    juce::dsp::FFT fft(order);
    std::vector<double> power(size / 2, 0.0);
    // JUCE's transform needs room for twice its size, although only the first 4096 values are
    // input.
    std::vector<float> frame(2 * size);
    const auto frames = static_cast<int>(interleaved.size() / 2);
    for (int start = 0; start + size <= frames; start += size / 2)
    {
        // The transform works in place and leaves its result behind, so the whole buffer,
        // including the half the window does not fill, is cleared for each step.
        std::fill(frame.begin(), frame.end(), 0.0f);
        for (int i = 0; i < size; ++i)
            frame[static_cast<std::size_t>(i)] =
                interleaved[static_cast<std::size_t>(2 * (start + i))] *
                static_cast<float>(0.5 - 0.5 * std::cos(2.0 * pi * i / size));
        fft.performFrequencyOnlyForwardTransform(frame.data());
        for (int k = 0; k < size / 2; ++k)
            power[static_cast<std::size_t>(k)] +=
                static_cast<double>(frame[static_cast<std::size_t>(k)]) * frame[static_cast<std::size_t>(k)];
    }
    std::vector<double> levels;
    // 62.5 * 2^8 = 16000, so the bands cover eight octaves. Bins are 48000 / 4096 = 11.7 Hz apart,
    // and the lowest band, 62.5 to 78.7 Hz, holds just one of them, at 70.3 Hz.
    for (double low = 62.5; low < 16000.0; low *= std::cbrt(2.0))
    {
        // Starts just above zero to keep the logarithm finite for a band without power.
        double band = 1.0e-20;
        for (int k = 0; k < size / 2; ++k)
        {
            const double hz = k * sampleRate / size;
            if (hz >= low && hz < low * std::cbrt(2.0))
                band += power[static_cast<std::size_t>(k)];
        }
        // The power is a sum over the windows, not divided by their number, so levels can be
        // compared only between recordings of equal length.
        levels.push_back(10.0 * std::log10(band));
    }
    return levels;
}

TEST(FrozenSoundState, WithoutRepeatableTheReopenedSoundHasTheSameLevelAndSpectrum)
{
    FrozenProcessor source;
    const auto before = bounce(source.processor, 4.0);
    DirizAzurovaProcessor reopened;
    restore(reopened, stateOf(source.processor));
    const auto after = bounce(reopened, 4.0);

    const auto rms = [](const std::vector<float>& x)
    {
        double e = 0.0;
        for (const float v : x)
            e += static_cast<double>(v) * v;
        return std::sqrt(e / static_cast<double>(x.size()));
    };
    ASSERT_GT(rms(before), 0.01);
    // Within 1 dB either way, which is a ratio between about 0.89 and 1.12.
    EXPECT_NEAR(20.0 * std::log10(rms(after) / rms(before)), 0.0, 1.0);

    // Other grains play the same material: band by band within a few dB.
    const auto a = bandLevels(before);
    const auto b = bandLevels(after);
    for (std::size_t k = 0; k < a.size(); ++k)
        EXPECT_NEAR(b[k], a[k], 3.0) << "band " << k;
}

TEST(FrozenSoundState, PrepareAgainKeepsTheFrozenSoundAtAnyRate)
{
    FrozenProcessor source;
    const auto frozen = frozenAudioOf(source.processor);

    source.processor.prepareToPlay(sampleRate, 256);
    feed(source.processor, 0.02, silence, source.frame);
    // At an unchanged rate the buffer must stay as it is, bit for bit and without the rounding to
    // 24 bits that a stored sound goes through.
    EXPECT_TRUE(sameBits(frozenAudioOf(source.processor), frozen));

    source.processor.prepareToPlay(88200.0, 256);
    feed(source.processor, 0.02, silence, source.frame, 88200.0);
    // At 88.2 kHz the samples cannot be the same, so the tone's level over the newest four seconds
    // is compared instead, within one percent.
    const auto original = fitSine(newest(frozen, 4.0, sampleRate), sampleRate, 220.0);
    EXPECT_NEAR(fitSine(newest(frozenAudioOf(source.processor), 4.0, 88200.0), 88200.0, 220.0).amplitude,
                original.amplitude, original.amplitude * 0.01);
}

struct DamagedStateCase
{
    const char* name;
    std::function<void(juce::XmlElement& frozen)> damage;
};

void PrintTo(const DamagedStateCase& c, std::ostream* out)
{
    *out << c.name;
}

class DamagedFrozenState : public testing::TestWithParam<DamagedStateCase>
{
};

// Edits the saved state between two processors: the settings are given recognisable values, the
// FROZEN element is damaged in the XML, and the result is packed again as a host would return it.
// Refusing the audio must not take the rest of the state with it.
TEST_P(DamagedFrozenState, DropsTheAudioAndRestoresEverythingElse)
{
    FrozenProcessor source;
    setPlain(source.processor, "spray", 77.0f);
    source.processor.getVary().setAmount(source.processor.getVary().indexOf("size"), 0.2f);
    auto xml = xmlOf(stateOf(source.processor));
    // The pointer stays owned by the XML document, so the damage made through it is part of what
    // is packed below.
    auto* frozen = xml->getChildByName("EXTRA")->getChildByName("FROZEN");
    ASSERT_NE(frozen, nullptr);
    GetParam().damage(*frozen);
    juce::MemoryBlock damaged;
    juce::AudioProcessor::copyXmlToBinary(*xml, damaged);

    DirizAzurovaProcessor restored;
    restored.prepareToPlay(sampleRate, blockSize);
    restore(restored, damaged);
    int64_t frame = 0;
    feed(restored, 0.02, silence, frame);

    // Freeze itself still comes back on, although its sound was refused; only the content of the
    // buffer is given up.
    EXPECT_EQ(plainOf(restored, "freeze"), 1.0f);
    EXPECT_EQ(plainOf(restored, "spray"), 77.0f);
    EXPECT_EQ(plainOf(restored, "count"), 24.0f);
    EXPECT_FLOAT_EQ(restored.getVary().getAmount(restored.getVary().indexOf("size")), 0.2f);
    EXPECT_TRUE(isSilent(frozenAudioOf(restored)));
}

// Each case damages a single attribute of the element. The oversized one holds 4 * 2000000 = 8
// million characters, far more than the text of a real save needs.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFrozenState,
    testing::Values(
        DamagedStateCase{"truncated", [](juce::XmlElement& f)
                         { f.setAttribute("data", f.getStringAttribute("data").dropLastCharacters(1000)); }},
        DamagedStateCase{"wrong_rate", [](juce::XmlElement& f) { f.setAttribute("rate", 12345678.0); }},
        DamagedStateCase{"wrong_size", [](juce::XmlElement& f) { f.setAttribute("frames", 100); }},
        DamagedStateCase{"oversized", [](juce::XmlElement& f)
                         { f.setAttribute("data", juce::String::repeatedString("QUJD", 2'000'000)); }},
        DamagedStateCase{"garbage", [](juce::XmlElement& f) { f.setAttribute("data", "%%%%"); }}));

TEST(FrozenSoundState, AStoredBufferMeansNothingWhileFreezeIsOff)
{
    FrozenProcessor source;
    // A processor with Freeze off stores no such element, so the state is made by hand: the FROZEN
    // element stays and only the saved value of freeze is set to 0.
    auto xml = xmlOf(stateOf(source.processor));
    for (auto* parameter : xml->getChildWithTagNameIterator("PARAM"))
        if (parameter->getStringAttribute("id") == "freeze")
            parameter->setAttribute("value", 0.0);
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary(*xml, state);

    DirizAzurovaProcessor restored;
    restored.prepareToPlay(sampleRate, blockSize);
    restore(restored, state);
    int64_t frame = 0;
    feed(restored, 0.02, silence, frame);
    // The sound must be gone from both places, the next save and the engine's buffer.
    EXPECT_FALSE(frozenElementOf(stateOf(restored)).isValid());
    EXPECT_TRUE(isSilent(frozenAudioOf(restored)));
}

TEST(FrozenSoundRealTime, TakingARestoredBufferNeitherAllocatesNorFrees)
{
    FrozenProcessor source;
    const auto state = stateOf(source.processor);

    DirizAzurovaProcessor restored;
    restored.prepareToPlay(sampleRate, blockSize);
    restore(restored, state);

    juce::AudioBuffer<float> buffer(2, blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    // Declared outside the block below so that it outlives the counter. The buffers are built
    // beforehand as well, which leaves processBlock as the only work measured.
    std::size_t allocations = 0;
    {
        nimbet_test::AllocationCounter counter;
        restored.processBlock(buffer, midi);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    // Shows that the block really took the restored buffer; otherwise a count of zero would say
    // nothing.
    EXPECT_FALSE(isSilent(frozenAudioOf(restored)));
}

// --- Saving while the audio thread runs ------------------------------------------------------------

// Lets the audio thread thaw and record into the buffer in the middle of the copy.
class InterruptedKeeper : public FrozenSoundKeeper
{
public:
    using FrozenSoundKeeper::FrozenSoundKeeper;
    // Runs between the two halves of the copy. It has to be set before a save, because calling an
    // empty std::function throws.
    std::function<void()> betweenHalves;

protected:
    // Takes two complete copies, one before and one after the hook, and joins the first half of
    // the older with the second half of the newer. If the hook changes the buffer, the result
    // mixes two moments, which is what save has to detect.
    void copyFrozenAudio(float* interleaved, int64_t frames) override
    {
        const auto samples = static_cast<std::size_t>(std::max<int64_t>(frames, 0)) * 2;
        // Half of the samples, rounded down to whole frames so that left and right stay together:
        // 5 frames are 10 samples, and 10 / 4 * 2 gives 4, or two frames.
        const auto firstHalf = samples / 4 * 2;
        std::vector<float> older(samples), newer(samples);
        engine.copyFrozenAudio(older.data(), frames);
        std::memcpy(interleaved, older.data(), firstHalf * sizeof(float));
        betweenHalves();
        engine.copyFrozenAudio(newer.data(), frames);
        std::memcpy(interleaved + firstHalf, newer.data() + firstHalf, (samples - firstHalf) * sizeof(float));
    }
};

TEST(FrozenSoundSaving, ABufferThatThawsDuringTheCopyIsStoredWithoutAudio)
{
    GrainEngine engine;
    InterruptedKeeper keeper(engine);
    GrainParameterValues values;
    keeper.prepareEngine(sampleRate, values);

    std::vector<float> left(blockSize), right(blockSize);
    int64_t frame = 0;
    // Plays the audio thread's part on this thread, offering the keeper its turn before each
    // block. It captures values by reference, so a change to freeze applies from the next call on.
    const auto play = [&](int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < blockSize; ++i, ++frame)
            {
                left[static_cast<std::size_t>(i)] = music(frame, 0);
                right[static_cast<std::size_t>(i)] = music(frame, 1);
            }
            keeper.takeRestoredBuffer();
            engine.process(left.data(), right.data(), blockSize, values);
        }
    };
    play(200);
    // The 200 blocks so far recorded 102400 frames, a little over two seconds; one more block lets
    // the freeze take hold.
    values.freeze = 1.0f;
    play(1);

    // Undisturbed, the copy is whole.
    keeper.betweenHalves = [] {};
    EXPECT_TRUE(keeper.save().isValid());

    // A thaw and a few blocks of recording in the middle: no audio rather than two halves that never
    // belonged together. The next freeze's buffer is stored whole again.
    values.freeze = 0.0f;
    play(1);
    values.freeze = 1.0f;
    play(1);
    // The hook ends frozen again, so the engine is frozen both before and after the copy. Looking
    // at the freeze state alone would not reveal that the buffer changed in between.
    keeper.betweenHalves = [&]
    {
        values.freeze = 0.0f;
        play(4);
        values.freeze = 1.0f;
        play(1);
    };
    EXPECT_FALSE(keeper.save().isValid());

    keeper.betweenHalves = [] {};
    const auto element = keeper.save();
    ASSERT_TRUE(element.isValid());
    std::vector<float> frozen(static_cast<std::size_t>(2 * engine.reachableFrames()));
    engine.copyFrozenAudio(frozen.data(), engine.reachableFrames());
    // The frozen buffer is read straight from the engine and rounded to the stored precision, so
    // the saved sound can be compared bit for bit.
    auto expected = FrozenSound{sampleRate, frozen};
    quantiseFrozenSound(expected);
    EXPECT_TRUE(sameBits(decodeFrozenSound(element)->samples, expected.samples));
}

TEST(FrozenSoundSaving, SavesWhileTheAudioThreadFreezesAndThawsAreNeverTorn)
{
    // The input is a ramp of the frame count, so a whole buffer reads as one rising line, oldest first,
    // and any copy mixed from two moments has a step down in it.
    DirizAzurovaProcessor processor;
    processor.prepareToPlay(sampleRate, blockSize);
    // With feedback the engine would mix its own output into the recording, and the buffer would
    // no longer be a plain ramp.
    setPlain(processor, "feedback", 0.0f);
    int64_t frame = 0;
    // After 11 s, or 528000 frames, the ramp has reached about 0.053. A 24-bit step at a full
    // scale of 0.0625 is about 7.5e-9, well under the 1e-7 between frames, so rounding cannot
    // create a false step down.
    const auto ramp = [](int64_t i, int) { return static_cast<float>(i) * 1.0e-7f; };
    feed(processor, 11.0, ramp, frame);

    std::atomic<bool> done{false};
    std::thread audio(
        [&]
        {
            // The thread counts on from its own copy, so the counter is not shared with the saving
            // thread.
            int64_t audioFrame = frame;
            for (int b = 0; !done.load(); ++b)
            {
                // Three blocks frozen, then three thawed: b from 0 to 2 turns Freeze on, 3 to 5
                // turns it off, and so on.
                setPlain(processor, "freeze", (b / 3) % 2 == 0 ? 1.0f : 0.0f);
                feed(processor, static_cast<double>(blockSize) / sampleRate, ramp, audioFrame);
            }
        });

    int stored = 0;
    for (int save = 0; save < 60; ++save)
    {
        const auto element = frozenElementOf(stateOf(processor));
        // A save that meets a thawed or changing buffer may rightly carry no sound; only those
        // that do are examined.
        if (!element.isValid())
            continue;
        ++stored;
        const auto sound = decodeFrozenSound(element);
        ASSERT_TRUE(sound.has_value());
        int steps = 0;
        // Compares each left sample with the one a frame earlier, two floats back. Equal
        // neighbours are accepted; only a fall counts.
        for (std::size_t i = 2; i < sound->samples.size(); i += 2)
            steps += sound->samples[i] < sound->samples[i - 2] ? 1 : 0;
        EXPECT_EQ(steps, 0) << "save " << save;
    }
    // The thread works on this function's processor and flag by reference, so it has to finish
    // before they go out of scope.
    done = true;
    audio.join();
    // Recorded and not checked, because how many saves catch a frozen buffer depends on the timing
    // of the threads.
    RecordProperty("saves_with_audio", stored);
}

// --- Presets ------------------------------------------------------------------------------------------

TEST(FrozenSoundPresets, KeepTheSoundOnlyWhenAskedAndBringItBack)
{
    // Declared first and so destroyed last, after the processors that are pointed at it.
    testing_support::TemporaryPresetFolder folder;
    FrozenProcessor source;
    source.processor.setUserPresetFolder(folder.folder);
    EXPECT_EQ(source.processor.getRecordedAudioOffer(), "Include the frozen sound");

    ASSERT_TRUE(source.processor.saveUserPreset("Settings only", "User"));
    // The third argument asks for the sound; the call before leaves it out and gets a preset of
    // settings only.
    ASSERT_TRUE(source.processor.saveUserPreset("With sound", "User", true));
    const auto withoutFile = source.processor.getUserPresetFile("Settings only", "User");
    const auto withFile = source.processor.getUserPresetFile("With sound", "User");
    EXPECT_FALSE(withoutFile.loadFileAsString().contains("<FROZEN"));
    EXPECT_TRUE(withFile.loadFileAsString().contains("<FROZEN"));
    // Settings only is exactly what presets always held; the sound only adds its element.
    EXPECT_FALSE(source.processor.differsFromLoadedSound());

    DirizAzurovaProcessor other;
    other.setUserPresetFolder(folder.folder);
    other.prepareToPlay(sampleRate, blockSize);
    int64_t frame = 0;
    ASSERT_TRUE(other.loadUserPreset(withoutFile));
    feed(other, 0.02, silence, frame);
    // This instance has heard only silence and the preset brought no audio, so there is nothing in
    // its buffer.
    EXPECT_TRUE(isSilent(frozenAudioOf(other)));

    ASSERT_TRUE(other.loadUserPreset(withFile));
    feed(other, 0.02, silence, frame);
    // The preset goes through the same 24-bit form as a project state, so the source's buffer is
    // rounded before comparing.
    auto expected = FrozenSound{sampleRate, frozenAudioOf(source.processor)};
    quantiseFrozenSound(expected);
    EXPECT_TRUE(sameBits(frozenAudioOf(other), expected.samples));
    EXPECT_FALSE(other.differsFromLoadedSound());

    // A preset of settings keeps the sound that is there.
    ASSERT_TRUE(other.loadUserPreset(withoutFile));
    // Runs blocks after loading, so that a sound wrongly replaced or cleared by the settings
    // preset would show in the buffer.
    feed(other, 0.02, silence, frame);
    EXPECT_TRUE(sameBits(frozenAudioOf(other), expected.samples));

    setPlain(other, "freeze", 0.0f);
    // No block has run since Freeze was turned off, yet the offer is already withdrawn.
    EXPECT_EQ(other.getRecordedAudioOffer(), "");
}

} // namespace
