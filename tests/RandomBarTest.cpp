/*
 * Builds a bar on an isolated processor and checks that both stay in step: clicks, typed text and
 * list choices must reach the processor, and processor changes must show on the controls. Button
 * clicks and change messages are queued, so the tests deliver messages before looking at the
 * result. State that changes without a message is picked up by calling the bar's refresh or timer
 * callback directly. The bar has two arrangements, a plain one with a slider and a layout one with
 * a label and a Vary rate list, and useLayout switches to the second.
 */
#include "EditorTestSupport.h"

#include "framework/editor/RandomBar.h"

#include <gtest/gtest.h>

namespace
{
using namespace ambient;
using editor_testing::deliverMessages;
using editor_testing::IsolatedProcessor;

TEST(RandomBar, UndoAndRedoFollowTheHistory)
{
    IsolatedProcessor p;
    RandomBar bar(p.processor);
    EXPECT_FALSE(bar.getUndoButton().isEnabled());
    EXPECT_FALSE(bar.getRedoButton().isEnabled());

    // The full amount makes it practically certain that the click produces a state different from
    // the first one, without which there would be nothing to undo.
    p.processor.setRandomAmount(1.0f);
    // triggerClick only posts the click; the button acts on it when the messages are delivered.
    bar.getRandomButton().triggerClick();
    deliverMessages();
    EXPECT_TRUE(bar.getUndoButton().isEnabled());
    EXPECT_FALSE(bar.getRedoButton().isEnabled());

    bar.getUndoButton().triggerClick();
    deliverMessages();
    EXPECT_TRUE(bar.getRedoButton().isEnabled());

    bar.getRedoButton().triggerClick();
    deliverMessages();
    EXPECT_FALSE(bar.getRedoButton().isEnabled());
    EXPECT_TRUE(bar.getUndoButton().isEnabled());
}

// Undo must be offered as soon as the live values differ from the recorded state, even before that
// difference is in the history.
TEST(RandomBar, UndoLightsUpForAnEditNotYetRecorded)
{
    IsolatedProcessor p;
    RandomBar bar(p.processor);
    p.processor.setRandomAmount(1.0f);
    p.processor.randomize();
    p.processor.undo();
    deliverMessages();
    // Index 0 is the oldest recorded state. Undo has to be dark here, or the check after the edit
    // would prove nothing.
    ASSERT_EQ(p.processor.getUndoIndex(), 0);
    EXPECT_FALSE(bar.getUndoButton().isEnabled());

    // A knob turn sends no change message: the periodic refresh catches it.
    p.processor.parameters.getParameter("spray")->setValueNotifyingHost(0.95f);
    // Called directly, so the test neither waits for the timer nor depends on its interval.
    bar.timerCallback();
    EXPECT_TRUE(bar.getUndoButton().isEnabled());
}

TEST(RandomBar, AmountSliderAndProcessorAgree)
{
    IsolatedProcessor p;
    // Set before the bar exists, so the slider must read the amount during construction. The
    // slider counts in percent and the processor from 0 to 1: 0.4 shows as 40.
    p.processor.setRandomAmount(0.4f);
    RandomBar bar(p.processor);
    EXPECT_DOUBLE_EQ(bar.getAmountSlider().getValue(), 40.0);

    // The synchronous notification runs the slider's callback before setValue returns, so no
    // messages need delivering.
    bar.getAmountSlider().setValue(73.0, juce::sendNotificationSync);
    EXPECT_NEAR(p.processor.getRandomAmount(), 0.73f, 1e-6f);

    p.processor.setRandomAmount(0.1f);
    bar.refresh();
    EXPECT_DOUBLE_EQ(bar.getAmountSlider().getValue(), 10.0);
}

// Text is read as a percentage and clamped to 0 to 1. "250%" would be 2.5 and becomes 1, and "-5"
// becomes 0. Reading stops at the first character that cannot belong to the number, so "7x9"
// counts as 7 and gives 0.07, while text without a number gives 0.
TEST(RandomBar, AmountTextTable)
{
    struct Case
    {
        const char* text;
        float amount;
    };
    const Case cases[] = {{"250%", 1.0f}, {" 12.5", 0.125f}, {"+30 %", 0.3f}, {"-5", 0.0f},
                          {"abc", 0.0f},  {"", 0.0f},        {"7x9", 0.07f}};
    for (const auto& c : cases)
        EXPECT_NEAR(RandomBar::amountFromText(c.text), c.amount, 1e-6f) << c.text;
}

TEST(RandomBar, LayoutLabelShowsRoundedPercent)
{
    IsolatedProcessor p;
    RandomBar bar(p.processor);
    bar.setBounds(0, 0, 248, 22);
    // Switches from the slider to the label, which takes over showing and editing the amount.
    bar.useLayout();

    EXPECT_FALSE(bar.getAmountSlider().isVisible());
    EXPECT_TRUE(bar.getAmountLabel().isVisible());
    // A single click must not open the text editor; only a double click does.
    EXPECT_TRUE(bar.getAmountLabel().isEditableOnDoubleClick());
    EXPECT_FALSE(bar.getAmountLabel().isEditableOnSingleClick());

    // The processor keeps the exact 0.125; rounding affects only the text shown.
    bar.getAmountLabel().setText(" 12.5", juce::sendNotificationSync);
    EXPECT_NEAR(p.processor.getRandomAmount(), 0.125f, 1e-6f);
    bar.refresh();
    EXPECT_EQ(bar.getAmountLabel().getText(), "12 %"); // 12.5 rounds to the even 12

    bar.getAmountLabel().setText("250%", juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(p.processor.getRandomAmount(), 1.0f);
}

TEST(RandomBar, ArrangementsTable)
{
    IsolatedProcessor p;
    RandomBar bar(p.processor);

    // Without the layout, the row is undo and redo side by side up to 44, a gap of 11, Random from
    // 55 to 121, a gap of 7, and the slider filling the rest up to 230. The Vary rate list gets no
    // space.
    bar.setBounds(0, 0, 230, 22);
    EXPECT_EQ(bar.getUndoButton().getBounds(), juce::Rectangle<int>(0, 0, 22, 22));
    EXPECT_EQ(bar.getRedoButton().getBounds(), juce::Rectangle<int>(22, 0, 22, 22));
    EXPECT_EQ(bar.getRandomButton().getBounds(), juce::Rectangle<int>(55, 0, 66, 22));
    EXPECT_EQ(bar.getAmountSlider().getBounds(), juce::Rectangle<int>(128, 0, 102, 22));
    EXPECT_TRUE(bar.getVaryRateList().getBounds().isEmpty());

    bar.setBounds(0, 0, 248, 22);
    // The size was set before the switch, so useLayout has to place the controls again itself. The
    // list now takes the first 88 pixels, with undo starting 4 pixels after it.
    bar.useLayout();
    EXPECT_EQ(bar.getVaryRateList().getBounds(), juce::Rectangle<int>(0, 0, 88, 22));
    EXPECT_EQ(bar.getUndoButton().getBounds(), juce::Rectangle<int>(92, 0, 22, 22));
    EXPECT_EQ(bar.getRedoButton().getBounds(), juce::Rectangle<int>(114, 0, 22, 22));
    EXPECT_EQ(bar.getRandomButton().getBounds(), juce::Rectangle<int>(139, 0, 70, 22));
    EXPECT_EQ(bar.getAmountLabel().getBounds(), juce::Rectangle<int>(212, 0, 36, 22));

    bar.getVaryRateList().setVisible(false);
    // Hiding a child does not lay out its parent, so the test asks for it. Without the list, undo
    // moves from 92 to the left edge.
    bar.resized();
    EXPECT_EQ(bar.getUndoButton().getX(), 0);
}

TEST(RandomBar, VaryRateChangeIsOneUndoStep)
{
    IsolatedProcessor p;
    RandomBar bar(p.processor);
    auto& list = bar.getVaryRateList();
    auto& vary = p.processor.getVary();

    EXPECT_EQ(list.getNumItems(), static_cast<int>(getNoteDivisions().size()));
    EXPECT_EQ(list.getItemText(0), "Vary " + getNoteDivisions()[0].name);
    // Item ids are the rate index plus one, because a combo box uses id 0 for no selection.
    EXPECT_EQ(list.getSelectedId(), vary.getRate() + 1);

    // Choosing the rate already in use records nothing.
    const int before = p.processor.getUndoHistorySize();
    list.setSelectedId(vary.getRate() + 1, juce::sendNotificationSync);
    EXPECT_EQ(p.processor.getUndoHistorySize(), before);

    // Id 3 stands for rate index 2.
    list.setSelectedId(3, juce::sendNotificationSync);
    deliverMessages();
    EXPECT_EQ(vary.getRate(), 2);
    EXPECT_TRUE(bar.getUndoButton().isEnabled());

    p.processor.undo();
    deliverMessages();
    EXPECT_EQ(vary.getRate(), VaryEngine::defaultRateIndex);
    // The list must follow an undo made on the processor, not only choices made in the list
    // itself.
    EXPECT_EQ(list.getSelectedId(), VaryEngine::defaultRateIndex + 1);
}

TEST(RandomBarOnDisplay, ControlsReportTitlesAndHelp)
{
    IsolatedProcessor p;
    RandomBar bar(p.processor);
    bar.setBounds(0, 0, 248, 22);
    bar.useLayout();
    bar.addToDesktop(0); // accessibility handlers exist only for components in a window

    struct Case
    {
        juce::Component* control;
        const char* title;
    };
    const Case cases[] = {{&bar.getUndoButton(), "Undo"},
                          {&bar.getRedoButton(), "Redo"},
                          {&bar.getRandomButton(), "Random"},
                          {&bar.getAmountLabel(), "Random amount"}};
    for (const auto& c : cases)
    {
        auto* handler = c.control->getAccessibilityHandler();
        // Stops here if there is no handler, since the next lines use it.
        ASSERT_NE(handler, nullptr) << c.title;
        EXPECT_EQ(handler->getTitle(), c.title);
        EXPECT_TRUE(handler->getDescription().isNotEmpty() || handler->getHelp().isNotEmpty()) << c.title;
        // Disabled components never take focus, whatever they ask for; undo and redo are disabled here.
        c.control->setEnabled(true);
        EXPECT_TRUE(c.control->getWantsKeyboardFocus()) << c.title;
    }

    // A list announces its selected item as its title; what it is for comes with the description.
    auto* list = bar.getVaryRateList().getAccessibilityHandler();
    EXPECT_EQ(list->getTitle(), "Vary " + getNoteDivisions()[(size_t)p.processor.getVary().getRate()].name);
    EXPECT_TRUE(list->getDescription().startsWith("How often"));

    // The amount can be set through the accessible value as well as typed.
    auto* amount = bar.getAmountLabel().getAccessibilityHandler();
    ASSERT_NE(amount->getValueInterface(), nullptr);
    EXPECT_FALSE(amount->getValueInterface()->isReadOnly());
    // Takes the same percentage as typed text, so "40" ends up as 0.4 in the processor.
    amount->getValueInterface()->setValueAsString("40");
    deliverMessages();
    EXPECT_NEAR(p.processor.getRandomAmount(), 0.4f, 1e-6f);
}

} // namespace
