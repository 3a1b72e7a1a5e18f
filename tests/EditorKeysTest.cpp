// The editor's keys: undo and redo shortcuts from anywhere in the editor, arrows, Home and End on a
// focused knob, and every other key left for the host.

#include "EditorTestSupport.h"

#include "framework/editor/Knob.h"
#include "layout_editor/LayoutEditor.h"
#include "tests/ProcessorTestSupport.h"
#include "tests/RequiredEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using namespace ambient;
using editor_testing::IsolatedProcessor;
using juce::KeyPress;
using juce::ModifierKeys;
using testing_support::plainOf;
using testing_support::setPlain;

constexpr int ctrl = ModifierKeys::ctrlModifier;
constexpr int shift = ModifierKeys::shiftModifier;

} // namespace

// Tries the two key predicates on their own, with no window or processor. Each row states both
// answers, so a key that counted as undo and redo at once would fail. The rows with one modifier
// too many, Ctrl+Shift+Y and Ctrl+Alt+Z, show that holding Ctrl is not enough: the modifiers have
// to match exactly.
TEST(EditorKeys, ShortcutTable)
{
    const struct
    {
        // The case of the letter decides nothing: 'z' and 'Z' with Ctrl both undo, and only the
        // Shift flag turns Z into redo.
        KeyPress key;
        bool undo, redo;
    } cases[] = {
        {KeyPress('z', ctrl, 0), true, false},
        {KeyPress('Z', ctrl, 0), true, false},
        {KeyPress('z', ctrl | shift, 'Z'), false, true},
        {KeyPress('y', ctrl, 0), false, true},
        {KeyPress('z', 0, 'z'), false, false},
        {KeyPress('y', ctrl | shift, 0), false, false},
        {KeyPress('z', ctrl | ModifierKeys::altModifier, 0), false, false},
        {KeyPress(' ', 0, ' '), false, false},
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ(EditorBase::isUndoKey(c.key), c.undo) << c.key.getTextDescription();
        EXPECT_EQ(EditorBase::isRedoKey(c.key), c.redo) << c.key.getTextDescription();
    }
}

// Real key events through the window, with the focus on a knob inside the editor.
TEST(EditorKeysOnDisplay, UndoAndRedoFromAFocusedKnobAndOtherKeysGoOn)
{
    NIMBET_REQUIRE_OR_SKIP(juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty(),
                           "key events go through a window, which needs a display");
    // Declared before the editor and so destroyed after it, because an editor refers to its
    // processor for its whole life.
    IsolatedProcessor p;
    std::unique_ptr<juce::AudioProcessorEditor> editor(p.processor.createEditor());
    // Creates the native peer that receives the key presses below; until then getPeer() is null.
    editor->addToDesktop(0);
    editor->setVisible(true);
    editor->toFront(true);
    // The window manager hands the new window the focus in its own time.
    for (int i = 0; i < 200 && !(editor->getPeer() != nullptr && editor->getPeer()->isFocused()); ++i)
    {
        // No message loop runs during a test body, so the focus change arrives only if messages
        // are delivered here. 200 rounds of 10 ms limit the wait to roughly two seconds, and the
        // assertions below decide what a window still without focus means.
        editor_testing::deliverMessages();
        juce::Thread::sleep(10);
    }

    // The reference cast throws if the editor has another type, while the pointer cast gives null
    // for a component that is not a Knob, which the next line catches.
    auto* knob = dynamic_cast<Knob*>(dynamic_cast<effect_layout::Editor&>(*editor).componentFor("size"));
    ASSERT_NE(knob, nullptr);
    knob->getSlider().grabKeyboardFocus();
    ASSERT_TRUE(knob->getSlider().hasKeyboardFocus(false));

    // The undo point has to come before the change, so that it holds the 160 the first undo must
    // bring back.
    p.processor.pushUndoState();
    setPlain(p.processor, "size", 400.0f);
    auto* peer = editor->getPeer();
    ASSERT_NE(peer, nullptr);

    EXPECT_TRUE(peer->handleKeyPress(KeyPress('z', ctrl, 0)));
    EXPECT_FLOAT_EQ(plainOf(p.processor, "size"), 160.0f);
    EXPECT_TRUE(peer->handleKeyPress(KeyPress('z', ctrl | shift, 0)));
    EXPECT_NEAR(plainOf(p.processor, "size"), 400.0f, 0.01f);
    // Undo once more, so that Ctrl+Y has a step to redo. Without it the size would already be 400
    // and the value check would prove nothing.
    EXPECT_TRUE(peer->handleKeyPress(KeyPress('z', ctrl, 0)));
    EXPECT_TRUE(peer->handleKeyPress(KeyPress('y', ctrl, 0)));
    EXPECT_NEAR(plainOf(p.processor, "size"), 400.0f, 0.01f);

    // The host's transport and shortcuts keep their keys.
    EXPECT_FALSE(peer->handleKeyPress(KeyPress(' ', 0, ' ')));
    EXPECT_FALSE(peer->handleKeyPress(KeyPress('s', ctrl, 0)));
    EXPECT_NEAR(plainOf(p.processor, "size"), 400.0f, 0.01f);

    editor->removeFromDesktop();
}

// Calls keyPressed on the slider directly, so neither a window nor real focus is needed. On
// spray's 0 to 100 a plain arrow moves by 1 and one with Shift by 0.1; on count both move by 1.
TEST(EditorKeys, ArrowsHomeAndEndStepAFocusedKnob)
{
    IsolatedProcessor p;
    Knob spray(p.processor, "spray", "");
    Knob count(p.processor, "count", "");
    auto& slider = spray.getSlider();

    const struct
    {
        Knob& knob;
        // Values are set and read through the processor under this id, so a passing row shows that
        // the key reached the parameter and not just the slider.
        const char* id;
        float before;
        KeyPress key;
        float after;
    } cases[] = {
        {spray, "spray", 50.0f, KeyPress(KeyPress::upKey), 51.0f},
        {spray, "spray", 50.0f, KeyPress(KeyPress::rightKey), 51.0f},
        {spray, "spray", 50.0f, KeyPress(KeyPress::downKey), 49.0f},
        {spray, "spray", 50.0f, KeyPress(KeyPress::upKey, shift, 0), 50.1f},
        {spray, "spray", 50.0f, KeyPress(KeyPress::leftKey, shift, 0), 49.9f},
        {spray, "spray", 50.0f, KeyPress(KeyPress::homeKey), 0.0f},
        {spray, "spray", 50.0f, KeyPress(KeyPress::endKey), 100.0f},
        {spray, "spray", 100.0f, KeyPress(KeyPress::upKey), 100.0f},
        // An integer parameter moves by at least one value.
        {count, "count", 16.0f, KeyPress(KeyPress::upKey), 17.0f},
        {count, "count", 16.0f, KeyPress(KeyPress::downKey, shift, 0), 15.0f},
        {count, "count", 16.0f, KeyPress(KeyPress::endKey), 64.0f},
    };

    for (const auto& c : cases)
    {
        setPlain(p.processor, c.id, c.before);
        // Up at 100 changes nothing but must still return true: a key the knob knows is used up at
        // the end of the range and not passed on.
        EXPECT_TRUE(c.knob.getSlider().keyPressed(c.key)) << c.id << " " << c.key.getTextDescription();
        EXPECT_NEAR(plainOf(p.processor, c.id), c.after, 0.001f) << c.id << " " << c.key.getTextDescription();
    }

    // With Ctrl, or any other key, the knob passes: the editor's shortcuts and the host get it.
    for (const auto& key :
         {KeyPress('z', ctrl, 0), KeyPress(KeyPress::upKey, ctrl, 0), KeyPress(' ', 0, ' ')})
        EXPECT_FALSE(slider.keyPressed(key)) << key.getTextDescription();
}

TEST(EditorKeys, AKeyStepIsOneHostGesture)
{
    IsolatedProcessor p;
    Knob spray(p.processor, "spray", "");

    // Counts begins and ends separately, so a missing end or a repeated begin shows up as a wrong
    // number.
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged(int, float) override {}
        void parameterGestureChanged(int, bool starting) override { (starting ? begins : ends) += 1; }
        int begins = 0, ends = 0;
    } gestures;

    auto* parameter = p.processor.parameters.getParameter("spray");
    parameter->addListener(&gestures);
    spray.getSlider().keyPressed(KeyPress(KeyPress::upKey));
    // The listener is a local that dies before the processor, so it must be taken off the
    // parameter first.
    parameter->removeListener(&gestures);

    EXPECT_EQ(gestures.begins, 1);
    EXPECT_EQ(gestures.ends, 1);
}
