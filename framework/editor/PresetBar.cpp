/*
 * Lets the user browse, load and save presets, asking the processor each time what is current.
 * Browsing builds one list, factory programs first and user presets after, and both the step
 * buttons and the menu pick from it by position and end in loadEntry. Saving is a chain of modal
 * dialogs that do not block: the save dialog's result goes to finishSaveDialog, which either
 * writes at once or hands over to the replace question, and a failed write ends in an alert. The
 * display follows change messages through refresh and, between them, a timer that compares the
 * marks.
 */
#include "framework/editor/PresetBar.h"

#include "framework/editor/AccessibleHelp.h"
#include "framework/processor/EffectName.h"
#include "framework/processor/UserPresets.h"
#include "toolkit/AmbientLookAndFeel.h"
#include "toolkit/Fonts.h"

#include <cmath>
#include <map>

namespace ambient
{
namespace
{
constexpr const char* nameField = "name";
constexpr const char* categoryField = "category";
// Zero is also what JUCE reports for a modal window that goes away without a button press, so that
// case counts as Cancel and saves nothing.
constexpr int saveResult = 1;
constexpr int replaceResult = 1;
constexpr int cancelResult = 0;
// Room for "Include the frozen sound" in the dialog's font, at the width of its text fields.
constexpr int recordedAudioSwitchWidth = 260;
constexpr int recordedAudioSwitchHeight = 26;
// The most of the editor's width or height a dialog may take.
constexpr float dialogRoom = 0.92f;
} // namespace

PresetBar::PresetBar(BaseProcessor& p)
    : processor(p)
{
    addAndMakeVisible(previousButton);
    addAndMakeVisible(nextButton);
    addAndMakeVisible(saveButton);
    addAndMakeVisible(nameButton);

    previousButton.onClick = [this] { step(-1); };
    nextButton.onClick = [this] { step(+1); };
    nameButton.onClick = [this] { showMenu(); };
    saveButton.onClick = [this] { showSaveDialog(); };

    // Icon buttons stay out of the Tab order by default; stepping and saving need the keyboard too.
    for (auto* button : {&previousButton, &nextButton, &saveButton})
        button->setWantsKeyboardFocus(true);

    describeControl(nameButton, "Preset", "Click to browse factory and user presets");
    describeControl(previousButton, "Previous preset", {});
    describeControl(nextButton, "Next preset", {});
    describeControl(saveButton, "Save preset", "Save the current sound as a user preset");

    // An icon says less than a word: the icon buttons name themselves when the pointer rests on them.
    for (auto* button : {&previousButton, &nextButton, &saveButton})
        button->setTooltip(button->getTitle());

    // Registered only once the buttons are set up. The first refresh fills in the name, since no
    // change message need arrive before the bar is shown.
    processor.addChangeListener(this);
    refresh();
    startTimer(modifiedPollMs);
}

// The processor holds a plain pointer to this listener, so it has to be removed here. Open dialogs
// are children of the editor rather than of the bar and would outlive it, hence the explicit
// deletes. A pointer is null once its dialog has closed and been deleted by JUCE, and deleting
// null does nothing.
PresetBar::~PresetBar()
{
    stopTimer();
    processor.removeChangeListener(this);
    delete replaceAlert.getComponent();
    delete failureAlert.getComponent();
    delete saveDialog.getComponent();
}

void PresetBar::changeListenerCallback(juce::ChangeBroadcaster*)
{
    refresh();
}

// Text and marks are set before resized(), because the compact arrangement measures them to size
// the name button.
void PresetBar::refresh()
{
    nameButton.setButtonText(processor.getCurrentPresetName());
    nameButton.setModified(processor.differsFromLoadedSound());
    nameButton.setRepeatable(processor.isRepeatable());
    if (layoutMode)
        resized();
    repaint();
}

// Runs on each timer tick and leaves early while both marks are unchanged, so an idle bar is
// neither laid out nor painted again. It does not re-read the name: a new name has to arrive with
// a change message.
void PresetBar::updateModifiedMark()
{
    const bool modified = processor.differsFromLoadedSound();
    const bool repeatable = processor.isRepeatable();
    if (modified == nameButton.isModified() && repeatable == nameButton.isRepeatable())
        return;

    nameButton.setModified(modified);
    nameButton.setRepeatable(repeatable);
    // The compact arrangement sizes the name button to its text, mark included.
    if (layoutMode)
        resized();
}

void PresetBar::setLayoutMode(bool shouldUseLayout)
{
    layoutMode = shouldUseLayout;
    nameButton.compactStyle = shouldUseLayout;
    // Called directly because JUCE calls resized() only when the size changes, and a switch of
    // mode keeps it.
    resized();
}

// The order is a contract with step and the menu, which refer to entries by position. With 3
// programs and 2 user presets, positions 0 to 2 are programs and 3 to 4 are files. User presets
// get programIndex -1, which is how loadEntry and buildMenu tell them apart.
std::vector<PresetEntry> PresetBar::collectEntries() const
{
    std::vector<PresetEntry> entries;
    auto& host = static_cast<juce::AudioProcessor&>(processor);

    for (int i = 0; i < host.getNumPrograms(); ++i)
        entries.push_back({host.getProgramName(i), i, {}, {}});

    for (const auto& preset : processor.getUserPresets())
        entries.push_back({preset.name, -1, preset.file, preset.category});

    return entries;
}

// Only loads. The bar itself is not refreshed here; it relies on the processor's change message to
// show the new name.
void PresetBar::loadEntry(const PresetEntry& entry)
{
    if (entry.programIndex >= 0)
        processor.setCurrentProgram(entry.programIndex);
    else
        processor.loadUserPreset(entry.file);
}

// Finds the current preset by name, because the bar stores no position. If no entry has that name,
// counting starts from position 0, so Next loads the second entry and Previous the last one.
void PresetBar::step(int delta)
{
    const auto entries = collectEntries();
    // Signed on purpose: with an unsigned count, a negative position + delta would turn into a
    // huge number before the remainder is taken.
    const int count = static_cast<int>(entries.size());
    if (count == 0)
        return;

    const auto current = processor.getCurrentPresetName();
    int position = 0;
    for (int i = 0; i < count; ++i)
        if (entries[(size_t)i].name == current)
        {
            position = i;
            break;
        }

    // Wraps in both directions, also for steps longer than the list.
    const int target = ((position + delta) % count + count) % count;
    // With 5 entries, position 0 and delta -1: -1 % 5 is -1 in C++, adding 5 gives 4, the last
    // entry. Position 4 and delta +1 gives 5 % 5, back to 0.
    loadEntry(entries[(size_t)target]);
}

// An item's ID is its position in entries plus 1, because JUCE reports 0 when a menu is dismissed.
// The IDs stay clear of the fixed ones, which start at 10000, as long as the list has fewer than
// 10000 entries. handleMenuResult must be given the same list to turn an ID back into an entry.
juce::PopupMenu PresetBar::buildMenu(const std::vector<PresetEntry>& entries) const
{
    const auto current = processor.getCurrentPresetName();
    juce::PopupMenu menu;
    juce::PopupMenu factory;
    // Indexing the map creates a category's submenu at its first preset, and the map keeps the
    // categories sorted by name.
    std::map<juce::String, juce::PopupMenu> categories;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        const int id = static_cast<int>(i) + 1;
        auto& target = entry.programIndex >= 0 ? factory : categories[entry.category];
        target.addItem(id, entry.name, true, entry.name == current);
    }

    menu.addSectionHeader("Factory");
    // Submenus are added after they are filled, since addSubMenu takes the menu by value and later
    // items would not show up.
    menu.addSubMenu("Factory", factory);

    // Empty only when there are no user presets, so the heading never stands over nothing.
    if (!categories.empty())
    {
        menu.addSectionHeader(UserPresets::userCategory);
        for (auto& [category, items] : categories)
            menu.addSubMenu(category, items);
    }

    menu.addSeparator();
    menu.addItem(saveAsItem, "Save as...");
    menu.addItem(openFolderItem, "Open preset folder");
    // A setting of the project rather than of the sound, so it is not saved with presets.
    menu.addSeparator();
    menu.addItem(repeatableItem, "Repeatable renders", true, processor.isRepeatable());
    return menu;
}

// The list is moved into the callback, so the chosen ID is looked up in exactly the list the menu
// was built from, even if presets were saved or removed while it was open.
void PresetBar::showMenu()
{
    auto entries = collectEntries();
    auto menu = buildMenu(entries);
    // A menu opens in a window of its own, outside the editor; without this it is drawn in JUCE's
    // default look instead of the editor's.
    menu.setLookAndFeel(&getLookAndFeel());
    // The menu answers later, when the editor may already be closed; the weak reference is then
    // null and the result is dropped.
    juce::WeakReference<PresetBar> self(this);

    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&nameButton),
                       [self, entries = std::move(entries)](int result)
                       {
                           if (auto* bar = self.get())
                               bar->handleMenuResult(result, entries);
                       });
}

// A dismissed menu gives 0, which matches no branch. Result 4 loads entry 3.
void PresetBar::handleMenuResult(int result, const std::vector<PresetEntry>& entries)
{
    if (result == saveAsItem)
    {
        showSaveDialog();
    }
    else if (result == repeatableItem)
    {
        processor.setRepeatable(!processor.isRepeatable());
        // Shows the changed mark at once rather than at the next timer tick.
        refresh();
    }
    else if (result == openFolderItem)
    {
        const auto folder = processor.getUserPresetFolder();
        // The folder may not exist yet. It is checked again after the attempt to create it, so
        // nothing is opened when that fails.
        if (!folder.isDirectory())
            folder.createDirectory();
        if (folder.isDirectory())
            revealFolder(folder);
    }
    else if (result >= 1 && result <= static_cast<int>(entries.size()))
    {
        loadEntry(entries[(size_t)(result - 1)]);
    }
}

void PresetBar::revealFolder(const juce::File& folder)
{
    folder.startAsProcess();
}

PresetSaveDialog::PresetSaveDialog(const juce::String& presetName, const juce::String& recordedAudioOffer,
                                   juce::Component* centreAround)
    : juce::AlertWindow("Save preset", "Name and category", juce::MessageBoxIconType::NoIcon, centreAround)
{
    // The field names are also the keys by which showSaveDialog's callback reads the texts back.
    addTextEditor(nameField, presetName, "Name");
    addTextEditor(categoryField, UserPresets::userCategory, "Category");

    if (recordedAudioOffer.isNotEmpty())
    {
        // AlertWindow does not take ownership of a custom component, so the dialog keeps the
        // switch itself. Its size is set before it is added, because the window makes room
        // according to the component's size at that moment.
        recordedAudioSwitch = std::make_unique<juce::ToggleButton>(recordedAudioOffer);
        recordedAudioSwitch->setSize(recordedAudioSwitchWidth, recordedAudioSwitchHeight);
        addCustomComponent(recordedAudioSwitch.get());
    }

    addButton("Save", saveResult, juce::KeyPress(juce::KeyPress::returnKey));
    addButton("Cancel", cancelResult, juce::KeyPress(juce::KeyPress::escapeKey));
}

std::unique_ptr<PresetSaveDialog> PresetBar::createSaveDialog()
{
    auto dialog = std::make_unique<PresetSaveDialog>(processor.getCurrentPresetName(),
                                                     processor.getRecordedAudioOffer(), this);
    // The new dialog has no parent yet from which it could inherit the editor's look.
    dialog->setLookAndFeel(&getLookAndFeel());
    return dialog;
}

void PresetBar::showSaveDialog()
{
    delete saveDialog.getComponent();

    // Ownership passes from the unique_ptr to JUCE, which deletes the dialog after it closes
    // because presentDialog enters it with deletion on dismissal. The SafePointer member only
    // observes it.
    auto* dialog = createSaveDialog().release();
    saveDialog = dialog;
    juce::WeakReference<PresetBar> self(this);

    presentDialog(*dialog, juce::ModalCallbackFunction::create(
                               [self, dialog](int result)
                               {
                                   if (auto* bar = self.get())
                                       bar->finishSaveDialog(result, dialog->getTextEditorContents(nameField),
                                                             dialog->getTextEditorContents(categoryField),
                                                             dialog->includesRecordedAudio());
                               }));
}

// Takes over both arguments: the dialog must be on the heap and not owned elsewhere, since JUCE
// deletes it once it is dismissed. onClosed may be null.
void PresetBar::presentDialog(juce::AlertWindow& dialog, juce::ModalComponentManager::Callback* onClosed)
{
    auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>();

    if (editor == nullptr)
    {
        dialog.enterModalState(true, onClosed, true);
        return;
    }

    // A child of the editor, so it can never sit outside the plug-in's window, whatever the host
    // does with top-level windows.
    const auto* look = dynamic_cast<const LookAndFeel*>(&getLookAndFeel());
    // Falls back to 1 when the look is not the toolkit's own or is not scaled.
    const float editorScale = look != nullptr && look->isScaled() ? look->getEditorScale() : 1.0f;
    // At least 1, as both are divisors below.
    const float w = static_cast<float>(juce::jmax(1, dialog.getWidth()));
    const float h = static_cast<float>(juce::jmax(1, dialog.getHeight()));
    // The smallest of three scales wins. For a 400 x 200 dialog in a 900 x 600 editor at scale
    // 1.5, the width allows 0.92 * 900 / 400 = 2.07 and the height 2.76, so 1.5 stays. In an
    // editor 400 wide the width allows only 0.92, and the dialog shrinks to that.
    const float fit = juce::jmin(editorScale, dialogRoom * static_cast<float>(editor->getWidth()) / w,
                                 dialogRoom * static_cast<float>(editor->getHeight()) / h);

    dialog.setAlwaysOnTop(false);
    editor->addAndMakeVisible(dialog);
    // The transform scales the position along with the size, so the position is worked out in
    // unscaled units. In the 900 x 600 example, x = (900 / 1.5 - 400) / 2 = 100, drawn at 150; the
    // dialog is drawn 600 wide, which leaves 150 on the right too.
    dialog.setTopLeftPosition(juce::roundToInt((static_cast<float>(editor->getWidth()) / fit - w) / 2.0f),
                              juce::roundToInt((static_cast<float>(editor->getHeight()) / fit - h) / 2.0f));
    dialog.setTransform(juce::AffineTransform::scale(fit));
    dialog.toFront(true);
    // Comes last, because the dialog takes the keyboard focus here and needs its place in the
    // editor's window first.
    dialog.enterModalState(true, onClosed, true);
}

// An empty name counts as replacing nothing, so it goes on to save, where the failure is
// explained. Files are compared rather than names: saving onto the loaded preset's own file needs
// no question.
bool PresetBar::wouldReplaceAnotherPreset(const juce::String& name, const juce::String& category) const
{
    if (name.trim().isEmpty())
        return false;

    const auto file = processor.getUserPresetFile(name, category);
    return file.existsAsFile() && file != processor.getCurrentPresetFile();
}

// True means that nothing has failed so far, not that a file was written: it is also the answer to
// Cancel and when the replace question has only just been put. In that last case the outcome is
// decided in finishReplaceAlert.
bool PresetBar::finishSaveDialog(int result, const juce::String& name, const juce::String& category,
                                 bool withRecordedAudio)
{
    if (result != saveResult)
        return true;

    if (wouldReplaceAnotherPreset(name, category))
    {
        askToReplace(name.trim(), category, withRecordedAudio);
        return true;
    }

    return save(name, category, withRecordedAudio);
}

// The one place that writes, reached directly or after Replace. The processor reports only success
// or failure, so the reason is worked out afterwards.
bool PresetBar::save(const juce::String& name, const juce::String& category, bool withRecordedAudio)
{
    if (processor.saveUserPreset(name, category, withRecordedAudio))
        return true;

    showSaveFailure(describeSaveFailure(name, category));
    return false;
}

std::unique_ptr<juce::AlertWindow> PresetBar::createReplaceAlert(const juce::String& name)
{
    auto alert = std::make_unique<juce::AlertWindow>(
        "Replace \"" + name + "\"?", "A preset of that name exists. Replace it with the current sound?",
        juce::MessageBoxIconType::NoIcon, this);
    alert->setLookAndFeel(&getLookAndFeel());
    // Unlike Save in the save dialog, Replace gets no shortcut key, while Escape is bound to
    // Cancel.
    alert->addButton("Replace", replaceResult);
    alert->addButton("Cancel", cancelResult, juce::KeyPress(juce::KeyPress::escapeKey));
    return alert;
}

// Any result but Replace returns true without calling save, because the second operand of || is
// then not evaluated.
bool PresetBar::finishReplaceAlert(int result, const juce::String& name, const juce::String& category,
                                   bool withRecordedAudio)
{
    return result != replaceResult || save(name, category, withRecordedAudio);
}

void PresetBar::askToReplace(const juce::String& name, const juce::String& category, bool withRecordedAudio)
{
    delete replaceAlert.getComponent();
    auto* alert = createReplaceAlert(name).release();
    replaceAlert = alert;
    juce::WeakReference<PresetBar> self(this);

    // Name, category and switch state are captured by value: the save dialog they came from is
    // gone by the time the answer arrives.
    presentDialog(*alert, juce::ModalCallbackFunction::create(
                              [self, name, category, withRecordedAudio](int result)
                              {
                                  if (auto* bar = self.get())
                                      bar->finishReplaceAlert(result, name, category, withRecordedAudio);
                              }));
}

// Checks the possible causes in turn: no name, then no folder, and what remains is the file
// itself. It is meant to run right after a failed save, since it looks at the folder as it is now.
juce::String PresetBar::describeSaveFailure(const juce::String& name, const juce::String& category) const
{
    if (name.trim().isEmpty())
        return "The preset was not saved because it has no name.";

    // A temporary object, pointed at the processor's folder, used only to find out which folder
    // the category belongs to.
    UserPresets places(effectName);
    places.setFolder(processor.getUserPresetFolder());
    const auto folder = places.folderForCategory(category.trim());

    if (!folder.isDirectory())
        return "The folder " + folder.getFullPathName() + " could not be created.";

    return "The preset file could not be written in " + folder.getFullPathName() + ".";
}

std::unique_ptr<juce::AlertWindow> PresetBar::createFailureAlert(const juce::String& message)
{
    auto alert = std::make_unique<juce::AlertWindow>("Preset not saved", message,
                                                     juce::MessageBoxIconType::WarningIcon, this);
    alert->setLookAndFeel(&getLookAndFeel());
    alert->addButton("OK", 0, juce::KeyPress(juce::KeyPress::returnKey),
                     juce::KeyPress(juce::KeyPress::escapeKey));
    return alert;
}

void PresetBar::showSaveFailure(const juce::String& message)
{
    delete failureAlert.getComponent();
    auto* alert = createFailureAlert(message).release();
    failureAlert = alert;
    // No callback: nothing depends on how the alert is closed.
    presentDialog(*alert, nullptr);
}

void PresetBar::resized()
{
    if (layoutMode)
        layOutCompact();
    else
        layOutClassic();
}

// Places the buttons from the right edge inwards and gives the name what is left. Each width is
// limited to the remaining space, so a narrow bar shrinks parts to zero rather than below, the
// name first and the save button last. At 300 x 30: save at 270, a gap of 10, next at 240 and
// previous at 220, both 20 wide, and the name 213 wide.
void PresetBar::layOutClassic()
{
    const int w = getWidth();
    const int h = getHeight();

    const int saveWidth = juce::jmin(w, h);
    saveButton.setBounds(w - saveWidth, 0, saveWidth, h);
    int rest = w - saveWidth;
    rest -= juce::jmin(rest, h / 3);

    const int nextWidth = juce::jmin(rest, 2 * h / 3);
    nextButton.setBounds(rest - nextWidth, 0, nextWidth, h);
    rest -= nextWidth;

    const int previousWidth = juce::jmin(rest, 2 * h / 3);
    previousButton.setBounds(rest - previousWidth, 0, previousWidth, h);
    rest -= previousWidth;

    nameButton.setBounds(0, 0, rest - juce::jmin(rest, h / 4), h);
}

// Centres previous, name, next and save as one group, with the name button just wide enough for
// its text. Sizes are given for a height of 22 and scaled by k.
void PresetBar::layOutCompact()
{
    const int w = getWidth();
    const int h = getHeight();
    const float k = static_cast<float>(h) / 22.0f;

    const auto textFont = vx::uiFont(12.5f * k, true);
    const auto markWidth = vx::textWidth(textFont, nameButton.marks());
    const int text = static_cast<int>(
        std::nearbyint(vx::textWidth(textFont, nameButton.getButtonText()) + markWidth + 16.0f * k));
    // Three square buttons, a quarter-height gap and the name. At height 22 with text 100 this is
    // 22 + 5 + 44 + 100 = 171, which starts at 64 in a bar 300 wide.
    const int group = juce::jmin(w, h + h / 4 + 2 * h + text);
    const int start = (w - group) / 2;

    const int previousWidth = juce::jmin(group, h);
    previousButton.setBounds(start, 0, previousWidth, h);
    int rest = group - previousWidth;

    const int saveWidth = juce::jmin(rest, h);
    saveButton.setBounds(start + group - saveWidth, 0, saveWidth, h);
    rest -= saveWidth;

    const int gap = juce::jmin(rest, h / 4);
    rest -= gap;

    const int nextWidth = juce::jmin(rest, h);
    nextButton.setBounds(start + group - saveWidth - gap - nextWidth, 0, nextWidth, h);
    rest -= nextWidth;

    // Set last, so the name takes the loss when the group was cut to the bar's width. In the
    // example it gets exactly its 100, from 86 to 186, where next begins.
    nameButton.setBounds(start + previousWidth, 0, rest, h);
}

} // namespace ambient
