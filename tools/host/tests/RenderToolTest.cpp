#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sys/wait.h>

namespace nimbet::host::test
{

namespace
{

struct ToolRun
{
    int exitCode = -1;   // -1 when the tool died of a signal
    juce::String output; // stdout and stderr together
};

juce::String quoted(const juce::String& argument)
{
    return "'" + argument.replace("'", "'\\''") + "'";
}

ToolRun runTool(const juce::StringArray& arguments, const juce::File& workingDirectory)
{
    juce::String command =
        "cd " + quoted(workingDirectory.getFullPathName()) + " && " + quoted(NIMBET_RENDER_TOOL);

    for (const auto& argument : arguments)
        command << " " << quoted(argument);

    command << " 2>&1 </dev/null";

    ToolRun run;
    FILE* pipe = popen(command.toRawUTF8(), "r");

    if (pipe == nullptr)
        return run;

    char chunk[4096];

    while (const size_t got = std::fread(chunk, 1, sizeof(chunk), pipe))
        run.output += juce::String::fromUTF8(chunk, static_cast<int>(got));

    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct WavFacts
{
    int channels = 0;
    double sampleRate = 0.0;
    juce::int64 length = -1;
    juce::AudioBuffer<float> audio;
};

WavFacts readWav(const juce::File& file)
{
    WavFacts facts;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(
        wav.createReaderFor(file.createInputStream().release(), true));

    if (reader == nullptr)
        return facts;

    facts.channels = static_cast<int>(reader->numChannels);
    facts.sampleRate = reader->sampleRate;
    facts.length = reader->lengthInSamples;
    facts.audio.setSize(facts.channels, static_cast<int>(facts.length));
    reader->read(&facts.audio, 0, static_cast<int>(facts.length), 0, true, true);
    return facts;
}

void writeWav(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(file.createOutputStream().release(), sampleRate,
                            static_cast<unsigned int>(audio.getNumChannels()), 24, {}, 0));
    ASSERT_NE(writer, nullptr);
    writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
}

} // namespace

class RenderTool : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("nimbet-render-test-" + juce::Uuid().toString());
        ASSERT_TRUE(folder.createDirectory());

        // A quarter second of a mono 440 Hz tone at 44.1 kHz.
        juce::AudioBuffer<float> tone(1, shortLength);
        for (int i = 0; i < shortLength; ++i)
            tone.setSample(0, i,
                           0.25f * std::sin(juce::MathConstants<float>::twoPi * 440.0f *
                                            static_cast<float>(i) / 44100.0f));
        writeWav(shortInput(), tone, 44100.0);
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File shortInput() const { return folder.getChildFile("tone.wav"); }
    juce::File output() const { return folder.getChildFile("out.wav"); }

    static constexpr int shortLength = 11025;
    juce::File folder;
};

TEST_F(RenderTool, ShortRenderWritesStereoWavOfInputPlusTail)
{
    const auto run = runTool(
        {"-i", shortInput().getFullPathName(), "-o", "out.wav", "--tail", "0.5", "--block", "300"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.contains("wrote " + output().getFullPathName())) << run.output;

    const auto wav = readWav(output());
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 44100.0);
    EXPECT_EQ(wav.length, shortLength + 22050);
}

TEST_F(RenderTool, InputAtAnotherRateIsResampled)
{
    const auto run =
        runTool({shortInput().getFullPathName(), "-o", "out.wav", "--rate", "48000", "--tail", "0"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto wav = readWav(output());
    EXPECT_EQ(wav.sampleRate, 48000.0);
    EXPECT_EQ(wav.length, 12000); // a quarter second either way
}

TEST_F(RenderTool, WithMixAtZeroTheFileComesBackUnchanged)
{
    const auto run =
        runTool({shortInput().getFullPathName(), "-o", "out.wav", "--set", "Mix=0", "--tail", "0"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto in = readWav(shortInput());
    const auto out = readWav(output());
    ASSERT_EQ(out.length, in.length);

    const int settled = 4410; // past the 50 ms ramp
    float largest = 0.0f;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = settled; i < shortLength; ++i)
            largest = std::max(largest, std::abs(out.audio.getSample(channel, i) - in.audio.getSample(0, i)));

    EXPECT_LT(largest, 1.0e-5f);
}

TEST_F(RenderTool, DemoPhraseLandsInTheWorkingFolderByDefault)
{
    const auto run = runTool({"--tail", "0"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto demo = folder.getChildFile("nimbet-demo.wav");
    EXPECT_TRUE(run.output.contains("wrote " + demo.getFullPathName())) << run.output;

    const auto wav = readWav(demo);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 48000.0);
    EXPECT_GT(wav.length, 3 * 48000) << "a few seconds of material";
    EXPECT_GT(wav.audio.getMagnitude(0, static_cast<int>(wav.length)), 0.1f);
    EXPECT_GT(wav.audio.getRMSLevel(0, 0, static_cast<int>(wav.length)),
              0.0f); // both sides carry sound
    EXPECT_GT(wav.audio.getRMSLevel(1, 0, static_cast<int>(wav.length)), 0.0f);
}

TEST_F(RenderTool, SettingsAndProgramAreEchoedAsThePluginShowsThem)
{
    const auto run =
        runTool({shortInput().getFullPathName(), "-o", "out.wav", "--tail", "0", "--program", "lone nimbet",
                 "--set", "voidMix=60", "-s", "Size=250 ms", "-s", "Shape=1", "--set=Transpose=7"},
                folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    for (const auto* line : {"program 8 \"Lone Nimbet\"", "Void Mix = 60.0 %", "Size = 250 ms",
                             "Shape = Snappy", "Transpose = +7 st"})
        EXPECT_TRUE(run.output.contains(line)) << line << "\n" << run.output;
}

TEST_F(RenderTool, NumbersOutsideTheRangeAreClampedWithAWarning)
{
    const struct
    {
        const char* setting;
        const char* warning; // empty: no warning
    } cases[] = {
        {"Count=999", "Count: 999 is outside its range 1 to 64; using 64"},
        {"Size=4000 ms", "Size: 4000 ms is outside its range 30.0 ms to 1000 ms; using 1000 ms"},
        {"Transpose=-30", "Transpose: -30 is outside its range -24 st to +12 st; using -24 st"},
        {"Count=64", ""},
        {"Size=30 ms", ""},
        {"Shape=Snappy", ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.setting);
        const auto run = runTool(
            {shortInput().getFullPathName(), "-o", "out.wav", "--tail", "0", "--set", c.setting}, folder);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        if (juce::String(c.warning).isEmpty())
            EXPECT_FALSE(run.output.contains("outside its range")) << run.output;
        else
            EXPECT_TRUE(run.output.contains(juce::String("nimbet-render: ") + c.warning)) << run.output;
    }
}

TEST_F(RenderTool, InfoDescribesWhatAHostSees)
{
    const auto run = runTool({"--info"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    for (const auto* text : {"Tessival Nimbet", "Tessival Audio", "1.0.0", "Fx", "20.000 s",
                             "mono in, stereo out", "Abyssal Swarm", "Void Tone", "160 ms", "18.0 /s"})
        EXPECT_TRUE(run.output.contains(text)) << text << "\n" << run.output;

    EXPECT_FALSE(folder.getChildFile("nimbet-demo.wav").exists()) << "--info renders nothing";
}

TEST_F(RenderTool, HelpExplainsTheOptions)
{
    const auto run = runTool({"--help"}, folder);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains("Usage: nimbet-render")) << run.output;
    EXPECT_TRUE(run.output.contains("--set NAME=VALUE")) << run.output;
}

struct FailureCase
{
    const char* label;
    juce::StringArray arguments;
    int exitCode;
    const char* message;
};

TEST_F(RenderTool, FailuresExitNonZeroWithAMessageAndWriteNothing)
{
    folder.getChildFile("notes.wav").replaceWithText("not audio at all");
    folder.getChildFile("Empty.vst3").createDirectory();
    const auto brokenBinary = folder.getChildFile("Broken.vst3/Contents/x86_64-linux/Broken.so");
    brokenBinary.create();
    brokenBinary.replaceWithText("not a library");
    const auto tone = shortInput().getFullPathName();

    const FailureCase cases[] = {
        {"missing input", {"missing.wav"}, 1, "no such input file"},
        {"unreadable input", {"notes.wav"}, 1, "cannot read"},
        {"input is a folder", {"Empty.vst3"}, 1, "is a folder"},
        {"unknown program", {tone, "--program", "Nope"}, 1, "unknown program \"Nope\""},
        {"program index past the end", {tone, "--program", "10"}, 1, "unknown program"},
        {"unknown parameter", {tone, "--set", "Wobble=3"}, 1, "unknown parameter \"Wobble\""},
        {"value that is no value", {tone, "--set", "Shape=Bumpy"}, 1, "is not a value of Shape"},
        {"number that is no number", {tone, "--set", "Count=lots"}, 1, "is not a value of Count"},
        {"missing bundle", {tone, "--plugin", "Nowhere.vst3"}, 1, "cannot load the plug-in"},
        {"bundle without binary", {tone, "--plugin", "Empty.vst3"}, 1, "no module for this machine"},
        {"binary that is not a library", {tone, "--plugin", "Broken.vst3"}, 1, "cannot load"},
        {"output folder missing", {tone, "-o", "no/such/folder/out.wav"}, 1, "does not exist"},
        {"unknown option", {"--frobnicate"}, 2, "unknown option --frobnicate"},
        {"rate out of range", {"--rate", "5"}, 2, "--rate must be between"},
        {"block size not a number", {"--block", "big"}, 2, "--block takes a number"},
        {"set without value", {"--set", "Mix"}, 2, "NAME=VALUE"},
        {"option without value", {"--output"}, 2, "--output needs a value"},
        {"two inputs", {tone, tone}, 2, "more than one input"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        const auto run = runTool(c.arguments, folder);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_TRUE(run.output.contains(c.message)) << run.output;
        EXPECT_TRUE(run.output.startsWith("nimbet-render: ")) << run.output;
        EXPECT_FALSE(folder.getChildFile("nimbet-demo.wav").exists());
        EXPECT_FALSE(output().exists());
    }
}

} // namespace nimbet::host::test
