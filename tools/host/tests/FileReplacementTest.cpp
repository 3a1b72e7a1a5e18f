// The render tool's way of replacing a file: a writer that fails half-way (a full disk, a crash
// of the encoder) must leave the old file exactly as it was, and no temporary file behind.

#include "tools/render/AudioFiles.h"

#include <gtest/gtest.h>

namespace nimbet::render
{
namespace
{

// Checks that replacing a file is all or nothing, that the WAV writer keeps the samples exactly
// and refuses bad targets, and that the level measurement counts clipped samples. Each fixture
// test works in a fresh folder with a random name, so a count of one file there shows that no
// temporary stayed behind. The writer handed to replaceFile reports through the string it returns:
// empty means success, and any other text must come back to the caller as the error.
class FileReplacement : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    // Hidden files count too, since no flag asks to ignore them, so a leftover temporary whose
    // name starts with a dot would raise the number.
    int filesInFolder() const { return folder.getNumberOfChildFiles(juce::File::findFiles); }

    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("nimbet-replace-" + juce::Uuid().toString());
    // Must stay declared after folder: members are initialised in order of declaration, and this
    // path is derived from that one.
    juce::File target = folder.getChildFile("take.wav");
};

TEST_F(FileReplacement, AWriterThatFailsHalfWayLeavesTheOldFileIntact)
{
    ASSERT_TRUE(target.replaceWithText("the old take"));

    const auto error = replaceFile(target,
                                   [](const juce::File& temporary) -> juce::String
                                   {
                                       // Data reaches the disk before the error is returned, so
                                       // the failure leaves something that has to be cleaned up.
                                       temporary.replaceWithText("half of the new t");
                                       return "the disk refused the data";
                                   });

    EXPECT_EQ(error, "the disk refused the data");
    EXPECT_EQ(target.loadFileAsString(), "the old take");
    EXPECT_EQ(filesInFolder(), 1) << "the temporary file is gone";
}

TEST_F(FileReplacement, ACompleteWriteReplacesTheFileWhole)
{
    // The old text is the longer one, so writing over it in place without cutting it short would
    // leave its end behind and fail the comparison below.
    ASSERT_TRUE(target.replaceWithText("the old take, which was longer than the new one"));

    const auto error =
        replaceFile(target,
                    [this](const juce::File& temporary) -> juce::String
                    {
                        EXPECT_EQ(temporary.getParentDirectory(), folder) << "beside the target";
                        EXPECT_TRUE(temporary.getFileName().startsWithChar('.')) << "hidden";
                        return temporary.replaceWithText("new") ? juce::String() : "cannot write";
                    });

    EXPECT_TRUE(error.isEmpty()) << error;
    EXPECT_EQ(target.loadFileAsString(), "new");
    EXPECT_EQ(filesInFolder(), 1);
}

TEST_F(FileReplacement, ACompleteWavLandsWithEverySampleAndAFolderIsNoTarget)
{
    juce::AudioBuffer<float> audio(2, 1000);
    audio.clear();
    // A ramp from -1.0 at sample 0 to 0.998 at sample 999, even samples on the left and odd ones
    // on the right, so swapped or shifted channels show.
    for (int i = 0; i < 1000; ++i)
        audio.setSample(i % 2, i, 2.0f * static_cast<float>(i) / 1000.0f - 1.0f);

    EXPECT_TRUE(writeWav(target, audio, 48000.0, SampleFormat::float32).isEmpty());

    juce::WavAudioFormat wav;
    // The reader takes ownership of the stream, hence release(); the true makes JUCE delete the
    // stream as well if no reader can be made.
    std::unique_ptr<juce::AudioFormatReader> reader(
        wav.createReaderFor(target.createInputStream().release(), true));
    ASSERT_NE(reader, nullptr);
    juce::AudioBuffer<float> readBack(2, 1000);
    ASSERT_TRUE(reader->read(&readBack, 0, 1000, 0, true, true));

    // Exact equality is right here because a 32-bit float file holds the samples without rounding.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(readBack.getSample(channel, i), audio.getSample(channel, i)) << channel << " " << i;

    EXPECT_TRUE(writeWav(folder, audio, 48000.0, SampleFormat::int24).contains("it is a folder"));
    EXPECT_TRUE(writeWav(folder.getChildFile("no/such/take.wav"), audio, 48000.0, SampleFormat::int24)
                    .contains("does not exist"));
}

TEST(Level, CountsTheSamplesA24BitFileWouldClip)
{
    juce::AudioBuffer<float> audio(2, 4);
    const float samples[2][4] = {{0.5f, 1.0f, -1.5f, 0.0f}, {2.0f, -0.25f, 0.0f, 1.0001f}};
    for (int channel = 0; channel < 2; ++channel)
        audio.copyFrom(channel, 0, samples[channel], 4);

    // Three samples lie beyond full scale: -1.5, 2.0 and 1.0001. The one at exactly 1.0 is not
    // counted.
    const auto level = measureLevel(audio);
    EXPECT_FLOAT_EQ(level.peak, 2.0f);
    EXPECT_EQ(level.overFullScale, 3);
}

} // namespace
} // namespace nimbet::render
