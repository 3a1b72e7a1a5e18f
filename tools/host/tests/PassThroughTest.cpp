/*
 * Renders a known signal through the plug-in with the mix at zero and checks that it arrives
 * unchanged on both outputs, with silence after it. testSignal makes the input, renderThrough
 * sends it through in blocks, and largestDifference compares the two once the ramps have settled.
 * The test runs once for each PassCase, which together cover mono and stereo, block sizes from 37
 * to 4096 and three sample rates. The mix has to be set before the render starts.
 */
#include "tools/host/BlockRenderer.h"
#include "tools/host/ParameterLookup.h"
#include "tools/host/tests/HostedPlugin.h"

#include <cmath>

namespace nimbet::host::test
{

namespace
{

// The effect ramps gain and mix changes over 50 ms; compare only after they have settled.
constexpr double settleSeconds = 0.1;

// A sweep on the left, noise on the right: any channel swap, offset or gain change shows.
juce::AudioBuffer<float> testSignal(int channels, double rate, double seconds)
{
    juce::AudioBuffer<float> signal(channels, static_cast<int>(seconds * rate));
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    juce::Random random(17);
    double phase = 0.0;

    for (int i = 0; i < signal.getNumSamples(); ++i)
    {
        // Rises from 100 Hz to just under 4100 Hz. The phase is summed sample by sample, which
        // keeps the sine free of jumps while the frequency moves.
        const double frequency = 100.0 + 4000.0 * i / signal.getNumSamples();
        phase += juce::MathConstants<double>::twoPi * frequency / rate;
        signal.setSample(0, i, 0.5f * static_cast<float>(std::sin(phase)));

        if (channels > 1)
            signal.setSample(1, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));
    }

    return signal;
}

struct PassCase
{
    int channels;
    int blockSize;
    double sampleRate;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of PassCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const PassCase& c, std::ostream* out)
{
    *out << c.channels << " channel(s), blocks of " << c.blockSize << " at " << c.sampleRate << " Hz";
}

// Covers from up to but not including to. An empty range gives 0, which would pass any limit, so
// callers need from to be below to.
float largestDifference(const juce::AudioBuffer<float>& output, int outChannel,
                        const juce::AudioBuffer<float>& input, int inChannel, int from, int to)
{
    float largest = 0.0f;

    for (int i = from; i < to; ++i)
        largest =
            std::max(largest, std::abs(output.getSample(outChannel, i) - input.getSample(inChannel, i)));

    return largest;
}

} // namespace

class PassThrough : public HostedPluginTest, public testing::WithParamInterface<PassCase>
{
};

TEST_P(PassThrough, DrySignalArrivesUnchangedWithMixAtZero)
{
    const auto& c = GetParam();
    auto* mix = findParameter(plugin(), "mix");
    auto* output = findParameter(plugin(), "output");
    ASSERT_NE(mix, nullptr);
    ASSERT_NE(output, nullptr);
    mix->setValueNotifyingHost(0.0f);
    // The comparison assumes unity gain, and the test relies on the default for it; any other
    // output level would scale the signal and look like a fault in the dry path.
    ASSERT_EQ(output->getCurrentValueAsText(), "0.00 dB");

    const auto input = testSignal(c.channels, c.sampleRate, 0.5);
    RenderSettings settings;
    settings.sampleRate = c.sampleRate;
    settings.blockSize = c.blockSize;
    settings.tailSamples = static_cast<int>(0.2 * c.sampleRate);

    const auto rendered = renderThrough(plugin(), input, settings);
    ASSERT_TRUE(rendered.error.isEmpty()) << rendered.error;
    ASSERT_EQ(rendered.output.getNumChannels(), 2);
    ASSERT_EQ(rendered.output.getNumSamples(), input.getNumSamples() + settings.tailSamples);

    // At 48 kHz this skips the first 4800 of the 24000 input samples.
    const int from = static_cast<int>(settleSeconds * c.sampleRate);
    const int to = input.getNumSamples();

    for (int channel = 0; channel < 2; ++channel)
    {
        // A mono input is heard on both sides.
        const int source = std::min(channel, c.channels - 1);
        EXPECT_LT(largestDifference(rendered.output, channel, input, source, from, to), 1.0e-5f)
            << "channel " << channel;
    }

    // getMagnitude takes a start and a length, not an end. The size check above ensures that the
    // output holds this many samples after the input.
    const int tail = settings.tailSamples;
    EXPECT_LT(rendered.output.getMagnitude(to, tail), 1.0e-5f) << "the dry tail after the input is silent";
}

INSTANTIATE_TEST_SUITE_P(Layouts, PassThrough,
                         testing::Values(PassCase{2, 512, 48000.0}, PassCase{1, 512, 48000.0},
                                         PassCase{2, 37, 44100.0}, PassCase{2, 4096, 96000.0}),
                         [](const testing::TestParamInfo<PassCase>& testInfo)
                         {
                             // gtest accepts only letters, digits and underscores in these names
                             // and needs them to be unique, so the rate is cast to int to lose its
                             // decimal point, as in MonoBlock512At48000.
                             return (testInfo.param.channels == 1 ? std::string("Mono")
                                                                  : std::string("Stereo")) +
                                    "Block" + std::to_string(testInfo.param.blockSize) + "At" +
                                    std::to_string(static_cast<int>(testInfo.param.sampleRate));
                         });

} // namespace nimbet::host::test
