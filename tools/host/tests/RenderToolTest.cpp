/*
 * Runs the command-line renderer as a separate process and judges it from outside, by its exit
 * code, its printed text and the files it leaves. The fixture gives each test a fresh temporary
 * folder with a short mono tone in it; the test builds an argument list, runTool runs the tool
 * inside that folder, and readWav or a raw byte read checks the result. The interrupt test alone
 * goes round runTool, because it has to signal the process while it runs. Many expected lengths
 * rest on the tone's 11025 samples at 44.1 kHz, so a change to the tone changes them too.
 */
#include "tests/support/CommandRunner.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace nimbet::host::test
{

namespace
{

struct ToolRun
{
    int exitCode = -1;   // -1 when the tool died of a signal
    juce::String output; // stdout and stderr together
};

// Keeps values with spaces, such as "Size=250 ms", together as one argument when the shell splits
// the command line.
juce::String quoted(const juce::String& argument)
{
    return juce::String(nimbet::test::shellQuoted(argument.toStdString()));
}

ToolRun runShell(const juce::String& commandLine)
{
    const auto ran = nimbet::test::runShell(commandLine.toStdString());
    // The bytes are decoded as UTF-8 by their count, so the text needs no terminating zero.
    return {ran.exitCode, juce::String::fromUTF8(ran.output.data(), static_cast<int>(ran.output.size()))};
}

// Relative names in the arguments resolve in workingDirectory, because the shell changes there
// first. If that cd fails, the && keeps the tool from starting and the shell's own non-zero exit
// code comes back.
ToolRun runTool(const juce::StringArray& arguments, const juce::File& workingDirectory)
{
    juce::String command =
        "cd " + quoted(workingDirectory.getFullPathName()) + " && " + quoted(NIMBET_RENDER_TOOL);

    for (const auto& argument : arguments)
        command << " " << quoted(argument);

    return runShell(command);
}

// The length starts at -1, which no readable file has, so a file that could not be read fails a
// comparison with an expected length instead of passing for an empty one.
struct WavFacts
{
    int channels = 0;
    double sampleRate = 0.0;
    juce::int64 length = -1;
    bool isFloat = false;
    juce::AudioBuffer<float> audio;
};

// Loads the whole file into memory, or returns the untouched defaults when it does not parse as
// WAV.
WavFacts readWav(const juce::File& file)
{
    WavFacts facts;
    juce::WavAudioFormat wav;
    // The reader takes over the released stream, and the last argument has the stream deleted even
    // when no reader can be made from it.
    std::unique_ptr<juce::AudioFormatReader> reader(
        wav.createReaderFor(file.createInputStream().release(), true));

    if (reader == nullptr)
        return facts;

    facts.channels = static_cast<int>(reader->numChannels);
    facts.sampleRate = reader->sampleRate;
    facts.length = reader->lengthInSamples;
    facts.isFloat = reader->usesFloatingPointData;
    // The read fills only the channels and samples the buffer already has, so the size must be set
    // first.
    facts.audio.setSize(facts.channels, static_cast<int>(facts.length));
    reader->read(&facts.audio, 0, static_cast<int>(facts.length), 0, true, true);
    return facts;
}

// Writes 24-bit samples. The file should not exist yet, because JUCE opens an existing file for
// output at its end and the new header would land behind the old content.
void writeTestWav(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    juce::WavAudioFormat wav;
    // The writer owns the stream and finishes the file when it is destroyed, so the WAV is
    // complete only once this function has returned.
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(file.createOutputStream().release(), sampleRate,
                            static_cast<unsigned int>(audio.getNumChannels()), 24, {}, 0));
    // A fatal assertion leaves just this helper; the test that called it carries on with the
    // failure recorded.
    ASSERT_NE(writer, nullptr);
    writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
}

} // namespace

// Owns the folder in which a test keeps its inputs and renders. GoogleTest builds a new fixture
// for every test, so no render or preset left by one test can be picked up by another.
class RenderTool : public testing::Test
{
protected:
    void SetUp() override
    {
        // The random name keeps tests that run at the same time in separate processes out of each
        // other's folders.
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("nimbet-render-test-" + juce::Uuid().toString());
        // A fatal failure here makes GoogleTest skip the test body, so no test renders into a
        // folder that was not created.
        ASSERT_TRUE(folder.createDirectory());

        // A quarter second of a mono 440 Hz tone at 44.1 kHz.
        juce::AudioBuffer<float> tone(1, shortLength);
        for (int i = 0; i < shortLength; ++i)
            tone.setSample(0, i,
                           0.25f * std::sin(juce::MathConstants<float>::twoPi * 440.0f *
                                            static_cast<float>(i) / 44100.0f));
        writeTestWav(shortInput(), tone, 44100.0);
    }

    // Runs after a failed assertion as well. Symbolic links made by the tests are removed as links
    // and not followed.
    void TearDown() override { folder.deleteRecursively(); }

    // A stereo sine of this level and pitch.
    juce::File writeTone(const juce::String& name, float level, float frequency, double seconds) const
    {
        // A fraction of a sample is cut off; 0.5 s gives 24000 samples at the fixed rate of 48
        // kHz.
        const int length = static_cast<int>(seconds * 48000.0);
        juce::AudioBuffer<float> tone(2, length);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
                tone.setSample(channel, i,
                               level * std::sin(juce::MathConstants<float>::twoPi * frequency *
                                                static_cast<float>(i) / 48000.0f));

        const auto file = folder.getChildFile(name);
        writeTestWav(file, tone, 48000.0);
        return file;
    }

    juce::File shortInput() const { return folder.getChildFile("tone.wav"); }
    juce::File output() const { return folder.getChildFile("out.wav"); }

    // A quarter of 44100. Tests add the tail to it in samples at the same rate, for example 22050
    // for half a second.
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
    // The total of 33075 samples is 110 blocks of 300 with 75 left over, so a render rounded to
    // whole blocks would show up as a wrong length.
    EXPECT_EQ(wav.length, shortLength + 22050);
}

TEST_F(RenderTool, InputAtAnotherRateIsResampled)
{
    // The tail is set to zero so that the length shows the resampling alone: 11025 * 48000 / 44100
    // = 12000.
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
    // The loop below indexes both files up to shortLength, so unequal lengths must end the test
    // here.
    ASSERT_EQ(out.length, in.length);

    // At 44.1 kHz this is 100 ms, twice the length of the ramp.
    const int settled = 4410; // past the 50 ms ramp
    float largest = 0.0f;
    // The input is mono, so both output channels are compared with its only channel.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = settled; i < shortLength; ++i)
            largest = std::max(largest, std::abs(out.audio.getSample(channel, i) - in.audio.getSample(0, i)));

    // The limit leaves room for rounding on the way through: one step of a 24-bit file is about
    // 1.2e-7, so this allows some 80 steps.
    EXPECT_LT(largest, 1.0e-5f);
}

TEST_F(RenderTool, DemoPhraseLandsInTheWorkingFolderByDefault)
{
    // Giving neither an input nor an output name is what selects the demo phrase and its default
    // file name.
    const auto run = runTool({"--tail", "0"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto demo = folder.getChildFile("nimbet-demo.wav");
    EXPECT_TRUE(run.output.contains("wrote " + demo.getFullPathName())) << run.output;

    const auto wav = readWav(demo);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 48000.0);
    EXPECT_GT(wav.length, 3 * 48000) << "a few seconds of material";
    // The peak shows that there is sound at all; the two RMS checks then look at each channel
    // separately, since one loud side would satisfy the peak alone.
    EXPECT_GT(wav.audio.getMagnitude(0, static_cast<int>(wav.length)), 0.1f);
    EXPECT_GT(wav.audio.getRMSLevel(0, 0, static_cast<int>(wav.length)),
              0.0f); // both sides carry sound
    EXPECT_GT(wav.audio.getRMSLevel(1, 0, static_cast<int>(wav.length)), 0.0f);
}

TEST_F(RenderTool, SettingsAndProgramAreEchoedAsThePluginShowsThem)
{
    // Mixes the spellings on purpose: --set and -s, the value joined by an equals sign, a name
    // without its space, a program in lower case, and a list value by its index, where Shape=1
    // comes back as Snappy.
    const auto run =
        runTool({shortInput().getFullPathName(), "-o", "out.wav", "--tail", "0", "--program", "lone nimbet",
                 "--set", "voidMix=60", "-s", "Size=250 ms", "-s", "Shape=1", "--set=Transpose=7"},
                folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    for (const auto* line : {"program 8 \"Lone Nimbet\"", "Void Mix = 60.0 %", "Size = 250 ms",
                             "Shape = Snappy", "Transpose = +7 st"})
        EXPECT_TRUE(run.output.contains(line)) << line << "\n" << run.output;
}

// Every spelling a musician writes for a listed value, a list index, the editor's captions and short
// button texts, and whole numbers rounded to the nearest: each setting is echoed as the plug-in took it.
TEST_F(RenderTool, SettingsTakeTheWordsOfMusiciansAndOfTheEditor)
{
    // A bare number is an index into the list, while a number with a unit or a fraction is a note
    // value: "1" gives 1/32 T, but "1 bar" gives 1/1. Halves round away from zero, so -3.5 becomes
    // -4.
    const std::pair<const char*, const char*> cases[] = {
        {"Size Note=1/4D", "Size Note = 1/4 D"},
        {"Size Note=1/4 d", "Size Note = 1/4 D"},
        {"Size Note=1/4.", "Size Note = 1/4 D"},
        {"Size Note=1/8T", "Size Note = 1/8 T"},
        {"Size Note=1/1", "Size Note = 1/1"},
        {"Size Note=2 bars", "Size Note = 2 bar"},
        {"Size Note=1 bar", "Size Note = 1/1"},
        {"Size Note=9", "Size Note = 1/8"},
        {"Size Note=0", "Size Note = 1/64"},
        {"sizeNote=1", "Size Note = 1/32 T"},
        {"Density Note=1/16", "Density Note = 1/16"},
        {"Window=Sloped", "Shape = Sloped"},
        {"Pitch Rnd=40", "Pitch Random = 40.0 %"},
        {"Jitter=10", "Size Jitter = 10.0 %"},
        {"Scale=5th", "Pitch Mode = Fifths"},
        {"scale=MIN", "Pitch Mode = Minor"},
        {"Transpose=3.7", "Transpose = +4 st"},
        {"Transpose=-3.5", "Transpose = -4 st"},
        {"Count=20.6", "Count = 21"},
    };

    juce::StringArray arguments{shortInput().getFullPathName(), "-o", "out.wav", "--tail", "0"};
    // All settings go into a single run, although many address the same parameter. This works
    // because the tool echoes each setting as it takes it and not just the final state.
    for (const auto& [setting, echo] : cases)
        arguments.addArray({"--set", setting});

    const auto run = runTool(arguments, folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // In command-line order, one line each.
    int from = 0;
    for (const auto& [setting, echo] : cases)
    {
        // The line break ends the match, so "1/8" is not found inside "1/8 T".
        const int at = run.output.indexOf(from, juce::String(echo) + "\n");
        EXPECT_GE(at, 0) << setting << " should read " << echo << "\n" << run.output;
        // Moving one character past the match stops three settings with the same echo from sharing
        // one line. After a miss the position stays, so one wrong echo does not make the later
        // ones fail too.
        from = at >= 0 ? at + 1 : from;
    }
}

// The output's extension chooses the file type; float WAV files carry the header float data needs.
TEST_F(RenderTool, TheOutputIsTheTypeItsNameSays)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    // The upper-case WAV name checks that the extension is matched in any case.
    for (const auto& [name, type] :
         {std::pair{"take.flac", "FLAC file"}, std::pair{"take.ogg", "Ogg-Vorbis file"},
          std::pair{"take.aiff", "AIFF file"}, std::pair{"take.WAV", "WAV file"}})
    {
        SCOPED_TRACE(name);
        // The frame count must be exact for every type, including Ogg Vorbis, whose samples are
        // lossy.
        const auto run = runTool({"tone.wav", "-o", name, "--tail", "0.5"}, folder);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(folder.getChildFile(name)));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->getFormatName(), type);
        EXPECT_EQ(reader->numChannels, 2u);
        EXPECT_EQ(reader->lengthInSamples, shortLength + 22050);
    }

    // The reader would hide header details, so the float file is checked byte by byte from here
    // on.
    ASSERT_EQ(runTool({"tone.wav", "-o", "float.wav", "--float", "--tail", "0"}, folder).exitCode, 0);
    juce::MemoryBlock bytes;
    ASSERT_TRUE(folder.getChildFile("float.wav").loadFileAsData(bytes));
    const auto* data = static_cast<const unsigned char*>(bytes.getData());
    const int size = static_cast<int>(bytes.getSize());
    int fmt = 12; // after "RIFF", its size and "WAVE"
    // Searches byte by byte because other chunks may come before this one. The bound keeps the
    // later reads inside the data: the furthest ends at fmt + 38.
    while (fmt + 48 < size && std::memcmp(data + fmt, "fmt ", 4) != 0)
        ++fmt;
    ASSERT_LT(fmt + 48, size) << "no fmt chunk";
    // Builds the value from the highest byte down, as WAV stores the lowest first: the bytes 18,
    // 0, 0, 0 give 18.
    const auto readLittle = [&](int at, int byteCount)
    {
        unsigned value = 0;
        for (int k = byteCount; --k >= 0;)
            value = (value << 8) | data[at + k];
        return value;
    };
    // The offsets count from the chunk's name: 4 bytes of name, 4 of size, then the 18 bytes of
    // content, which puts the next chunk at 8 + 18 = 26.
    EXPECT_EQ(readLittle(fmt + 4, 4), 18u) << "a fmt chunk with the size of its extension";
    EXPECT_EQ(readLittle(fmt + 8, 2), 3u) << "WAVE_FORMAT_IEEE_FLOAT";
    EXPECT_EQ(readLittle(fmt + 22, 2), 32u) << "bits";
    EXPECT_EQ(readLittle(fmt + 24, 2), 0u) << "cbSize";
    EXPECT_EQ(std::memcmp(data + fmt + 26, "fact", 4), 0) << "the number of frames for non-PCM data";
    // The frame count follows the fact chunk's own name and size, so it sits at 26 + 8 = 34.
    EXPECT_EQ(readLittle(fmt + 34, 4), static_cast<unsigned>(shortLength));
    EXPECT_TRUE(readWav(folder.getChildFile("float.wav")).isFloat);
}

TEST_F(RenderTool, NumbersOutsideTheRangeAreClampedWithAWarning)
{
    // The ends of a range belong to it: 64 and 30 ms pass without a warning. The warning repeats
    // the number as typed and names the value used in its place.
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
        // Clamping is no failure; the render still has to succeed.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        if (juce::String(c.warning).isEmpty())
            EXPECT_FALSE(run.output.contains("outside its range")) << run.output;
        else
            EXPECT_TRUE(run.output.contains(juce::String("nimbet-render: ") + c.warning)) << run.output;
    }
}

TEST_F(RenderTool, InfoDescribesWhatAHostSees)
{
    // The texts cover identity, tail length, bus layout, programs and parameter values, so a
    // change to any of these in the plug-in needs a change here.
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

// One command line that must fail. The exit code is 2 when the options themselves are wrong and 1
// when they parse but name something that cannot be used.
struct FailureCase
{
    const char* label;
    juce::StringArray arguments;
    int exitCode;
    const char* message;
};

TEST_F(RenderTool, FailuresExitNonZeroWithAMessageAndWriteNothing)
{
    // Text under a .wav name passes the check that the file exists and fails only when it is read.
    folder.getChildFile("notes.wav").replaceWithText("not audio at all");
    // Serves two cases: as an input that is a folder, and as a plug-in bundle with no binary
    // inside.
    folder.getChildFile("Empty.vst3").createDirectory();
    // The path follows the VST3 bundle layout for 64-bit Linux, so the loader finds a binary there
    // and fails on its content. Creating the file also creates the folders above it.
    const auto brokenBinary = folder.getChildFile("Broken.vst3/Contents/x86_64-linux/Broken.so");
    brokenBinary.create();
    brokenBinary.replaceWithText("not a library");
    const auto tone = shortInput().getFullPathName();

    // The preset named beside a program does not exist, yet code 2 is expected: the conflict
    // between the options has to be noticed before the file is looked for. The list messages also
    // fix the index range, 0 to 18, so 25 is refused and not clamped as a plain number would be.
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
        {"several inputs without a folder", {tone, tone}, 2, "several inputs need --output FOLDER"},
        {"program and preset", {tone, "-p", "1", "--preset", "x.vxpreset"}, 2, "give one of them"},
        {"note value not in the list",
         {tone, "--set", "Size Note=1/128"},
         1,
         "\"1/128\" is not a value of Size Note (1/64, 1/32 T, 1/64 D,"},
        {"list index past the end", {tone, "--set", "Size Note=25"}, 1, "or their index from 0 to 18)"},
        {"menu index past the end", {tone, "--set", "Shape=9"}, 1, "is not a value of Shape"},
        {"output type no writer takes",
         {tone, "-o", "out.mp3"},
         1,
         "name the output .wav, .flac, .ogg or .aiff"},
        {"output without a type", {tone, "-o", "out"}, 1, "it has no extension"},
        {"float output that cannot hold floats",
         {tone, "--float", "-o", "out.flac"},
         1,
         "--float needs a .wav output"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        const auto run = runTool(c.arguments, folder);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_TRUE(run.output.contains(c.message)) << run.output;
        // The message must come first in the output, so nothing may be printed before the failure
        // is found.
        EXPECT_TRUE(run.output.startsWith("nimbet-render: ")) << run.output;
        EXPECT_FALSE(folder.getChildFile("nimbet-demo.wav").exists());
        // The cases share one folder, so a file written by one of them would also fail those after
        // it.
        EXPECT_FALSE(output().exists());
    }
}

TEST_F(RenderTool, RefusesAnOutputThatIsItsInputHoweverItIsNamed)
{
    const auto input = shortInput();
    const auto original = input.loadFileAsString();
    // Creates link.wav as a link that points to the tone.
    ASSERT_TRUE(input.createSymbolicLink(folder.getChildFile("link.wav"), true));
    // The system resolves "sub/../tone.wav" only if sub exists.
    ASSERT_TRUE(folder.getChildFile("sub").createDirectory());

    // Comparing path strings would catch only the first spelling. The others reach the same file
    // through the working folder, a detour by sub or by the parent folder, and a link.
    const juce::StringArray spellings{input.getFullPathName(),
                                      "tone.wav",
                                      "./tone.wav",
                                      "sub/../tone.wav",
                                      "../" + folder.getFileName() + "/tone.wav",
                                      "link.wav"};

    for (const auto& spelling : spellings)
    {
        SCOPED_TRACE(spelling);
        const auto run = runTool({"tone.wav", "-o", spelling, "--tail", "0"}, folder);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(run.output.contains("is the input")) << run.output;
        // The exit code alone would not show that the input had been overwritten before the
        // refusal.
        EXPECT_EQ(input.loadFileAsString(), original);
    }

    // The input named through a link, the output as the file itself.
    const auto run = runTool({"link.wav", "-o", "tone.wav", "--tail", "0"}, folder);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(input.loadFileAsString(), original);
}

TEST_F(RenderTool, AnOutputThatIsALinkReplacesTheFileItPointsTo)
{
    // Holds text at first, so a WAV file found here later can only come from the render.
    const auto target = folder.getChildFile("kept.wav");
    ASSERT_TRUE(target.replaceWithText("old render"));
    ASSERT_TRUE(target.createSymbolicLink(folder.getChildFile("latest.wav"), true));

    const auto run = runTool({"tone.wav", "-o", "latest.wav", "--tail", "0"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Moving a finished file onto the link's own name would turn the link into a plain file and
    // leave kept.wav with its old text. This line and the next rule out both.
    EXPECT_TRUE(folder.getChildFile("latest.wav").isSymbolicLink());
    EXPECT_EQ(readWav(target).length, shortLength);
}

TEST_F(RenderTool, AnInterruptedRenderLeavesTheOldFileAndNoTemporaryFile)
{
    const auto output = folder.getChildFile("take.wav");
    ASSERT_TRUE(output.replaceWithText("the take from yesterday"));

    // Ctrl+C a second into a render of five minutes of the heaviest program.
    const auto command = "bash -c '" + juce::String(NIMBET_RENDER_TOOL) +
                         " tone.wav -o take.wav -p \"Abyssal Swarm\" --tail 300 & pid=$!; sleep 1; "
                         "kill -INT $pid; wait $pid; echo exit=$?'";
    const auto printed = runShell("cd " + quoted(folder.getFullPathName()) + " && " + command).output;

    // 130 is 128 plus 2, the number of SIGINT, as shells report an interrupted command.
    EXPECT_TRUE(printed.contains("exit=130")) << printed;
    EXPECT_TRUE(printed.contains("interrupted")) << printed;
    EXPECT_EQ(output.loadFileAsString(), "the take from yesterday");
    // Hidden files are counted too, so a temporary file whose name begins with a dot would also be
    // noticed.
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false, "*").size(), 2) << "tone and take only";
}

TEST_F(RenderTool, ClippingIsReportedAndFloatOutputKeepsThePeaks)
{
    // 12 dB is a factor of about 3.98, so the peak of 0.9 becomes about 3.58, well above full
    // scale.
    writeTone("loud.wav", 0.9f, 220.0f, 0.5);
    // Mix at zero passes only the dry signal, which keeps the peak predictable.
    const juce::StringArray loud{"loud.wav", "--tail", "0", "--set", "Mix=0", "--set", "Output=12"};

    auto arguments = loud;
    arguments.addArray({"-o", "clipped.wav"});
    const auto clipped = runTool(arguments, folder);
    ASSERT_EQ(clipped.exitCode, 0) << clipped.output;
    EXPECT_TRUE(clipped.output.contains("clipped.wav peaks at +")) << clipped.output;
    EXPECT_TRUE(clipped.output.contains("samples above full scale were clipped in the 24-bit file"))
        << clipped.output;
    // 24000 samples are the whole half second, since there is no tail.
    EXPECT_LE(readWav(folder.getChildFile("clipped.wav")).audio.getMagnitude(0, 24000), 1.0f);

    arguments = loud;
    arguments.addArray({"-o", "float.wav", "--float"});
    const auto kept = runTool(arguments, folder);
    ASSERT_EQ(kept.exitCode, 0) << kept.output;
    EXPECT_FALSE(kept.output.contains("clipped")) << kept.output;

    // The same signal in floats keeps its peak of about 3.58; the limit of 3.0 leaves a margin.
    const auto wav = readWav(folder.getChildFile("float.wav"));
    EXPECT_TRUE(wav.isFloat);
    EXPECT_GT(wav.audio.getMagnitude(0, static_cast<int>(wav.length)), 3.0f) << "0.9 raised by 12 dB";

    // A render that stays below full scale must not mention clipping.
    const auto quiet = runTool({"tone.wav", "-o", "quiet.wav", "--tail", "0"}, folder);
    EXPECT_FALSE(quiet.output.contains("clipped")) << quiet.output;
}

TEST_F(RenderTool, SeveralInputsRenderIntoTheFolderAsEachWouldAlone)
{
    writeTone("a.wav", 0.3f, 220.0f, 0.4);
    writeTone("b.wav", 0.3f, 440.0f, 0.3);
    writeTone("c.wav", 0.3f, 660.0f, 0.2);
    // Stands second in the batch, so the files after it show that one failure does not stop the
    // rest.
    folder.getChildFile("broken.wav").replaceWithText("not audio");
    const juce::StringArray sound{"-p", "Under Moss", "--tail", "0.5"};

    auto arguments = sound;
    // The folder does not exist yet; the tool has to create it.
    arguments.addArray({"-o", "out/", "a.wav", "broken.wav", "b.wav", "c.wav"});
    const auto batch = runTool(arguments, folder);
    // A partly failed batch still exits with 1, although three files were written.
    EXPECT_EQ(batch.exitCode, 1) << "one input failed\n" << batch.output;
    EXPECT_TRUE(batch.output.contains("nimbet-render: broken.wav: cannot read")) << batch.output;
    EXPECT_TRUE(batch.output.contains("rendered 3 of 4 files; 1 failed")) << batch.output;
    EXPECT_FALSE(folder.getChildFile("out/broken.wav").exists());

    for (const auto* name : {"a.wav", "b.wav", "c.wav"})
    {
        SCOPED_TRACE(name);
        arguments = sound;
        // The same name is used on every pass, so this also replaces the render before it.
        arguments.addArray({"-o", "alone.wav", name});
        ASSERT_EQ(runTool(arguments, folder).exitCode, 0);

        const auto alone = readWav(folder.getChildFile("alone.wav"));
        const auto inBatch = readWav(folder.getChildFile("out").getChildFile(name));
        ASSERT_EQ(inBatch.length, alone.length);

        // The samples must be equal, not merely close: any sound or random state carried over from
        // the previous file in the batch would show. The assertion ends the test at the first
        // difference instead of reporting thousands.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < static_cast<int>(alone.length); ++i)
                ASSERT_EQ(inBatch.audio.getSample(channel, i), alone.audio.getSample(channel, i)) << i;
    }
}

TEST_F(RenderTool, TheTailRunsUntilTheOutputGoesQuietUnlessItsLengthIsGiven)
{
    // Only the dry signal: the output is silent the moment the input ends.
    const auto dry = runTool({"tone.wav", "-o", "dry.wav", "--set", "Mix=0"}, folder);
    ASSERT_EQ(dry.exitCode, 0) << dry.output;
    EXPECT_EQ(readWav(folder.getChildFile("dry.wav")).length, shortLength);

    // A long void rings on for seconds, but less than the plug-in's 20 s tail.
    const auto swarm = runTool({"tone.wav", "-o", "swarm.wav", "-p", "Abyssal Swarm"}, folder);
    ASSERT_EQ(swarm.exitCode, 0) << swarm.output;
    const auto wav = readWav(folder.getChildFile("swarm.wav"));
    // The frames beyond the input divided by the rate give the tail in seconds.
    const auto tailSeconds = static_cast<double>(wav.length - shortLength) / wav.sampleRate;
    EXPECT_GT(tailSeconds, 2.0);
    EXPECT_LE(tailSeconds, 20.0);

    // Taking the louder channel matters, because the render may end only when both sides are
    // quiet. The threshold of -96 dB is a gain of about 0.000016.
    const int last = static_cast<int>(wav.length) - 1;
    EXPECT_GT(std::max(std::abs(wav.audio.getSample(0, last)), std::abs(wav.audio.getSample(1, last))),
              juce::Decibels::decibelsToGain(-96.0f))
        << "the file ends where the output went quiet, not a second later";

    // With a given length the tail is cut there even while the void still sounds: 1.5 s at 44.1
    // kHz is 66150 samples.
    const auto exact =
        runTool({"tone.wav", "-o", "exact.wav", "-p", "Abyssal Swarm", "--tail", "1.5"}, folder);
    ASSERT_EQ(exact.exitCode, 0) << exact.output;
    EXPECT_EQ(readWav(folder.getChildFile("exact.wav")).length, shortLength + 66150);
}

TEST_F(RenderTool, APresetFileSoundsAsItsValuesAndADamagedOneIsRefused)
{
    // A preset as the editor saves it: the snapshot form of the state.
    const auto preset = folder.getChildFile("Dry Only.vxpreset");
    ASSERT_TRUE(
        preset.replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PARAMS>\n"
                               "  <PARAM id=\"mix\" value=\"0.0\"/>\n  <PARAM id=\"size\" value=\"250.0\"/>\n"
                               "  <EXTRA/>\n  <VARY/>\n</PARAMS>\n"));

    const auto fromPreset =
        runTool({"tone.wav", "-o", "preset.wav", "--tail", "0.2", "--preset", preset.getFileName()}, folder);
    ASSERT_EQ(fromPreset.exitCode, 0) << fromPreset.output;
    // The name shown is the file's name without its extension.
    EXPECT_TRUE(fromPreset.output.contains("preset \"Dry Only\"")) << fromPreset.output;

    // The preset lists only mix and size, so setting the same two by hand must give the same
    // render.
    const auto fromSettings = runTool(
        {"tone.wav", "-o", "set.wav", "--tail", "0.2", "--set", "Mix=0", "--set", "Size=250"}, folder);
    ASSERT_EQ(fromSettings.exitCode, 0) << fromSettings.output;

    const auto a = readWav(folder.getChildFile("preset.wav"));
    const auto b = readWav(folder.getChildFile("set.wav"));
    ASSERT_EQ(a.length, b.length);
    for (int i = 0; i < static_cast<int>(a.length); ++i)
        ASSERT_EQ(a.audio.getSample(0, i), b.audio.getSample(0, i)) << i;

    const auto damaged = folder.getChildFile("Damaged.vxpreset");
    // The text stops in the middle of an attribute, as a file does that was only partly written.
    ASSERT_TRUE(damaged.replaceWithText("<?xml version=\"1.0\"?>\n<PARAMS>\n  <PARAM id=\"mix\" val"));

    for (const auto* name : {"Damaged.vxpreset", "Missing.vxpreset"})
    {
        SCOPED_TRACE(name);
        const auto run = runTool({"tone.wav", "-o", "never.wav", "--preset", name}, folder);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(run.output.startsWith("nimbet-render: ")) << run.output;
        EXPECT_FALSE(folder.getChildFile("never.wav").exists());
    }

    // The loop checks what the damaged and the missing file have in common; this message belongs
    // to the damaged one.
    EXPECT_TRUE(runTool({"tone.wav", "-o", "never.wav", "--preset", "Damaged.vxpreset"}, folder)
                    .output.contains("it is damaged or not a preset file"));
}

// --midi plays a MIDI file into the render: the same file gives the same render with MIDI Scale on,
// and a file that is not MIDI, or is cut short, is refused before anything is written.
TEST_F(RenderTool, MidiFilesPlayIntoTheRenderAndBadOnesAreRefused)
{
    juce::MidiMessageSequence track;
    // Two chords, the second one quarter note later. A MIDI file without a tempo runs at 120 beats
    // a minute, so it falls at 0.5 s, just inside the render of 0.25 s plus the 0.3 s tail.
    for (const int note : {60, 64, 67})
        track.addEvent(juce::MidiMessage::noteOn(1, note, 0.8f), 0.0);
    for (const int note : {62, 65, 69})
        track.addEvent(juce::MidiMessage::noteOn(1, note, 0.8f), 480.0);
    track.updateMatchedPairs();
    juce::MidiFile song;
    song.setTicksPerQuarterNote(480);
    song.addTrack(track);
    juce::MemoryOutputStream bytes;
    ASSERT_TRUE(song.writeTo(bytes));
    ASSERT_TRUE(folder.getChildFile("chords.mid").replaceWithData(bytes.getData(), bytes.getDataSize()));
    // Losing its last 12 bytes leaves the file header intact, but the track is shorter than its
    // stated length.
    ASSERT_TRUE(folder.getChildFile("cut.mid").replaceWithData(bytes.getData(), bytes.getDataSize() - 12));
    ASSERT_TRUE(folder.getChildFile("text.mid").replaceWithText("not a MIDI file\n"));

    const juce::StringArray sound{"tone.wav",      "--tail", "0.3",          "--set",
                                  "MIDI Scale=On", "--set",  "Pitch Rnd=100"};
    auto withMidi = sound;
    withMidi.addArray({"--midi", "chords.mid", "-o", "a.wav"});
    const auto first = runTool(withMidi, folder);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // The output name is the last argument, so only that one is replaced for the second run.
    withMidi.set(withMidi.size() - 1, "b.wav");
    ASSERT_EQ(runTool(withMidi, folder).exitCode, 0);
    juce::MemoryBlock a, b;
    ASSERT_TRUE(folder.getChildFile("a.wav").loadFileAsData(a) &&
                folder.getChildFile("b.wav").loadFileAsData(b));
    // Compares the whole files. Pitch randomness is at 100, so random choices that differed
    // between the two processes would show here.
    EXPECT_TRUE(a == b);

    for (const auto* bad : {"text.mid", "cut.mid", "missing.mid"})
    {
        SCOPED_TRACE(bad);
        auto arguments = sound;
        arguments.addArray({"--midi", bad, "-o", "never.wav"});
        const auto run = runTool(arguments, folder);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(run.output.startsWith("nimbet-render: ")) << run.output;
        // The message must name the file, so that the user knows which argument was refused.
        EXPECT_TRUE(run.output.contains(bad)) << run.output;
        EXPECT_FALSE(folder.getChildFile("never.wav").exists());
    }
}

} // namespace nimbet::host::test
