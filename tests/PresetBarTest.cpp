/*
 * Drives the preset bar against a processor with its own preset folder, covering stepping, the
 * browse menu, the save and replace dialogs, layout and accessibility. Most tests call the bar's
 * handlers directly with the result a menu or dialog would have returned, and a recording subclass
 * catches the messages and questions. The bar and the processor exchange news through the message
 * queue, so tests usually deliver messages between an action and the check of the name shown.
 * Files on disk are read back to prove what was written.
 */
#include "EditorTestSupport.h"

#include "framework/editor/PresetBar.h"
#include "tests/ProcessorTestSupport.h"
#include "tests/RequiredEnvironment.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace
{
using namespace ambient;
using editor_testing::deliverMessages;
using editor_testing::IsolatedProcessor;
using testing_support::setPlain;

// Records what would have been shown or opened instead of showing it.
class RecordingPresetBar : public PresetBar
{
public:
    using PresetBar::PresetBar;

    // Messages of failed saves, in order, so a test can check both their number and their text.
    juce::StringArray failures;
    juce::Array<juce::File> revealed;
    juce::StringArray replaceQuestions;

protected:
    void showSaveFailure(const juce::String& message) override { failures.add(message); }
    // Gives no answer, so the save stays pending until the test calls finishReplaceAlert itself
    // with the button it wants.
    void askToReplace(const juce::String& name, const juce::String&, bool) override
    {
        replaceQuestions.add(name);
    }
    void revealFolder(const juce::File& folder) override { revealed.add(folder); }
};

// Counts change messages from a broadcaster. They are sent asynchronously, so the count is
// meaningful only after messages have been delivered.
struct ChangeCounter : juce::ChangeListener
{
    explicit ChangeCounter(juce::ChangeBroadcaster& b)
        : source(b)
    {
        source.addChangeListener(this);
    }
    ~ChangeCounter() override { source.removeChangeListener(this); }
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }

    // Kept as a reference for the destructor, so the broadcaster must outlive the counter.
    juce::ChangeBroadcaster& source;
    int count = 0;
};

// Two user presets: "Wash" in the folder itself and "Glass" in a Pads sub-folder.
struct PresetFixture : IsolatedProcessor
{
    PresetFixture()
    {
        processor.saveUserPreset("Wash", "User");
        processor.saveUserPreset("Glass", "Pads");
        // Saving makes the new preset the current one, so the fixture returns to the first
        // program. Delivering messages afterwards keeps this setup from showing up in a test's own
        // results.
        processor.setCurrentProgram(0);
        deliverMessages();
    }

    int programs() { return processor.getNumPrograms(); }
};

TEST(PresetBar, EntriesListProgramsThenUserPresets)
{
    PresetFixture f;
    RecordingPresetBar bar(f.processor);
    const auto entries = bar.collectEntries();

    // The two extra entries are the fixture's user presets.
    ASSERT_EQ(static_cast<int>(entries.size()), f.programs() + 2);
    for (int i = 0; i < f.programs(); ++i)
    {
        EXPECT_EQ(entries[(size_t)i].programIndex, i);
        EXPECT_EQ(entries[(size_t)i].name, f.processor.getProgramName(i));
    }
    // User presets have no program number and carry -1; they are reached through their file
    // instead.
    EXPECT_EQ(entries[(size_t)f.programs()].programIndex, -1);
    EXPECT_TRUE(entries.back().file.existsAsFile());
}

TEST(PresetBar, StepWrapsAcrossFactoryAndUserPresets)
{
    PresetFixture f;
    RecordingPresetBar bar(f.processor);
    const auto entries = bar.collectEntries();
    // Taken from the list instead of written out, so the test does not depend on how user presets
    // are sorted.
    const auto lastUser = entries.back().name;

    // From the first factory program back to the last user preset...
    bar.step(-1);
    deliverMessages();
    EXPECT_EQ(f.processor.getCurrentPresetName(), lastUser);
    EXPECT_EQ(bar.getNameButton().getButtonText(), lastUser);

    // ...and forward again onto the first factory program.
    bar.step(+1);
    deliverMessages();
    EXPECT_EQ(f.processor.getCurrentPresetName(), f.processor.getProgramName(0));
    EXPECT_EQ(f.processor.getCurrentProgram(), 0);

    // An ordinary step inside the factory programs, after both wraps, shows that the position is
    // followed correctly again.
    bar.step(+1);
    deliverMessages();
    EXPECT_EQ(f.processor.getCurrentPresetName(), f.processor.getProgramName(1));
}

// With no match in the list, stepping behaves as if the first entry were current, so back wraps to
// the last entry and forward reaches the second.
TEST(PresetBar, UnknownNameStepsFromTheFirstEntry)
{
    PresetFixture f;
    RecordingPresetBar bar(f.processor);
    // Collected before the extra preset exists. Its file is deleted before each step, so this list
    // still describes what the bar finds.
    const auto entries = bar.collectEntries();

    // A preset whose file has gone since it was loaded matches nothing in the list.
    f.processor.saveUserPreset("Gone", "User");
    deliverMessages();
    f.folder.getChildFile("Gone.vxpreset").deleteFile();

    bar.step(-1);
    deliverMessages();
    EXPECT_EQ(f.processor.getCurrentPresetName(), entries.back().name);

    // The step back loaded a listed preset, so the unknown name has to be set up again before
    // trying the other direction.
    f.processor.saveUserPreset("Gone", "User");
    deliverMessages();
    f.folder.getChildFile("Gone.vxpreset").deleteFile();
    bar.step(+1);
    deliverMessages();
    EXPECT_EQ(f.processor.getCurrentPresetName(), entries[1].name);
}

TEST(PresetBar, StepLoadsUserPresetAsOneUndoStep)
{
    PresetFixture f;
    RecordingPresetBar bar(f.processor);
    // A normalised value set by hand, which the preset load must overwrite and one undo must bring
    // back.
    f.processor.parameters.getParameter("spray")->setValueNotifyingHost(0.9f);

    bar.step(-1); // last user preset
    deliverMessages();
    EXPECT_TRUE(f.processor.canUndo());
    f.processor.undo();
    deliverMessages();
    EXPECT_NEAR(f.processor.parameters.getParameter("spray")->getValue(), 0.9f, 1e-4f);
}

// A flat copy of what the tests need from a menu item.
struct PresetMenuLine
{
    juce::String text;
    int id;
    bool ticked;
    bool header;
    // Belongs to the menu that was read and is valid only while that menu exists. It is null for
    // items that open nothing.
    juce::PopupMenu* subMenu;
};

// Takes the menu by non-const reference, which keeps temporaries out and so protects the submenu
// pointers in the result.
std::vector<PresetMenuLine> linesOf(juce::PopupMenu& menu)
{
    std::vector<PresetMenuLine> lines;
    // The iterator starts before the first item, so next must succeed before getItem is called. It
    // does not descend into submenus.
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        auto& item = it.getItem();
        lines.push_back({item.text, item.itemID, item.isTicked, item.isSectionHeader, item.subMenu.get()});
    }
    return lines;
}

TEST(PresetBar, MenuGroupsFactoryAndUserCategories)
{
    PresetFixture f;
    f.processor.saveUserPreset("Air", "Pads");
    // Two presets now share the name of the first program, one factory and one user, which is the
    // case the tick check below needs.
    f.processor.saveUserPreset(f.processor.getProgramName(0), "User"); // same name as a program
    // Saving made the user copy current, so the program is chosen again before the menu is built.
    f.processor.setCurrentProgram(0);
    deliverMessages();

    RecordingPresetBar bar(f.processor);
    const auto entries = bar.collectEntries();
    auto menu = bar.buildMenu(entries);
    const auto lines = linesOf(menu);

    std::vector<juce::String> top;
    // Separators have no text and are left out of this comparison.
    for (const auto& line : lines)
        if (line.text.isNotEmpty())
            top.push_back(line.text);
    // "Factory" and "User" each occur twice, once as a section header and once as a submenu. The
    // category User sorts after Pads.
    const std::vector<juce::String> expected{
        "Factory",           "Factory", "User", "Pads", "User", "Save as...", "Open preset folder",
        "Repeatable renders"};
    EXPECT_EQ(top, expected);

    EXPECT_TRUE(lines[0].header);
    // Fatal, as the next line dereferences the pointer.
    ASSERT_NE(lines[1].subMenu, nullptr);
    const auto factory = linesOf(*lines[1].subMenu);
    ASSERT_EQ(static_cast<int>(factory.size()), f.programs());
    // Item ids are the entry index plus one, because a popup menu returns 0 when it is dismissed.
    EXPECT_EQ(factory[0].id, 1);
    EXPECT_TRUE(factory[0].ticked);
    EXPECT_FALSE(factory[1].ticked);

    const auto pads = linesOf(*lines[3].subMenu);
    ASSERT_EQ(pads.size(), 2u);
    // Air was saved after Glass but is listed before it, so the order is by name and not by age.
    EXPECT_EQ(pads[0].text, "Air");
    // Turning the id back into an index must lead to the same preset, which is how a menu choice
    // is later resolved.
    EXPECT_EQ(entries[(size_t)(pads[0].id - 1)].name, "Air");

    // Every item named like the current preset is ticked, the user copy included.
    const auto user = linesOf(*lines[4].subMenu);
    int tickedUser = 0;
    for (const auto& line : user)
        tickedUser += line.ticked ? 1 : 0;
    EXPECT_EQ(tickedUser, 1);

    // The project's setting comes last, apart from the preset commands.
    ASSERT_GE(lines.size(), 4u);
    // Counted from the end, so the number of categories above does not matter.
    EXPECT_EQ(lines[lines.size() - 4].id, PresetBar::saveAsItem);
    EXPECT_EQ(lines[lines.size() - 3].id, PresetBar::openFolderItem);
    // Id 0 is the separator between the preset commands and the project setting.
    EXPECT_EQ(lines[lines.size() - 2].id, 0);
    EXPECT_EQ(lines.back().id, PresetBar::repeatableItem);
    EXPECT_FALSE(lines.back().ticked);
}

TEST(PresetBar, RepeatableRendersToggleFromTheMenuAndAreMarkedBesideTheName)
{
    IsolatedProcessor p;
    RecordingPresetBar bar(p.processor);
    const auto entries = bar.collectEntries();
    // Remembered so the test can show that the toggle leaves the preset name alone.
    const auto name = p.processor.getCurrentPresetName();

    bar.handleMenuResult(PresetBar::repeatableItem, entries);
    EXPECT_TRUE(p.processor.isRepeatable());
    // The tick is set while the menu is built, so a new menu is needed to see the change.
    auto menu = bar.buildMenu(entries);
    EXPECT_TRUE(linesOf(menu).back().ticked);
    EXPECT_TRUE(bar.getNameButton().isRepeatable());
    EXPECT_TRUE(bar.getNameButton().marks().contains("R"));
    // A setting of the project, not of the sound: the preset stays as loaded.
    EXPECT_EQ(p.processor.getCurrentPresetName(), name);
    EXPECT_FALSE(bar.getNameButton().isModified());

    // The same item switches the setting off again, and the mark beside the name goes with it.
    bar.handleMenuResult(PresetBar::repeatableItem, entries);
    EXPECT_FALSE(p.processor.isRepeatable());
    EXPECT_FALSE(bar.getNameButton().isRepeatable());
    EXPECT_TRUE(bar.getNameButton().marks().isEmpty());
}

// Without user presets, the header and the category submenu both have to be absent, as either
// would show the text "User".
TEST(PresetBar, MenuWithoutUserPresetsHasNoUserSection)
{
    IsolatedProcessor p;
    RecordingPresetBar bar(p.processor);
    auto menu = bar.buildMenu(bar.collectEntries());
    for (const auto& line : linesOf(menu))
        EXPECT_NE(line.text, "User");
}

TEST(PresetBar, MenuResultsLoadOrOpen)
{
    PresetFixture f;
    RecordingPresetBar bar(f.processor);
    const auto entries = bar.collectEntries();

    // The highest valid id equals the number of entries and selects the last of them, a user
    // preset.
    bar.handleMenuResult(static_cast<int>(entries.size()), entries);
    deliverMessages();
    EXPECT_EQ(f.processor.getCurrentPresetName(), entries.back().name);

    // Neither 0, a dismissed menu, nor the first id past the list may load anything, so the name
    // stays as it was.
    bar.handleMenuResult(0, entries);
    bar.handleMenuResult(static_cast<int>(entries.size()) + 1, entries);
    deliverMessages();
    EXPECT_EQ(f.processor.getCurrentPresetName(), entries.back().name);

    // The folder is removed first to show that opening it creates it again before it is revealed.
    f.folder.deleteRecursively();
    bar.handleMenuResult(PresetBar::openFolderItem, entries);
    EXPECT_TRUE(f.folder.isDirectory());
    ASSERT_EQ(bar.revealed.size(), 1);
    EXPECT_EQ(bar.revealed[0], f.folder);
}

TEST(PresetBar, OpenFolderDoesNothingWhenItCannotBeMade)
{
    IsolatedProcessor p;
    // The folder has to go first, since a file cannot be created under a name that a directory
    // holds.
    p.folder.deleteRecursively();
    p.folder.create(); // a file where the folder should be
    RecordingPresetBar bar(p.processor);

    bar.handleMenuResult(PresetBar::openFolderItem, bar.collectEntries());
    EXPECT_TRUE(bar.revealed.isEmpty());
    p.folder.deleteFile();
}

// Collects the text buttons among the window's children, in child order, which lets tests address
// them by position. Text editors and other children are skipped.
std::vector<juce::Button*> buttonsOf(juce::AlertWindow& window)
{
    std::vector<juce::Button*> buttons;
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
            buttons.push_back(button);
    return buttons;
}

TEST(PresetBarOnDisplay, SaveDialogProposesNameAndCategory)
{
    PresetFixture f;
    RecordingPresetBar bar(f.processor);
    auto dialog = bar.createSaveDialog();

    EXPECT_EQ(dialog->getName(), "Save preset");
    // The current preset's name is proposed, so confirming at once saves under the same name.
    EXPECT_EQ(dialog->getTextEditorContents("name"), f.processor.getCurrentPresetName());
    EXPECT_EQ(dialog->getTextEditorContents("category"), "User");
    ASSERT_EQ(dialog->getNumButtons(), 2);
    const auto buttons = buttonsOf(*dialog);
    // Fatal, because both positions are used below. It also confirms that the search found the
    // same number of buttons as the window reports.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->getButtonText(), "Save");
    EXPECT_EQ(buttons[1]->getButtonText(), "Cancel");
    // Return confirms and Escape cancels, so the dialog can be used without a mouse.
    EXPECT_TRUE(buttons[0]->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_TRUE(buttons[1]->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::escapeKey)));
}

TEST(PresetBar, CancelWritesNothingAndSaveWritesThePreset)
{
    PresetFixture f;
    RecordingPresetBar bar(f.processor);

    // Result 0 is Cancel. It returns true although nothing was written, so true means the dialog
    // is finished and not that a file exists.
    EXPECT_TRUE(bar.finishSaveDialog(0, "Drift", "Pads"));
    EXPECT_FALSE(f.folder.getChildFile("Pads").getChildFile("Drift.vxpreset").exists());

    // Result 1 is Save. It creates the Pads path as needed, and the button shows the new name once
    // the message has arrived.
    EXPECT_TRUE(bar.finishSaveDialog(1, "Drift", "Pads"));
    deliverMessages();
    EXPECT_TRUE(f.folder.getChildFile("Pads").getChildFile("Drift.vxpreset").existsAsFile());
    EXPECT_EQ(bar.getNameButton().getButtonText(), "Drift");
    EXPECT_TRUE(bar.failures.isEmpty());
}

TEST(PresetBar, FailedSaveTellsWhereAndKeepsTheName)
{
    PresetFixture f;
    // A file standing where the category folder should be.
    f.folder.getChildFile("Blocked").create();
    // The file named Blocked prevents a directory of that name, which makes the save fail without
    // changing any permissions.
    RecordingPresetBar bar(f.processor);
    const auto nameBefore = f.processor.getCurrentPresetName();
    // Attached after the fixture has delivered its own messages, so only changes caused by the
    // save are counted.
    ChangeCounter changes(f.processor);

    // False tells the caller that the save failed.
    EXPECT_FALSE(bar.finishSaveDialog(1, "Drift", "Blocked"));
    deliverMessages();

    ASSERT_EQ(bar.failures.size(), 1);
    // The message has to name the full path, so the user can find what is in the way.
    EXPECT_TRUE(bar.failures[0].contains(f.folder.getChildFile("Blocked").getFullPathName()));
    EXPECT_TRUE(bar.failures[0].contains("could not be created"));
    EXPECT_EQ(f.processor.getCurrentPresetName(), nameBefore);
    EXPECT_EQ(bar.getNameButton().getButtonText(), nameBefore);
    // Messages have been delivered by now, so 0 means that none was sent, not that one is still
    // waiting.
    EXPECT_EQ(changes.count, 0);

    // A name of spaces alone counts as empty and fails with a message of its own, before the
    // category matters.
    EXPECT_FALSE(bar.finishSaveDialog(1, "   ", "User"));
    EXPECT_TRUE(bar.failures[1].contains("no name"));
}

TEST(PresetBarOnDisplay, FailureAlertUsesTheEditorLook)
{
    IsolatedProcessor p;
    editor_testing::ShellEditor editor(p.processor);
    auto alert = editor.getPresetBar().createFailureAlert("The folder /x could not be created.");

    // The addresses are compared, because the alert must share the editor's own object and not
    // merely one of the same type.
    EXPECT_EQ(&alert->getLookAndFeel(), &editor.getLookAndFeel());
    EXPECT_EQ(alert->getName(), "Preset not saved");
    ASSERT_EQ(alert->getNumButtons(), 1);
    alert->setLookAndFeel(nullptr);
}

// The menu opens in a desktop window of its own, which does not inherit the editor's look.
TEST(PresetBarOnDisplay, BrowseMenuUsesTheEditorLook)
{
    // Without a display the window cannot open, so the need is checked before anything is built.
    NIMBET_REQUIRE_OR_SKIP(juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty(),
                           "the menu is a window of its own and needs a display");

    IsolatedProcessor p;
    editor_testing::ShellEditor editor(p.processor);
    editor.getPresetBar().showMenu();

    // JUCE's menu window is a private class; its name tells it from other desktop windows.
    juce::Component* menu = nullptr;
    auto& desktop = juce::Desktop::getInstance();
    // The window may take a while to appear, so the search repeats up to 50 times with 10 ms
    // between tries, about half a second in all. Messages are delivered on each pass because
    // opening the window depends on them.
    for (int attempt = 0; attempt < 50 && menu == nullptr; ++attempt)
    {
        deliverMessages();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent(i);
                juce::String(typeid(*window).name()).contains("MenuWindow"))
                menu = window;
        if (menu == nullptr)
            juce::Thread::sleep(10);
    }

    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(&menu->getLookAndFeel(), &editor.getLookAndFeel());
    // Closes the menu while the editor, whose look it uses, still exists.
    juce::PopupMenu::dismissAllActiveMenus();
    deliverMessages();
}

TEST(PresetBar, ArrangementsTable)
{
    IsolatedProcessor p;
    PresetBar bar(p.processor);

    // Classic, 300 x 22: save 22 at the right, gap 7, next and previous 14 each, gap 5 after the name.
    bar.setBounds(0, 0, 300, 22);
    // From the right, 300 - 22 = 278 for save, 278 - 7 - 14 = 257 for next and 257 - 14 = 243 for
    // previous. The name takes the remaining 243 - 5 = 238.
    EXPECT_EQ(bar.getSaveButton().getBounds(), juce::Rectangle<int>(278, 0, 22, 22));
    EXPECT_EQ(bar.getNextButton().getBounds(), juce::Rectangle<int>(257, 0, 14, 22));
    EXPECT_EQ(bar.getPreviousButton().getBounds(), juce::Rectangle<int>(243, 0, 14, 22));
    EXPECT_EQ(bar.getNameButton().getBounds(), juce::Rectangle<int>(0, 0, 238, 22));

    // Compact: previous, name, next, gap, save, centred as one group.
    bar.setLayoutMode(true);
    const auto previous = bar.getPreviousButton().getBounds();
    const auto name = bar.getNameButton().getBounds();
    const auto next = bar.getNextButton().getBounds();
    const auto save = bar.getSaveButton().getBounds();
    EXPECT_EQ(previous.getWidth(), 22);
    EXPECT_EQ(name.getX(), previous.getRight());
    EXPECT_EQ(next.getX(), name.getRight());
    EXPECT_EQ(save.getX(), next.getRight() + 5);
    // Equal margins on both sides mean the group is centred. One pixel is allowed because an odd
    // remainder cannot be halved in whole pixels.
    EXPECT_NEAR(previous.getX(), 300 - save.getRight(), 1);
}

TEST(PresetBarOnDisplay, NameButtonIsAnnouncedWithThePresetName)
{
    IsolatedProcessor p;
    PresetBar bar(p.processor);
    bar.setBounds(0, 0, 300, 22);
    bar.addToDesktop(0); // accessibility handlers exist only for components in a window
    auto* handler = bar.getNameButton().getAccessibilityHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::button);
    EXPECT_EQ(handler->getTitle(), "Preset");
    // The title stays "Preset" and the changing name is offered as the value, so assistive
    // software can tell the control from its content.
    ASSERT_NE(handler->getValueInterface(), nullptr);
    EXPECT_EQ(handler->getValueInterface()->getCurrentValueAsString(), p.processor.getCurrentPresetName());
    EXPECT_EQ(handler->getHelp(), "Click to browse factory and user presets");
    const std::vector<juce::Button*> buttons{&bar.getNameButton(), &bar.getPreviousButton(),
                                             &bar.getNextButton(), &bar.getSaveButton()};
    // All four controls must be reachable from the keyboard, not just the name.
    for (auto* button : buttons)
        EXPECT_TRUE(button->getWantsKeyboardFocus()) << button->getName();
}

// Reads a preset file as text, with the path relative to the folder, such as
// "Pads/Glass.vxpreset".
juce::String presetText(const juce::File& folder, const char* path)
{
    return folder.getChildFile(path).loadFileAsString();
}

TEST(PresetSave, UnderTheLoadedPresetsNameItReplacesItWithoutAsking)
{
    PresetFixture f;
    RecordingPresetBar bar(f.processor);
    ASSERT_TRUE(f.processor.loadUserPreset(f.folder.getChildFile("Wash.vxpreset")));
    // Makes the sound differ from the stored one, so the file shows whether it was really written
    // again.
    setPlain(f.processor, "size", 700.0f);

    EXPECT_TRUE(bar.finishSaveDialog(1, "Wash", "User"));
    EXPECT_TRUE(bar.replaceQuestions.isEmpty());
    // Looks for the start of the attribute only, because the number may be written with decimals
    // after 700.
    EXPECT_TRUE(presetText(f.folder, "Wash.vxpreset").contains("value=\"700"));
}

TEST(PresetSave, OverAnotherPresetItAsksAndCancelWritesNothing)
{
    PresetFixture f;
    RecordingPresetBar bar(f.processor);
    ASSERT_TRUE(f.processor.loadUserPreset(f.folder.getChildFile("Wash.vxpreset")));
    setPlain(f.processor, "size", 700.0f);
    // The whole file is kept, so any write at all would show in the comparisons below.
    const auto before = presetText(f.folder, "Pads/Glass.vxpreset");

    // The spaces around the name are trimmed before the lookup, so the existing Glass is found and
    // the question shows the trimmed name. The call returns true because asking is not a failure.
    EXPECT_TRUE(bar.finishSaveDialog(1, " Glass ", "Pads"));
    EXPECT_EQ(bar.replaceQuestions, juce::StringArray{"Glass"});
    EXPECT_EQ(presetText(f.folder, "Pads/Glass.vxpreset"), before);

    // Cancel leaves the file as it was, and the loaded preset remains the current one.
    EXPECT_TRUE(bar.finishReplaceAlert(0, "Glass", "Pads"));
    EXPECT_EQ(presetText(f.folder, "Pads/Glass.vxpreset"), before);
    EXPECT_EQ(f.processor.getCurrentPresetName(), "Wash");

    // Confirming writes the file and makes Glass the current preset.
    EXPECT_TRUE(bar.finishReplaceAlert(1, "Glass", "Pads"));
    EXPECT_TRUE(presetText(f.folder, "Pads/Glass.vxpreset").contains("value=\"700"));
    EXPECT_EQ(f.processor.getCurrentPresetName(), "Glass");
}

// A frozen sound is offered to a preset only while Freeze is on, off until the user ticks it, and the
// tick reaches the file.
TEST(PresetSaveOnDisplay, OffersTheFrozenSoundOnlyWhileFrozenAndKeepsItOnlyWhenTicked)
{
    PresetFixture f;
    RecordingPresetBar bar(f.processor);
    // Freeze is off here, so the dialog has no switch and the pointer is null.
    EXPECT_EQ(bar.createSaveDialog()->getRecordedAudioSwitch(), nullptr);

    // Sets up the processor for blocks of 512 samples, which has to happen before processBlock is
    // called.
    f.processor.prepareToPlay(48000.0, 512);
    juce::AudioBuffer<float> block(2, 512);
    juce::MidiBuffer midi;
    // A fixed seed gives the same noise on every run.
    juce::Random noise(7);
    // Refills the buffer before every block, because processBlock writes its output into the same
    // buffer. The noise lies between -0.5 and 0.5.
    const auto play = [&](int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample(c, i, noise.nextFloat() - 0.5f);
            f.processor.processBlock(block, midi);
        }
    };
    // 100 blocks of 512 samples at 48 kHz are a little over one second of input to freeze.
    play(100);
    setPlain(f.processor, "freeze", 1.0f);
    // Two more blocks let the audio processing act on the switch before the dialog asks about it.
    play(2);

    const auto dialog = bar.createSaveDialog();
    auto* offer = dialog->getRecordedAudioSwitch();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getButtonText(), "Include the frozen sound");
    EXPECT_FALSE(dialog->includesRecordedAudio());
    // Set without a notification, so the dialog has to read the switch itself when asked.
    offer->setToggleState(true, juce::dontSendNotification);
    EXPECT_TRUE(dialog->includesRecordedAudio());

    // The choice is left out here and defaults to off, so this file holds settings alone even
    // though the sound is frozen.
    EXPECT_TRUE(bar.finishSaveDialog(1, "Settings", "User"));
    EXPECT_TRUE(bar.finishSaveDialog(1, "Sound", "User", true));
    EXPECT_FALSE(presetText(f.folder, "Settings.vxpreset").contains("<FROZEN"));
    EXPECT_TRUE(presetText(f.folder, "Sound.vxpreset").contains("<FROZEN"));

    // Replacing another preset after the question keeps the choice too.
    EXPECT_TRUE(bar.finishReplaceAlert(1, "Glass", "Pads", true));
    EXPECT_TRUE(presetText(f.folder, "Pads/Glass.vxpreset").contains("<FROZEN"));
    f.processor.releaseResources();
}

TEST(PresetSave, ANewNameOrAnotherCategorySavesWithoutAsking)
{
    PresetFixture f;
    RecordingPresetBar bar(f.processor);
    ASSERT_TRUE(f.processor.loadUserPreset(f.folder.getChildFile("Wash.vxpreset")));

    EXPECT_TRUE(bar.finishSaveDialog(1, "Drift", "User"));
    // The loaded preset is also called Wash, but Pads holds no file of that name. What counts is
    // the target file, so there is nothing to replace and nothing to ask.
    EXPECT_TRUE(bar.finishSaveDialog(1, "Wash", "Pads"));
    EXPECT_TRUE(bar.replaceQuestions.isEmpty());
    EXPECT_TRUE(f.folder.getChildFile("Drift.vxpreset").existsAsFile());
    EXPECT_TRUE(f.folder.getChildFile("Pads/Wash.vxpreset").existsAsFile());
}

TEST(PresetSaveOnDisplay, ReplaceQuestionIsAnAlertInTheEditorsLook)
{
    IsolatedProcessor p;
    editor_testing::ShellEditor editor(p.processor);
    auto alert = editor.getPresetBar().createReplaceAlert("My Pollen");

    // The name appears in the title in quotation marks, which keeps a name with spaces readable as
    // one.
    EXPECT_EQ(alert->getName(), "Replace \"My Pollen\"?");
    EXPECT_EQ(&alert->getLookAndFeel(), &editor.getLookAndFeel());
    const auto buttons = buttonsOf(*alert);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->getButtonText(), "Replace");
    EXPECT_EQ(buttons[1]->getButtonText(), "Cancel");
    // Escape is tied to Cancel, so leaving in a hurry never replaces a preset.
    EXPECT_TRUE(buttons[1]->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::escapeKey)));
    alert->setLookAndFeel(nullptr);
}

// The dialog is a child of the editor, fitted inside it at every scale.
TEST(PresetSaveOnDisplay, DialogStaysInsideTheEditorAtEveryScale)
{
    IsolatedProcessor p;
    std::unique_ptr<juce::AudioProcessorEditor> editor(p.processor.createEditor());
    // Sizes are taken before any resizing, so each scale is applied to the original size and not
    // to the previous one.
    const auto designWidth = editor->getWidth();
    const auto designHeight = editor->getHeight();
    // The cast is to a reference, so an editor of another type would throw here instead of giving
    // a null pointer.
    auto& bar = dynamic_cast<EditorBase&>(*editor).getPresetBar();

    for (const float scale : {0.6f, 1.0f, 2.5f})
    {
        editor->setSize(juce::roundToInt(scale * static_cast<float>(designWidth)),
                        juce::roundToInt(scale * static_cast<float>(designHeight)));
        bar.showSaveDialog();

        juce::AlertWindow* dialog = nullptr;
        // The dialog is looked up among the editor's children, which also proves that it is not a
        // desktop window of its own.
        for (auto* child : editor->getChildren())
            if (auto* window = dynamic_cast<juce::AlertWindow*>(child))
                dialog = window;

        ASSERT_NE(dialog, nullptr) << scale;
        // Converts the dialog's bounds to the editor's coordinates, including any scaling
        // transform, since its own size says nothing about the space it covers.
        const auto shown = editor->getLocalArea(dialog, dialog->getLocalBounds());
        EXPECT_TRUE(editor->getLocalBounds().contains(shown)) << scale << ": " << shown.toString();
        // Two pixels are allowed for rounding at fractional scales.
        EXPECT_NEAR(shown.getCentreX(), editor->getWidth() / 2, 2) << scale;
        EXPECT_TRUE(dialog->isCurrentlyModal());

        // Closes the dialog as cancelled. The messages that follow complete the closing, so the
        // next scale does not find this dialog again.
        dialog->exitModalState(0);
        editor_testing::deliverMessages();
    }
}

} // namespace
