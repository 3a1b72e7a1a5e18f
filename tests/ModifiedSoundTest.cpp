// The modified mark: the sound against the program or preset last loaded or saved.

#include "EditorTestSupport.h"

#include "framework/editor/PresetBar.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using editor_testing::deliverMessages;
using editor_testing::IsolatedProcessor;

void setPlain(ambient::BaseProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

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
    IsolatedProcessor p;
    auto& processor = p.processor;

    setPlain(processor, "size", 400.0f);
    processor.setCurrentProgram(3);
    EXPECT_FALSE(processor.differsFromLoadedSound());

    setPlain(processor, "size", 400.0f);
    ASSERT_TRUE(processor.saveUserPreset("Mine", "User"));
    EXPECT_FALSE(processor.differsFromLoadedSound());

    setRange(processor, "size", 0.1f);
    ASSERT_TRUE(processor.loadUserPreset(p.folder.getChildFile("Mine.vxpreset")));
    EXPECT_FALSE(processor.differsFromLoadedSound());

    setPlain(processor, "spray", 10.0f);
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    processor.setCurrentProgram(0);
    processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_FALSE(processor.differsFromLoadedSound());
    deliverMessages();
}

TEST(ModifiedSound, UndoBackToTheLoadedSoundClearsTheMark)
{
    IsolatedProcessor p;
    auto& processor = p.processor;
    processor.setCurrentProgram(2);

    processor.randomize();
    ASSERT_TRUE(processor.differsFromLoadedSound());
    processor.undo();
    EXPECT_FALSE(processor.differsFromLoadedSound());
    processor.redo();
    EXPECT_TRUE(processor.differsFromLoadedSound());
}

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
    deliverMessages();
    EXPECT_FALSE(name.isModified());
    EXPECT_EQ(name.getButtonText(), p.processor.getProgramName(1));
}
