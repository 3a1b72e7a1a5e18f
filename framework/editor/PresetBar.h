#pragma once

// The header's preset browser: the current preset's name on a button that opens a menu of factory
// programs and user presets, previous and next buttons that step through the same list with
// wrap-around, and a save button with its dialog. It keeps no preset state: the name is re-read
// from the processor on each of its change messages, and a mark after it shows while the sound
// differs from the loaded preset. Its dialogs open inside the editor's window.

#include "framework/editor/NameButton.h"
#include "framework/processor/BaseProcessor.h"
#include "toolkit/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace ambient
{

// One line of the browse list: a factory program (programIndex >= 0) or a user preset file.
struct PresetEntry
{
    juce::String name;
    int programIndex = -1;
    juce::File file;
    juce::String category; // user presets only: the menu groups them by it
};

// The save dialog: name and category fields, Save on Return, Cancel on Escape, and, when the effect
// offers to keep its recorded audio with the preset, a switch for that, off until the user turns it on
// (a preset is settings unless asked otherwise: audio makes it megabytes).
class PresetSaveDialog : public juce::AlertWindow
{
public:
    PresetSaveDialog(const juce::String& presetName, const juce::String& recordedAudioOffer,
                     juce::Component* centreAround);

    // Null when the effect offered nothing.
    juce::ToggleButton* getRecordedAudioSwitch() const { return recordedAudioSwitch.get(); }
    bool includesRecordedAudio() const
    {
        return recordedAudioSwitch != nullptr && recordedAudioSwitch->getToggleState();
    }

private:
    std::unique_ptr<juce::ToggleButton> recordedAudioSwitch;
};

class PresetBar : public juce::Component, public juce::ChangeListener, private juce::Timer
{
public:
    explicit PresetBar(BaseProcessor& processor);
    ~PresetBar() override;

    // Menu item IDs of the fixed entries; preset items count from 1.
    static constexpr int saveAsItem = 10000;
    static constexpr int openFolderItem = 10001;
    static constexpr int repeatableItem = 10002;

    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void resized() override;

    void refresh();
    std::vector<PresetEntry> collectEntries() const;
    void loadEntry(const PresetEntry& entry);
    void step(int delta);

    void showMenu();
    juce::PopupMenu buildMenu(const std::vector<PresetEntry>& entries) const;
    void handleMenuResult(int result, const std::vector<PresetEntry>& entries);

    void showSaveDialog();
    // The dialog as shown, proposing the current preset's name and the category "User".
    std::unique_ptr<PresetSaveDialog> createSaveDialog();
    // What closing the dialog does; false when the preset could not be written. Saving over
    // another preset than the loaded one asks first and writes nothing until it is confirmed.
    bool finishSaveDialog(int result, const juce::String& name, const juce::String& category,
                          bool withRecordedAudio = false);
    bool wouldReplaceAnotherPreset(const juce::String& name, const juce::String& category) const;
    std::unique_ptr<juce::AlertWindow> createReplaceAlert(const juce::String& name);
    bool finishReplaceAlert(int result, const juce::String& name, const juce::String& category,
                            bool withRecordedAudio = false);

    // Puts a dialog over the middle of the editor, at the editor's scale and never larger than its
    // window, and enters it modally; on the desktop when the bar is in no editor.
    void presentDialog(juce::AlertWindow& dialog, juce::ModalComponentManager::Callback* onClosed);

    // Why a save failed, in one sentence that names the folder.
    juce::String describeSaveFailure(const juce::String& name, const juce::String& category) const;
    std::unique_ptr<juce::AlertWindow> createFailureAlert(const juce::String& message);

    void setLayoutMode(bool shouldUseLayout);
    bool isLayoutMode() const { return layoutMode; }

    NameButton& getNameButton() { return nameButton; }
    juce::Button& getPreviousButton() { return previousButton; }
    juce::Button& getNextButton() { return nextButton; }
    juce::Button& getSaveButton() { return saveButton; }

protected:
    // Tells the user a save went wrong; an alert in the editor's look.
    virtual void showSaveFailure(const juce::String& message);
    // Asks whether to replace the preset of that name; Replace saves, Cancel writes nothing.
    virtual void askToReplace(const juce::String& name, const juce::String& category, bool withRecordedAudio);
    // Shows the preset folder in the system's file browser.
    virtual void revealFolder(const juce::File& folder);

private:
    void layOutClassic();
    void layOutCompact();
    bool save(const juce::String& name, const juce::String& category, bool withRecordedAudio);
    void updateModifiedMark();
    void timerCallback() override { updateModifiedMark(); }

    BaseProcessor& processor;
    bool layoutMode = false;
    vx::IconButton previousButton{"prev", vx::iconChevronUp};
    vx::IconButton nextButton{"next", vx::iconChevronDown};
    vx::IconButton saveButton{"save", vx::iconSave};
    NameButton nameButton{"preset"};

    // Modal windows the bar opened; closed with it so they never call back into a dead bar.
    juce::Component::SafePointer<PresetSaveDialog> saveDialog;
    juce::Component::SafePointer<juce::AlertWindow> failureAlert;
    juce::Component::SafePointer<juce::AlertWindow> replaceAlert;

    // Knob turns reach the processor without a change message, so the mark is polled.
    static constexpr int modifiedPollMs = 250;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PresetBar)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetBar)
};

} // namespace ambient
