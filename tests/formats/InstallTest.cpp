// The step that copies the three formats into a user's folders (the README's first command and
// -DNIMBET_INSTALL_FOR_USER=ON run it), into a home made for the test.

#include "tests/formats/Commands.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <unistd.h>

namespace nimbet::formats::test
{
namespace
{

// Every test gets a fresh home with a random name, so no test sees what another installed and the
// user's real folders stay untouched.
class InstallForUser : public testing::Test
{
protected:
    void SetUp() override
    {
        home = juce::File::getSpecialLocation(juce::File::tempDirectory)
                   .getChildFile("nimbet-install-home-" + juce::Uuid().toString());
        ASSERT_TRUE(home.createDirectory());
    }

    void TearDown() override { home.deleteRecursively(); }

    // Runs the install script with HOME and PATH replaced for that one command. The default PATH
    // leaves out the test home's .local/bin, so it is also the case in which the script has to
    // print its hint.
    CommandRun install(const juce::String& path = "/usr/bin:/bin") const
    {
        juce::StringPairArray environment;
        environment.set("HOME", home.getFullPathName());
        environment.set("PATH", path);
        // CMake needs the -D definitions ahead of -P, or the script would not see them.
        // NIMBET_INSTALL_SCRIPT is a separate argument because -P takes the file name that follows
        // it.
        return runCommand({NIMBET_CMAKE_COMMAND, "-DVST3=" NIMBET_VST3_BUNDLE, "-DLV2=" NIMBET_LV2_BUNDLE,
                           "-DAPP=" NIMBET_APP, "-DDESKTOP_TEMPLATE=" NIMBET_DESKTOP_TEMPLATE,
                           "-DICON_FOLDER=" NIMBET_ICON_FOLDER, "-P", NIMBET_INSTALL_SCRIPT},
                          environment);
    }

    juce::File home;
};

TEST_F(InstallForUser, CopiesEveryFormatWhereHostsAndTheDesktopLookAndSaysWhere)
{
    const auto run = install();
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto vst3 = home.getChildFile(".vst3/Tessival Nimbet.vst3");
    const auto lv2 = home.getChildFile(".lv2/Tessival Nimbet.lv2");
    const auto app = home.getChildFile(".local/bin/tessival-nimbet");
    const auto menuEntry = home.getChildFile(".local/share/applications/tessival-nimbet.desktop");

    for (const auto& place : {vst3, lv2, app, menuEntry})
        EXPECT_TRUE(run.output.contains(place.getFullPathName())) << run.output;

    EXPECT_TRUE(vst3.getChildFile("Contents/x86_64-linux/Tessival Nimbet.so").existsAsFile());

    // Comparing sizes with the built bundle catches missing and cut-off files alike, since getSize
    // gives 0 for a file that does not exist.
    for (const auto* name : {"manifest.ttl", "dsp.ttl", "ui.ttl", "Tessival Nimbet.so"})
        EXPECT_EQ(lv2.getChildFile(name).getSize(),
                  juce::File(NIMBET_LV2_BUNDLE).getChildFile(name).getSize())
            << name;

    EXPECT_EQ(app.getSize(), juce::File(NIMBET_APP).getSize());
    // Equal size says nothing about permissions; access returns 0 only if this user may execute
    // the copy.
    EXPECT_EQ(access(app.getFullPathName().toRawUTF8(), X_OK), 0);

    const auto entry = menuEntry.loadFileAsString();
    // The newline in the pattern pins the end of the entry, so a longer name that merely begins
    // this way does not match.
    EXPECT_TRUE(entry.contains("Name=Tessival Nimbet\n")) << entry;
    EXPECT_TRUE(entry.contains("Exec=\"" + app.getFullPathName() + "\"\n")) << entry;

    // The entry's icon name is one the user's icon theme now holds, as SVG and at every PNG size.
    EXPECT_TRUE(entry.contains("Icon=tessival-nimbet\n")) << entry;
    const auto icons = home.getChildFile(".local/share/icons/hicolor");
    EXPECT_TRUE(icons.getChildFile("scalable/apps/tessival-nimbet.svg").existsAsFile());

    for (const int size : {16, 32, 48, 64, 128, 256})
    {
        const auto png =
            icons.getChildFile(juce::String(size) + "x" + juce::String(size) + "/apps/tessival-nimbet.png");
        // The image is decoded, so a 32-pixel picture filed under 48x48 fails. A missing or
        // unreadable file gives an invalid image of width 0 and fails as well.
        const auto image = juce::ImageFileFormat::loadFrom(png);
        EXPECT_EQ(image.getWidth(), size) << png.getFullPathName();
        EXPECT_EQ(image.getHeight(), size) << png.getFullPathName();
    }

    // The validator is optional on a test machine, so its check is skipped where it is not on
    // PATH.
    if (haveCommand("desktop-file-validate"))
    {
        const auto validated = runCommand({"desktop-file-validate", menuEntry.getFullPathName()});
        EXPECT_EQ(validated.exitCode, 0) << validated.output;
        // Warnings can be printed with an exit code of 0, so the output has to be empty too.
        EXPECT_TRUE(validated.output.trim().isEmpty()) << validated.output;
    }

    // The installed bundle is one an LV2 host finds.
    if (haveCommand("lv2ls"))
    {
        juce::StringPairArray environment;
        // LV2_PATH replaces the default search folders. Only the test's copy can be listed, which
        // is why the whole output must equal one URI.
        environment.set("LV2_PATH", lv2.getParentDirectory().getFullPathName());
        EXPECT_EQ(runCommand({"lv2ls"}, environment).output.trim(), NIMBET_LV2_URI);
    }
}

TEST_F(InstallForUser, SaysHowToPutTheAppsFolderOnThePathOnlyWhenItIsMissing)
{
    const auto binFolder = home.getChildFile(".local/bin").getFullPathName();

    const auto missing = install("/usr/bin:/bin");
    ASSERT_EQ(missing.exitCode, 0) << missing.output;
    EXPECT_TRUE(missing.output.contains(binFolder + " is not on your PATH")) << missing.output;
    EXPECT_TRUE(missing.output.contains("export PATH=\"$HOME/.local/bin:$PATH\"")) << missing.output;

    // Two spellings that must both count as present: the folder last and plain, then first and
    // with a trailing slash. A bare text comparison of PATH entries would miss the second.
    for (const auto& path : {"/usr/bin:" + binFolder, binFolder + "/:/usr/bin"})
    {
        const auto present = install(path);
        ASSERT_EQ(present.exitCode, 0) << present.output;
        EXPECT_FALSE(present.output.contains("not on your PATH")) << path << "\n" << present.output;
    }
}

TEST_F(InstallForUser, ReplacesAnEarlierCopyWhole)
{
    ASSERT_EQ(install().exitCode, 0);
    // Neither file belongs to the bundles, so a copy that merely merged into the existing folders
    // would leave them behind.
    const auto leftOver = home.getChildFile(".lv2/Tessival Nimbet.lv2/old-presets.ttl");
    const auto oldVst3File = home.getChildFile(".vst3/Tessival Nimbet.vst3/Contents/Resources/old.txt");
    ASSERT_TRUE(leftOver.replaceWithText("from an older build"));
    // create also makes the missing parent folders, so this works whether or not the bundle has a
    // Resources folder.
    ASSERT_TRUE(oldVst3File.create());

    const auto run = install();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(leftOver.exists());
    EXPECT_FALSE(oldVst3File.exists());
    // Shows that the old folder was replaced and not just removed.
    EXPECT_TRUE(home.getChildFile(".lv2/Tessival Nimbet.lv2/manifest.ttl").existsAsFile());
}

} // namespace
} // namespace nimbet::formats::test
