// nimbet-render --format lv2: the render tool through the LV2 bundle, as lv2apply would render it
// if it could load the plug-in (it cannot: lv2apply connects only audio and control ports, and
// JUCE's LV2 plug-ins take their parameters through an atom port).

#include "tests/formats/Commands.h"
#include "tests/formats/HostedFormats.h"
#include "tests/support/ExpectedParameters.h"
#include "tools/shared/AudioDifference.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace nimbet::formats::test
{
using namespace nimbet::test;
namespace
{

CommandRun render(const juce::StringArray& arguments)
{
    juce::StringArray command(NIMBET_RENDER_TOOL);
    command.addArray(arguments);
    return runCommand(command);
}

juce::AudioBuffer<float> readWav(const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(
        wav.createReaderFor(file.createInputStream().release(), true));

    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> audio((int)reader->numChannels, (int)reader->lengthInSamples);
    reader->read(&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

class RenderToolFormats : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("nimbet-render-formats-" + juce::Uuid().toString());
        ASSERT_TRUE(folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
};

// Both formats render a program alike from the first sample (the LV2's values reach it only with the
// first block, after JUCE's LV2 host made a fresh instance when preparing it) and to the same end: the
// LV2 reports no tail, so the render runs on until the output has gone quiet, as the VST3's does.
TEST_F(RenderToolFormats, Lv2RenderSoundsLikeTheVst3RenderFromTheFirstSampleToTheEndOfTheTail)
{
    const juce::StringArray settings{"--program",   "Under Moss", "--set",    "Shape=Sloped", "--set",
                                     "Void Mix=80", "--set",      "Size=250", "--float"};
    juce::AudioBuffer<float> renders[2];
    int index = 0;

    for (const auto* format : {"vst3", "lv2"})
    {
        const auto output = folder.getChildFile(juce::String(format) + ".wav");
        juce::StringArray arguments{"--format", format, "--output", output.getFullPathName()};
        arguments.addArray(settings);
        const auto run = render(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_FALSE(run.output.contains("+ 0.00 s tail")) << run.output;
        renders[index++] = readWav(output);
    }

    const auto& [fromVst3, fromLv2] = renders;
    ASSERT_EQ(fromLv2.getNumChannels(), 2);
    ASSERT_EQ(fromLv2.getNumSamples(), fromVst3.getNumSamples());
    EXPECT_GT(fromLv2.getNumSamples(), static_cast<int>(8.0 * sampleRate)); // the void's tail
    EXPECT_GT(fromLv2.getRMSLevel(0, 0, fromLv2.getNumSamples()), 1.0e-3f);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < fromLv2.getNumSamples(); ++i)
            ASSERT_TRUE(std::isfinite(fromLv2.getSample(channel, i)));

    const int firstFiftyMilliseconds = static_cast<int>(0.05 * sampleRate);
    const auto startPeak = fromVst3.getMagnitude(0, firstFiftyMilliseconds);
    EXPECT_NEAR(fromLv2.getMagnitude(0, firstFiftyMilliseconds), startPeak, 1.0e-5f * startPeak);
    EXPECT_LE(nimbet::tools::relativeRmsDifference(fromVst3, fromLv2), 1.0e-5);
}

TEST_F(RenderToolFormats, InfoSaysWhatEachFormatReports)
{
    const auto vst3 = render({"--format", "vst3", "--info"});
    ASSERT_EQ(vst3.exitCode, 0) << vst3.output;
    EXPECT_TRUE(vst3.output.contains("version     1.0.0")) << vst3.output;
    EXPECT_TRUE(vst3.output.contains("tail        20.000 s")) << vst3.output;

    const auto lv2 = render({"--format", "lv2", "--info"});
    ASSERT_EQ(lv2.exitCode, 0) << lv2.output;
    EXPECT_TRUE(lv2.output.contains("version     1.0.0")) << lv2.output;
    EXPECT_TRUE(lv2.output.contains(
        "tail        not reported (an LV2 host cannot ask); renders stop at 20 s at most"))
        << lv2.output;
}

TEST_F(RenderToolFormats, InfoNamesTheFormatItLoaded)
{
    const auto run = render({"--format", "lv2", "--info"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.contains("format      LV2")) << run.output;
    EXPECT_TRUE(run.output.contains(NIMBET_LV2_URI)) << run.output;
}

TEST_F(RenderToolFormats, ProgramsAreNumberedAsTheFactoryTableInBothFormats)
{
    for (const auto* format : {"vst3", "lv2"})
    {
        SCOPED_TRACE(format);
        const auto info = render({"--format", format, "--info"});
        ASSERT_EQ(info.exitCode, 0) << info.output;

        // "Programs (10)" and then one "  N  Name" line per program, in number order.
        const auto lines = juce::StringArray::fromLines(info.output);
        const int heading = lines.indexOf("Programs (10)");
        ASSERT_GE(heading, 0) << info.output;

        for (int number = 0; number < 10; ++number)
            EXPECT_EQ(lines[heading + 1 + number], "  " + juce::String(number).paddedLeft(' ', 3) + "  " +
                                                       factoryProgramNames[(size_t)number]);

        // Each number selects that program, whatever order the format's host keeps them in.
        for (const int number : {0, 1, 5, 9})
        {
            const auto output = folder.getChildFile("p.wav");
            const auto run = render({"--format", format, "-p", juce::String(number), "--tail", "0", "-o",
                                     output.getFullPathName()});
            ASSERT_EQ(run.exitCode, 0) << run.output;
            EXPECT_TRUE(run.output.contains("program " + juce::String(number) + " \"" +
                                            factoryProgramNames[(size_t)number] + "\""))
                << run.output;
        }
    }
}

TEST_F(RenderToolFormats, FormatMustBeKnownAndMatchTheBundle)
{
    const auto unknown = render({"--format", "aax", "--info"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.output.contains("--format takes vst3 or lv2")) << unknown.output;

    const auto mismatch = render({"--format", "lv2", "--plugin", NIMBET_VST3_BUNDLE, "--info"});
    EXPECT_EQ(mismatch.exitCode, 2);
    EXPECT_TRUE(mismatch.output.contains("does not match")) << mismatch.output;
}

TEST_F(RenderToolFormats, NeverRendersThroughAnotherCopyOfTheLv2)
{
    // With a copy of the bundle in ~/.lv2, lilv sees the plug-in twice and takes the binary of
    // either copy (which one depends on how their paths sort). The tool either loaded the bundle it
    // was given or says that another copy was loaded; it never renders through the other one.
    const auto home = folder.getChildFile("home");
    const auto installed = home.getChildFile(".lv2/Tessival Nimbet.lv2");
    ASSERT_TRUE(installed.createDirectory());
    ASSERT_TRUE(juce::File(NIMBET_LV2_BUNDLE).copyDirectoryTo(installed));

    juce::StringPairArray environment;
    environment.set("HOME", home.getFullPathName());
    const auto run = runCommand({NIMBET_RENDER_TOOL, "--format", "lv2", "--info"}, environment);
    const bool loadedTheBundleGiven = run.exitCode == 0 && run.output.contains("format      LV2");
    const bool saidSo = run.exitCode == 1 && run.output.contains("another copy of <" NIMBET_LV2_URI ">");
    EXPECT_TRUE(loadedTheBundleGiven || saidSo) << run.output;

    const auto direct =
        runCommand({NIMBET_RENDER_TOOL, "--plugin", installed.getFullPathName(), "--info"}, environment);
    EXPECT_EQ(direct.exitCode, 0) << direct.output;
}

} // namespace
} // namespace nimbet::formats::test
