/*
 * Saves, lists and loads user presets through the processor and checks what stays untouched when a
 * step fails. The fixture gives each of its tests a fresh processor, pointed at a temporary folder
 * before the body runs. The tests then compare the files on disk, the current preset name, the
 * undo history and the number of change notices. A ChangeCounter is created after the setup edits,
 * with pumpMessages before it where notices may still be queued, so that its count belongs to the
 * call under test.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace testing_support;

namespace
{
using diriz_azurova::DirizAzurovaProcessor;

struct UserPresetsTest : ::testing::Test
{
    UserPresetsTest() { processor.setUserPresetFolder(presets.folder); }

    // Puts a file on disk without the processor, for cases a save would not produce, such as
    // nested folders or broken XML. The parent folder has to exist before the text is written.
    juce::File write(const juce::String& relativePath, const juce::String& content = "<PARAMS/>")
    {
        auto file = presets.folder.getChildFile(relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText(content);
        return file;
    }

    // Every file below the temporary root, so nothing lands outside the preset folder unnoticed.
    juce::Array<juce::File> allFiles() const
    {
        return presets.root.findChildFiles(juce::File::findFiles, true, "*");
    }

    // Declared before the processor, so it exists when the constructor needs its path and is
    // destroyed after the processor.
    TemporaryPresetFolder presets;
    DirizAzurovaProcessor processor;
};

TEST_F(UserPresetsTest, SavedPresetGoesIntoItsCategoryAndListsWithTrimmedNames)
{
    setPlain(processor, "size", 333.0f);
    ChangeCounter changes(processor);

    EXPECT_TRUE(processor.saveUserPreset("  Dark Pad \t", " Pads "));

    const auto file = presets.folder.getChildFile("Pads").getChildFile("Dark Pad.vxpreset");
    ASSERT_TRUE(file.existsAsFile());
    EXPECT_EQ(processor.getCurrentPresetName(), "Dark Pad");
    EXPECT_EQ(changes.received(), 1);
    EXPECT_EQ(processor.getUndoHistorySize(), 0);

    const auto listed = processor.getUserPresets();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "Dark Pad");
    EXPECT_EQ(listed[0].category, "Pads");
    EXPECT_EQ(listed[0].file, file);

    // JUCE's default XML text: declaration, CR LF line ends, the snapshot form.
    const auto text = file.loadFileAsString();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    const auto xml = juce::parseXML(text);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "PARAMS");
    EXPECT_FALSE(xml->hasAttribute("randomAmount"));
    EXPECT_FALSE(xml->hasAttribute("presetName"));
    EXPECT_NEAR(xml->getChildByAttribute("id", "size")->getDoubleAttribute("value"), 333.0, 1e-3);
    EXPECT_NE(xml->getChildByName("EXTRA"), nullptr);
    EXPECT_NE(xml->getChildByName("VARY"), nullptr);
}

TEST_F(UserPresetsTest, BlankEmptyOrUserCategorySavesIntoThePresetFolder)
{
    // All four spellings must lead to the same path. Each round overwrites Plain.vxpreset and the
    // list stays at one entry; a subfolder called "User" would make it two.
    for (const auto* category : {"", "   ", "User", " User "})
    {
        SCOPED_TRACE(category);
        ASSERT_TRUE(processor.saveUserPreset("Plain", category));
        EXPECT_TRUE(presets.folder.getChildFile("Plain.vxpreset").existsAsFile());
        const auto listed = processor.getUserPresets();
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].category, "User");
    }
}

// Slash, colon and question mark are dropped, not replaced, so the file is called "WideOpen Why"
// while the processor goes on showing the name as typed.
TEST_F(UserPresetsTest, IllegalCharactersLeaveTheFileNameButNotTheShownName)
{
    ASSERT_TRUE(processor.saveUserPreset("Wide/Open: Why?", "Odd"));
    EXPECT_TRUE(presets.folder.getChildFile("Odd").getChildFile("WideOpen Why.vxpreset").existsAsFile());
    EXPECT_EQ(processor.getCurrentPresetName(), "Wide/Open: Why?");
}

TEST_F(UserPresetsTest, NamesAndCategoriesNeverLeaveThePresetFolder)
{
    const char* hostile[] = {"..", " .. ", ".", "../..", "..\\..", "...", "/", "?", "~", "~root", "/tmp/x"};

    for (const auto* text : hostile)
    {
        SCOPED_TRACE(text);
        presets.folder.deleteRecursively();
        ASSERT_TRUE(processor.saveUserPreset("Safe", text));
        // Used as a name, the same text must still give a file, even where dropping illegal
        // characters leaves nothing, as with "/" or "?".
        ASSERT_TRUE(processor.saveUserPreset(text, "Cat"));

        // Both can be listed again, and both are inside the preset folder.
        const auto listed = processor.getUserPresets();
        EXPECT_EQ(listed.size(), 2u);
        for (const auto& preset : listed)
            EXPECT_TRUE(preset.file.isAChildOf(presets.folder)) << preset.file.getFullPathName();

        EXPECT_EQ(presets.folder.getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 0);
        // JUCE expands a leading ~ to the home folder, so a category of "~" taken as a path would
        // put its file here.
        EXPECT_FALSE(juce::File("~/Safe.vxpreset").exists());
    }

    // Categories that are only dots once made legal save right into the folder.
    for (const auto* text : {"..", ".", "...", "../..", "?", "/"})
    {
        // Otherwise the file saved for the previous text would satisfy the check. Without its
        // slash "../.." is four dots, and "?" and "/" leave nothing at all.
        presets.folder.deleteRecursively();
        ASSERT_TRUE(processor.saveUserPreset("Safe", text));
        EXPECT_TRUE(presets.folder.getChildFile("Safe.vxpreset").existsAsFile()) << text;
    }
}

// The category is the name of the folder directly around the file, so Deep/Nested/Inner lists
// under "Nested", and a file in the preset folder itself under "User". Just the last extension is
// cut, which keeps "Lead.old" whole, and notes.txt is skipped. Sorting ignores case and compares
// digit runs as numbers: "Pad 2" comes before "Pad 10", and "item 9" falls between "Item 1" and
// "Item 10".
TEST_F(UserPresetsTest, ListingNamesCategoriesAndNaturalOrder)
{
    write("Lead.old.vxpreset");
    write("Deep/Nested/Inner.vxpreset");
    write("Pad 10/b.vxpreset");
    write("Pad 2/Item 10.vxpreset");
    write("Pad 2/item 9.vxpreset");
    write("Pad 2/Item 1.vxpreset");
    write("ambient/x.vxpreset");
    write("notes.txt");

    std::vector<std::pair<juce::String, juce::String>> listed;
    for (const auto& preset : processor.getUserPresets())
        listed.emplace_back(preset.category, preset.name);

    const std::vector<std::pair<juce::String, juce::String>> expected{
        {"ambient", "x"},     {"Nested", "Inner"}, {"Pad 2", "Item 1"}, {"Pad 2", "item 9"},
        {"Pad 2", "Item 10"}, {"Pad 10", "b"},     {"User", "Lead.old"}};
    EXPECT_EQ(listed, expected);
}

TEST_F(UserPresetsTest, LookingUpCreatesNothing)
{
    EXPECT_TRUE(processor.getUserPresets().empty());
    EXPECT_EQ(processor.getUserPresetFolder(), presets.folder);
    EXPECT_FALSE(presets.folder.exists());
}

// Uses no fixture, so no folder is set and the default shows. The start of the path is left open
// because the documents folder differs between systems.
TEST(UserPresetFolder, DefaultsToTheEffectFolderBelowTheDocuments)
{
    ambient::UserPresets folder("Diriz Azurova");
    const auto path = folder.getFolder().getFullPathName();
    EXPECT_TRUE(path.endsWith(juce::File::getSeparatorString() + "Pellucor" +
                              juce::File::getSeparatorString() + "Presets" +
                              juce::File::getSeparatorString() + "Diriz Azurova"))
        << path;
}

TEST_F(UserPresetsTest, LoadThenUndoReturnsToTheStateBeforeLoading)
{
    setPlain(processor, "spray", 90.0f);
    processor.getVary().setAmount(processor.getVary().indexOf("size"), 0.2f);
    ASSERT_TRUE(processor.saveUserPreset("Wet", "Tests"));

    processor.setCurrentProgram(2);
    // Taken after the program change, so undo has to return to program 2 and not to the state that
    // was saved.
    const auto beforeLoad = processor.createSnapshot();
    ChangeCounter changes(processor);

    ASSERT_TRUE(processor.loadUserPreset(presets.folder.getChildFile("Tests/Wet.vxpreset")));
    EXPECT_FLOAT_EQ(plainOf(processor, "spray"), 90.0f);
    EXPECT_FLOAT_EQ(processor.getVary().getAmount(processor.getVary().indexOf("size")), 0.2f);
    EXPECT_EQ(processor.getCurrentPresetName(), "Wet");
    EXPECT_EQ(processor.getCurrentProgram(), 2);
    EXPECT_EQ(changes.received(), 1);

    processor.undo();
    EXPECT_TRUE(ambient::BaseProcessor::isSameSnapshot(beforeLoad, processor.createSnapshot()));
}

TEST_F(UserPresetsTest, UnreadableFilesChangeNothing)
{
    setPlain(processor, "size", 640.0f);
    processor.randomize();
    // Delivers what the two edits above may still have queued, which the counter could otherwise
    // pick up.
    pumpMessages();
    const auto before = stateOf(processor);
    const auto history = processor.getUndoHistorySize();
    ChangeCounter changes(processor);

    // One entry for each way to fail: absent, not XML, empty, cut off inside an attribute, an
    // entity that refers to an endless device, and a folder in place of a file. Reading that
    // device to its end would never finish.
    const juce::File files[] = {
        presets.folder.getChildFile("missing.vxpreset"),
        write("text.vxpreset", "no xml"),
        write("empty.vxpreset", ""),
        write("cut.vxpreset", "<PARAMS><PARAM id=\"si"),
        write("entity.vxpreset", "<!DOCTYPE a [<!ENTITY e SYSTEM \"/dev/zero\">]><a x=\"&e;\"/>"),
        presets.folder};

    for (const auto& file : files)
        EXPECT_FALSE(processor.loadUserPreset(file)) << file.getFileName();

    EXPECT_EQ(stateOf(processor), before);
    EXPECT_EQ(processor.getUndoHistorySize(), history);
    EXPECT_EQ(changes.received(), 0);
}

TEST_F(UserPresetsTest, AnyXmlIsAppliedAsASnapshot)
{
    setPlain(processor, "size", 640.0f);
    ASSERT_TRUE(
        processor.loadUserPreset(write("other.vxpreset", R"(<SOUND><PARAM id="spray" value="5"/></SOUND>)")));
    EXPECT_FLOAT_EQ(plainOf(processor, "spray"), 5.0f);
    // Size is not in the file, so it goes to its default of 160 instead of staying at 640.
    EXPECT_FLOAT_EQ(plainOf(processor, "size"), 160.0f);
    EXPECT_EQ(processor.getCurrentPresetName(), "other");
}

// A save that cannot write says so and leaves everything as it was.
TEST_F(UserPresetsTest, BlockedCategoryFolderFailsWithoutChangingAnything)
{
    write("Pads", "a file where the category folder should be");
    processor.setCurrentProgram(3);
    pumpMessages();
    const auto history = processor.getUndoHistorySize();
    ChangeCounter changes(processor);

    EXPECT_FALSE(processor.saveUserPreset("Dark Pad", "Pads"));
    EXPECT_EQ(processor.getCurrentPresetName(), "Under Moss");
    EXPECT_EQ(processor.getUndoHistorySize(), history);
    EXPECT_EQ(changes.received(), 0);
    EXPECT_EQ(presets.folder.getChildFile("Pads").loadFileAsString(),
              "a file where the category folder should be");
}

TEST_F(UserPresetsTest, FailedWriteKeepsTheOlderPresetOfThatNameWhole)
{
    setPlain(processor, "size", 250.0f);
    ASSERT_TRUE(processor.saveUserPreset("Keep", "Pads"));
    const auto file = presets.folder.getChildFile("Pads/Keep.vxpreset");
    const auto good = file.loadFileAsString();
    // Another program makes the state differ from what Keep holds, so an overwrite would show in
    // the text.
    processor.setCurrentProgram(1);
    pumpMessages();
    ChangeCounter changes(processor);

    // The file system refuses anything beyond a few bytes, as a full disk would.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previousLimit{};
    getrlimit(RLIMIT_FSIZE, &previousLimit);
    rlimit tiny = previousLimit;
    // Lowering just the soft limit lets an unprivileged process raise it again afterwards. With
    // SIGXFSZ ignored, a write past 64 bytes returns an error instead of ending the process.
    tiny.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &tiny);

    const auto saved = processor.saveUserPreset("Keep", "Pads");

    // Limit and signal handler belong to the whole process, so both go back before any check can
    // leave the test early.
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(file.loadFileAsString(), good);
    EXPECT_EQ(processor.getCurrentPresetName(), "Nimbet Bloom");
    EXPECT_EQ(changes.received(), 0);

    const auto listed = processor.getUserPresets();
    ASSERT_EQ(listed.size(), 1u) << "no half-written file is left beside it";
}

TEST_F(UserPresetsTest, ReadOnlyFolderFails)
{
    presets.folder.createDirectory();
    presets.folder.setReadOnly(true);

    // Permission bits do not stop root, so the save would succeed there.
    if (presets.folder.hasWriteAccess() && getuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";

    EXPECT_FALSE(processor.saveUserPreset("Nope", ""));
    EXPECT_EQ(processor.getCurrentPresetName(), "Init");
    presets.folder.setReadOnly(false);
}

// A blank category means the preset folder itself, but a blank name is refused, and before any
// folder is created.
TEST_F(UserPresetsTest, EmptyNameSavesNothing)
{
    ChangeCounter changes(processor);
    EXPECT_FALSE(processor.saveUserPreset("  ", "Pads"));
    EXPECT_FALSE(presets.folder.exists());
    EXPECT_EQ(changes.received(), 0);
}

} // namespace
