/*
 * Checks what a host learns about the plug-in without rendering audio, and which error the loader
 * gives for a path it cannot use. The Identity tests ask the built module for its description,
 * MIDI support, tail and latency. The BrokenBundle tests make their own bad paths in a temporary
 * folder, each getting one stage further than the last: nothing there, a wrong extension, no
 * binary, a binary that is no library. Each must give a null instance together with a telling
 * error.
 */
#include "tools/host/tests/HostedPlugin.h"

namespace nimbet::host::test
{

using Identity = HostedPluginTest;

TEST_F(Identity, ScannedDescriptionNamesTheEffectAndItsMaker)
{
    const auto& description = loaded.description;
    EXPECT_EQ(description.name, "Tessival Nimbet");
    EXPECT_EQ(description.manufacturerName, "Tessival Audio");
    EXPECT_EQ(description.version, "1.0.0");
    EXPECT_TRUE(description.category.contains("Fx")) << description.category;
    EXPECT_EQ(description.pluginFormatName, "VST3");
    EXPECT_FALSE(description.isInstrument);
    EXPECT_EQ(plugin().getName(), "Tessival Nimbet");
}

// It takes notes (for MIDI Scale) and makes none.
TEST_F(Identity, TakesMidiAndMakesNone)
{
    EXPECT_TRUE(plugin().acceptsMidi());
    EXPECT_FALSE(plugin().producesMidi());
}

TEST_F(Identity, ReportsTwentySecondTailAtAnySampleRate)
{
    // VST3 reports the tail as a whole number of samples, so the value in seconds may be off by up
    // to one sample, about 0.02 ms here.
    const double oneSample44k = 1.0 / 44100.0;
    EXPECT_NEAR(plugin().getTailLengthSeconds(), 20.0, oneSample44k);

    // A second rate shows that the tail is a fixed time and not a fixed sample count: 20 s is
    // 882000 samples at 44.1 kHz but 1920000 at 96 kHz.
    plugin().setRateAndBufferSizeDetails(96000.0, 256);
    plugin().prepareToPlay(96000.0, 256);
    EXPECT_NEAR(plugin().getTailLengthSeconds(), 20.0, 1.0 / 96000.0);
    plugin().releaseResources();
}

TEST_F(Identity, ReportsNoLatency)
{
    EXPECT_EQ(plugin().getLatencySamples(), 0);
}

// What the loader says when it is pointed at something that is not a usable module.
class BrokenBundle : public testing::Test
{
protected:
    void SetUp() override
    {
        // ctest runs these cases in parallel processes, so each needs a folder of its own.
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("nimbet-host-bundles-" + juce::Uuid().toString());
        ASSERT_TRUE(folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
};

TEST_F(BrokenBundle, MissingPathSaysSo)
{
    const auto result = loadPlugin(folder.getChildFile("Nowhere.vst3"));
    EXPECT_EQ(result.instance, nullptr);
    EXPECT_TRUE(result.error.contains("no such plug-in")) << result.error;
}

TEST_F(BrokenBundle, FolderWithoutVst3ExtensionIsNotABundle)
{
    // The folder exists, so the refusal has to come from its name, which ends in a UUID and has no
    // extension.
    const auto result = loadPlugin(folder);
    EXPECT_EQ(result.instance, nullptr);
    EXPECT_TRUE(result.error.contains("not a VST3 bundle")) << result.error;
}

TEST_F(BrokenBundle, BundleWithoutBinaryNamesTheFileItLookedFor)
{
    const auto bundle = folder.getChildFile("Empty.vst3");
    ASSERT_TRUE(bundle.createDirectory());

    const auto result = loadPlugin(bundle);
    EXPECT_EQ(result.instance, nullptr);
    EXPECT_TRUE(result.error.contains("Empty.so")) << result.error;
}

TEST_F(BrokenBundle, BinaryThatIsNotALibraryCarriesTheLoadersReason)
{
    const auto bundle = folder.getChildFile("Garbage.vst3");
    const auto binary = moduleBinaryOf(bundle);
    // create() also makes the missing parent folders, so the bundle needs no createDirectory of
    // its own.
    ASSERT_TRUE(binary.create());
    ASSERT_TRUE(binary.replaceWithText("this is not a shared object"));

    const auto result = loadPlugin(bundle);
    EXPECT_EQ(result.instance, nullptr);
    // Only the start is compared, because the rest is the system loader's own wording.
    EXPECT_TRUE(result.error.startsWith("cannot load " + binary.getFullPathName())) << result.error;
}

} // namespace nimbet::host::test
