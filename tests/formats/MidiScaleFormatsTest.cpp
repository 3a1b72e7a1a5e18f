// MIDI Scale through the built bundles, as a host plays them: a steady sine in, C-E-G held on the MIDI
// input, and the grains' pitches (the output's spectral peaks, a semitone grid around the sine) only
// on pitch classes 0, 4 and 7 of that grid. Without the switch the grid is full.

#include "tests/formats/HostedFormats.h"
#include "tools/host/BlockRenderer.h"

#include <cmath>
#include <functional>
#include <set>

namespace nimbet::formats::test
{
namespace
{

constexpr double toneHz = 880.0;

struct Format
{
    const char* name;
    std::function<host::LoadedPlugin()> load;
};

void PrintTo(const Format& format, std::ostream* out)
{
    *out << format.name;
}

const Format formats[] = {{"Vst3", loadVst3}, {"Lv2", loadLv2}};

// The level of the output around `hz` (within 2 Hz: the grains' windows widen each line), Hann-windowed.
double levelAround(const juce::AudioBuffer<float>& audio, int from, int to, double hz)
{
    double best = 0.0;
    for (double offset = -2.0; offset <= 2.0; offset += 0.5)
    {
        const double w = 2.0 * juce::MathConstants<double>::pi * (hz + offset) / sampleRate;
        double re = 0.0, im = 0.0;
        for (int i = from; i < to; ++i)
        {
            const double window =
                0.5 - 0.5 * std::cos(2.0 * juce::MathConstants<double>::pi * (i - from) / (to - from));
            const double x = window * audio.getSample(0, i);
            re += x * std::cos(w * i);
            im -= x * std::sin(w * i);
        }
        best = std::max(best, re * re + im * im);
    }
    return 10.0 * std::log10(best + 1.0e-30);
}

// The pitch classes (of the semitone offsets from the input tone) that sound within 20 dB of the
// strongest grain pitch.
std::set<int> soundingPitchClasses(const Format& format, bool midiScale)
{
    auto loaded = format.load();
    EXPECT_NE(loaded.instance, nullptr) << loaded.error;
    if (loaded.instance == nullptr)
        return {};
    auto& plugin = *loaded.instance;
    EXPECT_TRUE(host::prepareForInput(plugin, 2, sampleRate, 512).isEmpty());
    for (const auto& [id, value] :
         {std::pair{"mix", "100"}, std::pair{"voidMix", "0"}, std::pair{"pitchRand", "100"},
          std::pair{"count", "24"}, std::pair{"size", "300"}, std::pair{"sizeJitter", "0"},
          std::pair{"midiScale", midiScale ? "On" : "Off"}})
        setParameter(plugin, id, value);
    runOneBlock(plugin);

    juce::MidiMessageSequence held;
    for (const int note : {60, 64, 67})
        held.addEvent(juce::MidiMessage::noteOn(1, note, 0.8f), 0.0);

    juce::AudioBuffer<float> tone(2, static_cast<int>(4.0 * sampleRate));
    for (int i = 0; i < tone.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            tone.setSample(c, i,
                           0.3f * static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * toneHz *
                                                              i / sampleRate)));

    host::RenderSettings settings;
    settings.sampleRate = sampleRate;
    settings.midi = &held;
    const auto rendered = host::renderPrepared(plugin, tone, settings);

    const int from = static_cast<int>(1.0 * sampleRate);
    const int to = static_cast<int>(4.0 * sampleRate);
    std::array<double, 37> levels{};
    for (int s = -24; s <= 12; ++s)
        levels[static_cast<std::size_t>(s + 24)] =
            levelAround(rendered.output, from, to, toneHz * std::pow(2.0, s / 12.0));
    const double strongest = *std::max_element(levels.begin(), levels.end());

    std::set<int> sounding;
    for (int s = -24; s <= 12; ++s)
        if (levels[static_cast<std::size_t>(s + 24)] > strongest - 20.0)
            sounding.insert(((s % 12) + 12) % 12);
    return sounding;
}

class MidiScaleFormats : public testing::TestWithParam<Format>
{
};

TEST_P(MidiScaleFormats, AHeldChordIsTheScaleOfTheGrains)
{
    EXPECT_EQ(soundingPitchClasses(GetParam(), true), (std::set<int>{0, 4, 7}));
}

TEST_P(MidiScaleFormats, WithTheSwitchOffTheNotesChangeNothing)
{
    EXPECT_GT(soundingPitchClasses(GetParam(), false).size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Bundles, MidiScaleFormats, testing::ValuesIn(formats),
                         [](const testing::TestParamInfo<Format>& tested) { return tested.param.name; });

} // namespace
} // namespace nimbet::formats::test
