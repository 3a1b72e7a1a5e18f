// The LV2 bundle in JUCE's LV2 host, next to the VST3 in JUCE's VST3 host: the same effect, the same
// parameters and programs, the editor as an LV2 UI, and the same sound.

#include "tests/RequiredEnvironment.h"
#include "tests/formats/HostedFormats.h"
#include "tests/support/ExpectedParameters.h"
#include "tools/host/BlockRenderer.h"
#include "tools/host/ParameterLookup.h"
#include "tools/render/DemoPhrase.h"
#include "tools/shared/AudioDifference.h"

#include <cmath>

namespace juce
{
// JUCE's Linux message loop step (not in its public headers).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace nimbet::formats::test
{
using namespace nimbet::test;
namespace
{

void pumpMessages(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}

// The demo phrase and a second of tail, block by block, with nothing between the blocks: the
// plug-in must be prepared and set up already, so that both formats start from the same point.
juce::AudioBuffer<float> playDemoPhrase(juce::AudioPluginInstance& plugin)
{
    const auto phrase = render::makeDemoPhrase(sampleRate);
    const int length = phrase.getNumSamples() + static_cast<int>(sampleRate);
    juce::AudioBuffer<float> output(2, length);
    juce::AudioBuffer<float> block(2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < length; start += blockSize)
    {
        const int count = std::min(blockSize, length - start);
        block.setSize(2, count, false, false, true);
        block.clear();

        for (int channel = 0; channel < 2; ++channel)
            if (start < phrase.getNumSamples())
                block.copyFrom(channel, 0, phrase, channel, start,
                               std::min(count, phrase.getNumSamples() - start));

        plugin.processBlock(block, midi);
        output.copyFrom(0, start, block, 0, 0, count);
        output.copyFrom(1, start, block, 1, 0, count);
    }

    return output;
}

class Lv2Host : public testing::Test
{
protected:
    void SetUp() override
    {
        loaded = loadLv2();
        ASSERT_NE(loaded.instance, nullptr) << loaded.error;
    }

    juce::AudioPluginInstance& plugin() { return *loaded.instance; }

    host::LoadedPlugin loaded;
};

TEST_F(Lv2Host, DescribesTheEffectAndItsMaker)
{
    EXPECT_EQ(loaded.description.name, "Tessival Nimbet");
    EXPECT_EQ(loaded.description.manufacturerName, "Tessival Audio");
    EXPECT_EQ(loaded.description.pluginFormatName, "LV2");
    EXPECT_EQ(loaded.description.fileOrIdentifier, NIMBET_LV2_URI);
    EXPECT_FALSE(loaded.description.isInstrument);
    EXPECT_TRUE(plugin().acceptsMidi()); // notes for MIDI Scale
    EXPECT_FALSE(plugin().producesMidi());

    ASSERT_EQ(plugin().getBusCount(true), 1);
    ASSERT_EQ(plugin().getBusCount(false), 1);
    EXPECT_EQ(plugin().getBus(true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ(plugin().getBus(false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
}

TEST_F(Lv2Host, ReportsNoLatencyWhilePlaying)
{
    ASSERT_TRUE(host::prepareForInput(plugin(), 2, sampleRate, blockSize).isEmpty());
    runOneBlock(plugin());
    EXPECT_EQ(plugin().getLatencySamples(), 0);
}

TEST_F(Lv2Host, SeesEveryParameterWithItsNameDefaultAndEntries)
{
    // The effect's parameters and the host's own bypass, on the "enabled" port.
    EXPECT_EQ(plugin().getParameters().size(), (int)expectedParameters.size() + 1);
    EXPECT_NE(plugin().getBypassParameter(), nullptr);

    for (const auto& expected : expectedParameters)
    {
        SCOPED_TRACE(expected.id);
        auto* parameter = host::findParameter(plugin(), expected.id);
        ASSERT_NE(parameter, nullptr);

        EXPECT_EQ(parameter->getName(1024), juce::String(expected.name));
        const float plainDefault =
            expected.minimum + parameter->getDefaultValue() * (expected.maximum - expected.minimum);
        EXPECT_NEAR(plainDefault, expected.defaultValue, 1.0e-4);

        if (expected.entries.empty())
            continue;

        // The host names each step by the entry whose value is nearest: right only when the
        // entries' values are the plain values the host sends.
        const int steps = static_cast<int>(expected.entries.size());
        ASSERT_EQ(parameter->getNumSteps(), steps);

        for (int step = 0; step < steps; ++step)
            EXPECT_EQ(parameter->getText(static_cast<float>(step) / static_cast<float>(steps - 1), 1024),
                      juce::String(expected.entries[(size_t)step]));
    }
}

TEST_F(Lv2Host, OffersTheFactoryProgramsAsPresets)
{
    juce::StringArray names, expected(factoryProgramNames.data(), (int)factoryProgramNames.size());

    for (int i = 0; i < plugin().getNumPrograms(); ++i)
        names.add(plugin().getProgramName(i));

    names.sort(false);
    expected.sort(false);
    EXPECT_EQ(names, expected);
}

TEST_F(Lv2Host, PresetAndEntriesSetFromTheHostReachTheEffect)
{
    ASSERT_TRUE(host::prepareForInput(plugin(), 2, sampleRate, blockSize).isEmpty());
    selectProgram(plugin(), "Under Moss");
    setParameter(plugin(), "shape", "Sloped");
    setParameter(plugin(), "pitchMode", "Fifths");
    setParameter(plugin(), "freeze", "On");
    runOneBlock(plugin());

    EXPECT_EQ(host::findParameter(plugin(), "shape")->getCurrentValueAsText(), "Sloped");
    EXPECT_EQ(host::findParameter(plugin(), "pitchMode")->getCurrentValueAsText(), "Fifths");
    EXPECT_EQ(host::findParameter(plugin(), "freeze")->getCurrentValueAsText(), "On");
    // Under Moss sets the grain size; the plug-in reports it back to the host.
    EXPECT_EQ(host::findParameter(plugin(), "size")->getCurrentValueAsText().getFloatValue(), 650.0f);
}

TEST_F(Lv2Host, SoundsLikeTheVst3WithTheSameProgramAndSettings)
{
    auto vst3 = loadVst3();
    ASSERT_NE(vst3.instance, nullptr) << vst3.error;

    juce::AudioBuffer<float> renders[2];
    int index = 0;

    for (auto* instance : {vst3.instance.get(), loaded.instance.get()})
    {
        SCOPED_TRACE(index == 0 ? "VST3" : "LV2");
        // JUCE's LV2 host makes a fresh instance when it prepares one, so both are set up after it.
        ASSERT_TRUE(host::prepareForInput(*instance, 2, sampleRate, blockSize).isEmpty());
        selectProgram(*instance, "Under Moss");
        // In JUCE's VST3 host a program change settles only with the next block, and values set
        // before it are lost; a playing host has run that block long before a user turns a knob.
        runOneBlock(*instance);
        setParameter(*instance, "shape", "Sloped");
        setParameter(*instance, "voidMix", "80");
        setParameter(*instance, "pitchMode", "Fifths");
        setParameter(*instance, "size", "250");
        setParameter(*instance, "density", "40");
        renders[index++] = playDemoPhrase(*instance);
    }

    const auto& [fromVst3, fromLv2] = renders;
    EXPECT_TRUE(render::allFinite(fromLv2));
    EXPECT_GT(fromLv2.getRMSLevel(0, 0, fromLv2.getNumSamples()), 1.0e-3f);
    EXPECT_LE(nimbet::tools::relativeRmsDifference(fromVst3, fromLv2), 1.0e-5);
}

TEST_F(Lv2Host, EditorOpensAsAnLv2UiAgainAndAgain)
{
    NIMBET_REQUIRE_OR_SKIP(hasDisplay(), "needs a display with a window manager (xvfb-run with openbox)");

    ASSERT_TRUE(host::prepareForInput(plugin(), 2, sampleRate, blockSize).isEmpty());

    for (int opening = 0; opening < 3; ++opening)
    {
        SCOPED_TRACE("opening " + std::to_string(opening));
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin().createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        pumpMessages(50);
        EXPECT_EQ(editor->getWidth(), 688);
        EXPECT_EQ(editor->getHeight(), 472);

        {
            juce::DocumentWindow window("Tessival Nimbet (LV2)", juce::Colours::black,
                                        juce::DocumentWindow::closeButton);
            window.setUsingNativeTitleBar(true);
            window.setContentNonOwned(editor.get(), true);
            window.setVisible(true);
            pumpMessages(150);
            EXPECT_TRUE(window.isOnDesktop());
            runOneBlock(plugin());
            window.clearContentComponent();
        }

        editor.reset();
        pumpMessages(10);
    }
}

} // namespace
} // namespace nimbet::formats::test
