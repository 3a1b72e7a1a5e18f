// The modified mark: the sound against the program or preset last loaded or saved.

#include "EditorTestSupport.h"

#include "framework/editor/PresetBar.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using editor_testing::deliverMessages;
using editor_testing::IsolatedProcessor;

// Takes the value in the parameter's own units and normalises it, because setValueNotifyingHost
// expects 0 to 1. The ID must exist, since the pointer is used unchecked.
void setPlain(ambient::BaseProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

// Random ranges live in the vary object, not in the parameter tree, so they need a way in of their
// own.
void setRange(ambient::BaseProcessor& processor, const char* id, float range)
{
    processor.getVary().setAmount(processor.getVary().indexOf(id), range);
}
} // namespace

TEST(ModifiedSound, EveryKindOfEditMarksTheSound)
{
    const struct
    {
        const char* what;
        std::function<void(ambient::BaseProcessor&)> edit;
    } cases[] = {
        {"a knob", [](auto& p) { setPlain(p, "size", 400.0f); }},
        {"a switch", [](auto& p) { setPlain(p, "freeze", 1.0f); }},
        {"a random range", [](auto& p) { setRange(p, "spray", 0.25f); }},
        {"the vary rate", [](auto& p) { p.getVary().setRate(4); }},
    };

    // A new processor for each case keeps one edit's mark from hiding that the next edit sets
    // none. The check before the edit proves the mark starts off.
    for (const auto& c : cases)
    {
        IsolatedProcessor p;
        EXPECT_FALSE(p.processor.differsFromLoadedSound()) << c.what;
        c.edit(p.processor);
        EXPECT_TRUE(p.processor.differsFromLoadedSound()) << c.what;
    }
}

TEST(ModifiedSound, RandomAmountAndWindowSizeAreNotTheSound)
{
    IsolatedProcessor p;
    p.processor.setRandomAmount(0.8f);
    p.processor.setEditorScale(2.0f);
    EXPECT_FALSE(p.processor.differsFromLoadedSound());
}

TEST(ModifiedSound, LoadingSavingAndRestoringClearTheMark)
{
    // Each step dirties the sound first, so the cleared mark can only come from the program
    // choice, save, load or restore that follows.
    IsolatedProcessor p;
    auto& processor = p.processor;

    setPlain(processor, "size", 400.0f);
    processor.setCurrentProgram(3);
    EXPECT_FALSE(processor.differsFromLoadedSound());

    setPlain(processor, "size", 400.0f);
    ASSERT_TRUE(processor.saveUserPreset("Mine", "User"));
    EXPECT_FALSE(processor.differsFromLoadedSound());

    // Edits a range this time, so loading a preset has to clear the mark for ranges as well as for
    // knob values.
    setRange(processor, "size", 0.1f);
    ASSERT_TRUE(processor.loadUserPreset(p.folder.getChildFile("Mine.vxpreset")));
    EXPECT_FALSE(processor.differsFromLoadedSound());

    juce::MemoryBlock state;
    // Taken right after the load, while the sound is unmarked; restoring it must therefore drop
    // the mark that the spray edit sets in between.
    processor.getStateInformation(state);
    setPlain(processor, "spray", 10.0f);
    processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_FALSE(processor.differsFromLoadedSound());
    deliverMessages();
}

// A project saved with the sound changed since its program was chosen reopens with the mark; one
// saved unchanged reopens without it and stores exactly what it stored before the mark was kept.
TEST(ModifiedSound, TheMarkComesBackWithTheState)
{
    // The processor that writes the state is gone when this returns, so the reopened one has just
    // the returned bytes to learn the mark from.
    const auto stored = [](bool edited)
    {
        IsolatedProcessor p;
        p.processor.setCurrentProgram(3);
        if (edited)
            setPlain(p.processor, "spray", 10.0f);
        juce::MemoryBlock state;
        p.processor.getStateInformation(state);
        return state;
    };

    for (const bool edited : {false, true})
    {
        SCOPED_TRACE(edited ? "edited" : "as loaded");
        const auto state = stored(edited);
        // Cuts out the XML text: eight bytes of header in front and one closing byte are left off,
        // so a block of 508 bytes gives 499 bytes of text.
        const auto xml = juce::String::fromUTF8(static_cast<const char*>(state.getData()) + 8,
                                                static_cast<int>(state.getSize()) - 9);
        // The word must be absent from the unedited state, not merely stored as false.
        EXPECT_EQ(xml.contains("presetModified"), edited);

        IsolatedProcessor reopened;
        reopened.processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        EXPECT_EQ(reopened.processor.differsFromLoadedSound(), edited);
        EXPECT_EQ(reopened.processor.getCurrentPresetName(), reopened.processor.getProgramName(3));

        // Saved again at once it stays marked; choosing a program clears it.
        juce::MemoryBlock again;
        reopened.processor.getStateInformation(again);
        // Compares the whole block, so reopening and saving must not change a single byte.
        EXPECT_EQ(again, state);
        reopened.processor.setCurrentProgram(3);
        EXPECT_FALSE(reopened.processor.differsFromLoadedSound());
        deliverMessages();
    }
}

TEST(ModifiedSound, UndoBackToTheLoadedSoundClearsTheMark)
{
    IsolatedProcessor p;
    auto& processor = p.processor;
    processor.setCurrentProgram(2);

    processor.randomize();
    // An assertion, because an undo after a randomize that changed nothing would pass without
    // proving anything.
    ASSERT_TRUE(processor.differsFromLoadedSound());
    processor.undo();
    EXPECT_FALSE(processor.differsFromLoadedSound());
    processor.redo();
    EXPECT_TRUE(processor.differsFromLoadedSound());
}

// The mark is a flag beside the name: the button text and the preset name both stay "Init" while
// it is on.
TEST(ModifiedSound, PresetBarMarksTheNameAndKeepsIt)
{
    IsolatedProcessor p;
    ambient::PresetBar bar(p.processor);
    auto& name = bar.getNameButton();
    EXPECT_FALSE(name.isModified());

    setPlain(p.processor, "size", 400.0f);
    bar.refresh();
    EXPECT_TRUE(name.isModified());
    EXPECT_EQ(name.getButtonText(), "Init");
    EXPECT_EQ(p.processor.getCurrentPresetName(), "Init");

    p.processor.setCurrentProgram(1);
    // No refresh() here, unlike above: the bar has to learn of the new program through the
    // delivered messages.
    deliverMessages();
    EXPECT_FALSE(name.isModified());
    EXPECT_EQ(name.getButtonText(), p.processor.getProgramName(1));
}
