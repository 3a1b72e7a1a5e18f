// A frozen sound through the built bundles, as a host keeps it: the VST3's and the LV2's stored state
// carries it, a fresh instance brings it back and stores exactly the same audio again, a bounce after the
// reopen equals the one before, another rate resamples it, and the render tool plays a preset with it.

#include "tests/formats/Commands.h"
#include "tests/formats/HostedFormats.h"
#include "tests/formats/PluginStates.h"
#include "tools/host/BlockRenderer.h"
#include "tools/host/ParameterLookup.h"
#include "tools/shared/AudioDifference.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <functional>

namespace nimbet::formats::test
{
namespace
{

// One bundle format with the functions that hide its differences from the tests. treeOf takes the
// plug-in's own XML out of the state a host stores, and withTree puts an edited tree back into
// such a state, so a test can change a setting that is not a parameter.
struct Format
{
    const char* name;
    std::function<host::LoadedPlugin()> load;
    std::function<std::unique_ptr<juce::XmlElement>(const juce::MemoryBlock&)> treeOf;
    std::function<juce::MemoryBlock(const juce::MemoryBlock& hostState, const juce::XmlElement& tree)>
        withTree;
};

// GoogleTest finds this overload through the namespace of Format and uses it to print the
// parameter; otherwise it would fall back to dumping the struct's bytes.
void PrintTo(const Format& format, std::ostream* out)
{
    *out << format.name;
}

const Format formats[] = {
    {"Vst3", loadVst3, pluginTreeOfVst3State, vst3StateWithPluginTree},
    {"Lv2", loadLv2, pluginTreeOfLv2State, lv2StateWithPluginTree},
};

// Two seconds of a chord over a little noise: material a frozen buffer could hold.
juce::AudioBuffer<float> music(double rate, double seconds)
{
    juce::AudioBuffer<float> audio(2, static_cast<int>(rate * seconds));
    // The fixed seed makes each call with the same arguments return identical audio. The generator
    // runs on from the left channel into the right, so the two share the chord but not the noise.
    // At 48000 Hz and 2 seconds a channel holds 96000 samples, with a peak of at most about 0.2 +
    // 0.1 + 0.015 = 0.315.
    juce::Random noise(11);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const double t = i / rate;
            audio.setSample(
                c, i,
                static_cast<float>(0.2 * std::sin(2.0 * juce::MathConstants<double>::pi * 220.0 * t) +
                                   0.1 * std::sin(2.0 * juce::MathConstants<double>::pi * 330.0 * t)) +
                    0.03f * (noise.nextFloat() - 0.5f));
        }
    return audio;
}

juce::AudioBuffer<float> silence(double rate, double seconds)
{
    juce::AudioBuffer<float> audio(2, static_cast<int>(rate * seconds));
    audio.clear();
    return audio;
}

host::RenderSettings at(double rate)
{
    host::RenderSettings settings;
    settings.sampleRate = rate;
    settings.blockSize = blockSize;
    return settings;
}

float peakOf(const juce::AudioBuffer<float>& audio)
{
    return audio.getMagnitude(0, audio.getNumSamples());
}

// Each test runs once per format. The helpers return the loaded plug-in even after a failure, with
// a null instance, so a test has to assert on the instance before using it.
class FrozenSoundFormats : public testing::TestWithParam<Format>
{
protected:
    // An instance that recorded the music at `rate`, then froze it, with only the grains heard.
    host::LoadedPlugin frozenInstance(double rate)
    {
        auto loaded = GetParam().load();
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the early return below keeps the null pointer from being dereferenced.
        EXPECT_NE(loaded.instance, nullptr) << loaded.error;
        if (loaded.instance == nullptr)
            return loaded;
        auto& plugin = *loaded.instance;
        EXPECT_TRUE(host::prepareForInput(plugin, 2, rate, blockSize).isEmpty());
        setParameter(plugin, "mix", "100");
        // The block delivers the mix setting before the music starts; an LV2 instance gets changed
        // values only when a block runs.
        runOneBlock(plugin);
        // The output is dropped: this render only fills the plug-in with material to freeze. It
        // has to come before freeze is switched on.
        host::renderPrepared(plugin, music(rate, 2.0), at(rate));
        setParameter(plugin, "freeze", "On");
        runOneBlock(plugin);
        runOneBlock(plugin);
        return loaded;
    }

    host::LoadedPlugin reopened(const juce::MemoryBlock& state, double rate)
    {
        auto loaded = GetParam().load();
        EXPECT_NE(loaded.instance, nullptr) << loaded.error;
        if (loaded.instance == nullptr)
            return loaded;
        EXPECT_TRUE(host::prepareForInput(*loaded.instance, 2, rate, blockSize).isEmpty());
        // The state arrives after the instance was prepared, so the sound has to be fitted to a
        // rate that is already set. The block that follows lets the restored values take effect
        // before anything is read or rendered.
        loaded.instance->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        runOneBlock(*loaded.instance);
        return loaded;
    }

    // The result points into the tree and is valid only as long as the tree lives. It is null when
    // either EXTRA or FROZEN is absent, which is how the tests recognise a state without audio.
    juce::XmlElement* frozenElementOf(juce::XmlElement& tree)
    {
        auto* extra = tree.getChildByName("EXTRA");
        return extra != nullptr ? extra->getChildByName("FROZEN") : nullptr;
    }
};

TEST_P(FrozenSoundFormats, ReopenedItStoresTheSameSoundAndBouncesAlike)
{
    const auto& format = GetParam();
    auto source = frozenInstance(48000.0);
    ASSERT_NE(source.instance, nullptr);

    // Repeatable renders on, so that two bounces can be compared sample for sample.
    auto tree = format.treeOf(stateOf(*source.instance));
    ASSERT_NE(tree, nullptr);
    // The flag is written into the stored tree because it is set as an attribute there, not
    // through setParameter. The edited state then goes back into the same instance.
    tree->setAttribute("repeatable", 1);
    const auto repeatable = format.withTree(stateOf(*source.instance), *tree);
    source.instance->setStateInformation(repeatable.getData(), static_cast<int>(repeatable.getSize()));
    runOneBlock(*source.instance);

    // Taken after the flag was restored and before the first bounce, so the copy gets repeatable
    // renders too and starts from the same settings as the source.
    const auto saved = stateOf(*source.instance);
    auto savedTree = format.treeOf(saved);
    ASSERT_NE(savedTree, nullptr);
    auto* element = frozenElementOf(*savedTree);
    ASSERT_NE(element, nullptr) << "the stored state carries no frozen sound";
    EXPECT_EQ(element->getStringAttribute("codec"), "flac");

    // The input is silent, so whatever is heard comes from the frozen sound. Without the peak
    // check, two silent bounces would also count as alike further down.
    const auto before = host::renderPrepared(*source.instance, silence(48000.0, 2.0), at(48000.0));
    ASSERT_GT(peakOf(before.output), 0.01f) << "the frozen sound does not play";

    auto copy = reopened(saved, 48000.0);
    ASSERT_NE(copy.instance, nullptr);
    auto copyTree = format.treeOf(stateOf(*copy.instance));
    ASSERT_NE(copyTree, nullptr);
    auto* copyElement = frozenElementOf(*copyTree);
    ASSERT_NE(copyElement, nullptr) << "the reopened instance lost the frozen sound";
    // The same samples at the stored precision: the element comes back byte for byte.
    EXPECT_TRUE(copyElement->isEquivalentTo(element, false));

    const auto after = host::renderPrepared(*copy.instance, silence(48000.0, 2.0), at(48000.0));
    // The difference is relative to the signal: 1.0e-6 is about -120 dB, which leaves room for
    // rounding but not for grains placed differently.
    EXPECT_LT(tools::relativeRmsDifference(before.output, after.output), 1.0e-6);
}

// Played at the project's new rate, and stored again as it was recorded: saving the project at the new
// rate costs the sound nothing.
TEST_P(FrozenSoundFormats, AtAnotherRateTheSoundPlaysAndIsStoredAsRecorded)
{
    auto source = frozenInstance(48000.0);
    ASSERT_NE(source.instance, nullptr);
    const auto saved = stateOf(*source.instance);
    auto savedTree = GetParam().treeOf(saved);
    ASSERT_NE(savedTree, nullptr);

    // Only the copy runs at 44100 Hz; the sound it restores was recorded at 48000 Hz.
    auto copy = reopened(saved, 44100.0);
    ASSERT_NE(copy.instance, nullptr);
    const auto played = host::renderPrepared(*copy.instance, silence(44100.0, 1.0), at(44100.0));
    EXPECT_GT(peakOf(played.output), 0.01f);

    auto tree = GetParam().treeOf(stateOf(*copy.instance));
    ASSERT_NE(tree, nullptr);
    auto* element = frozenElementOf(*tree);
    ASSERT_NE(element, nullptr);
    // The attribute keeps the recording rate, not the 44100 Hz the copy plays at. Together with
    // the comparison below it shows that the resampled version is not what gets stored.
    EXPECT_EQ(element->getDoubleAttribute("rate"), 48000.0);
    EXPECT_TRUE(element->isEquivalentTo(frozenElementOf(*savedTree), false));
}

TEST_P(FrozenSoundFormats, WithFreezeOffTheStateCarriesNoAudio)
{
    auto source = frozenInstance(48000.0);
    ASSERT_NE(source.instance, nullptr);
    setParameter(*source.instance, "freeze", "Off");
    // Without this block an LV2 instance would not yet have received the change, and the state
    // could still describe a frozen plug-in.
    runOneBlock(*source.instance);

    auto tree = GetParam().treeOf(stateOf(*source.instance));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(frozenElementOf(*tree), nullptr);
}

// The format's name becomes the test suffix, as in
// Bundles/FrozenSoundFormats.WithFreezeOffTheStateCarriesNoAudio/Vst3, so one format can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Bundles, FrozenSoundFormats, testing::ValuesIn(formats),
                         [](const testing::TestParamInfo<Format>& tested) { return tested.param.name; });

// The render tool's --preset plays the sound a preset keeps; the same preset without it plays silence.
TEST(FrozenSoundPreset, TheRenderToolPlaysTheSoundAPresetKeeps)
{
    // The random part of the name keeps test runs that overlap out of each other's files.
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("nimbet-frozen-preset-" + juce::Uuid().toString());
    ASSERT_TRUE(folder.createDirectory());

    {
        auto loaded = loadVst3();
        ASSERT_NE(loaded.instance, nullptr) << loaded.error;
        auto& plugin = *loaded.instance;
        ASSERT_TRUE(host::prepareForInput(plugin, 2, 48000.0, blockSize).isEmpty());
        setParameter(plugin, "mix", "100");
        runOneBlock(plugin);
        host::renderPrepared(plugin, music(48000.0, 2.0), at(48000.0));
        setParameter(plugin, "freeze", "On");
        runOneBlock(plugin);

        auto tree = pluginTreeOfVst3State(stateOf(plugin));
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(tree->getChildByName("EXTRA")->getChildByName("FROZEN"), nullptr);
        ASSERT_TRUE(tree->writeTo(folder.getChildFile("With Sound.vxpreset")));
        // Both presets come from one tree and differ only in the FROZEN element, so a difference
        // between the two renders can only be due to it.
        tree->getChildByName("EXTRA")->deleteAllChildElementsWithTagName("FROZEN");
        ASSERT_TRUE(tree->writeTo(folder.getChildFile("Settings Only.vxpreset")));
    }

    const auto peakOfRender = [&](const char* preset)
    {
        const auto out = folder.getChildFile(juce::String(preset) + ".wav");
        // No input file is named, which leaves the preset's own sound as the source for the
        // half-second tail.
        const auto run =
            runCommand({NIMBET_RENDER_TOOL, "-o", out.getFullPathName(), "--tail", "0.5", "--preset",
                        folder.getChildFile(juce::String(preset) + ".vxpreset").getFullPathName()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        juce::WavAudioFormat wav;
        // The reader takes over the released stream, and true has the stream deleted if no reader
        // can be made.
        std::unique_ptr<juce::AudioFormatReader> reader(
            wav.createReaderFor(out.createInputStream().release(), true));
        if (reader == nullptr)
            return -1.0f;
        juce::AudioBuffer<float> audio(2, static_cast<int>(reader->lengthInSamples));
        reader->read(&audio, 0, audio.getNumSamples(), 0, true, true);
        return peakOf(audio);
    };

    // The two limits lie far apart, about -40 dB for the sound and -80 dB for its absence, so
    // neither result hangs on a borderline level.
    EXPECT_GT(peakOfRender("With Sound"), 0.01f);
    EXPECT_LT(peakOfRender("Settings Only"), 1.0e-4f);
    folder.deleteRecursively();
}

} // namespace
} // namespace nimbet::formats::test
