/*
 * Checks that knobs, switches and choice lists bound to a parameter ID stay in step with the
 * processor, and that their layout and the generic grid come out at exact pixels. The binding
 * tests change one side, control or processor, and read the other. Mouse handlers and the knob's
 * timer callback are called directly, so most tests need neither a window nor a running message
 * loop. The last test puts controls on the desktop, because it asks for their accessibility
 * handlers.
 */
#include "EditorTestProcessor.h"

#include "framework/editor/GenericGrid.h"
#include "framework/editor/Knob.h"
#include "framework/editor/ParamButton.h"
#include "framework/editor/ParamChoice.h"
#include "framework/processor/EffectName.h"
#include "framework/processor/HelpTexts.h"
#include "tests/RequiredEnvironment.h"
#include "toolkit/Palette.h"
#include "toolkit/PropertyKeys.h"

#include <gtest/gtest.h>

namespace
{
using juce::ModifierKeys;

// Where the simulated press lands. mouseAt measures each drag from here, so press, drag and
// release have to share it.
constexpr float pressY = 40.0f;

// Builds a left-button event at height y whose press position stays at pressY, so y - pressY is
// the drag distance. x is fixed, which keeps drags purely vertical. The last argument reports a
// drag only when y has left the press height.
juce::MouseEvent mouseAt(juce::Component& c, float y, int mods)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {20.0f, y},
                            ModifierKeys(mods | ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now,
                            {20.0f, pressY}, now, 1, y != pressY);
}

struct ParameterKnob : ::testing::Test
{
    // Sizing lays the knob out; the tests that need another shape set their own size.
    ParameterKnob() { knob.setSize(84, 120); }

    int varyIndex() const { return processor.getVary().indexOf("size"); }

    // Alt+press on the dial, drag by dy (negative is up), release.
    void altDrag(float dy, int extraMods = 0)
    {
        // The extra modifiers join after the press, so Shift acts as a key pushed down during the
        // drag. The release repeats the drag's position and adds no travel.
        auto& slider = knob.getSlider();
        slider.mouseDown(mouseAt(slider, pressY, ModifierKeys::altModifier));
        slider.mouseDrag(mouseAt(slider, pressY + dy, ModifierKeys::altModifier | extraMods));
        slider.mouseUp(mouseAt(slider, pressY + dy, ModifierKeys::altModifier | extraMods));
    }

    // Declared before the knob that is bound to it, so it is built first and destroyed last.
    editor_test::TestProcessor processor;
    ambient::Knob knob{processor, "size", {}};
};

TEST_F(ParameterKnob, ClassicGeometryOf84By120)
{
    // The caption takes a seventh of the height, 120 / 7 = 17, at the bottom. The dial ends three
    // pixels above it, at 100, and is centred: (84 - 74) / 2 = 5.
    EXPECT_EQ(knob.getCaption().getBounds(), juce::Rectangle<int>(0, 103, 84, 17));
    EXPECT_EQ(knob.getSlider().getBounds(), juce::Rectangle<int>(5, 26, 74, 74));
    EXPECT_TRUE(knob.getCaption().isVisible());
}

TEST_F(ParameterKnob, ClassicGeometryOfASmallKnobKeepsTheCaptionAtTwelve)
{
    knob.setSize(60, 70); // 70 / 7 = 10 < 13: caption 12; dial min(52, 58, 60)
    EXPECT_EQ(knob.getCaption().getBounds(), juce::Rectangle<int>(0, 58, 60, 12));
    EXPECT_EQ(knob.getSlider().getBounds(), juce::Rectangle<int>(4, 58 - 2 - 52, 52, 52));
}

TEST_F(ParameterKnob, LayoutModeScalesTheRoleGeometry)
{
    knob.setRole(1);        // dial 46, slot 84, dial top 4, caption 53 / 14
    knob.setSize(126, 135); // s = 1.5
    // The dial's left edge is (126 - 69) / 2 = 28.5 and becomes 28, while the caption's top is 53
    // * 1.5 = 79.5 and becomes 80; both fit rounding a half to the even number.
    EXPECT_EQ(knob.getSlider().getBounds(), juce::Rectangle<int>(28, 6, 69, 69));
    EXPECT_EQ(knob.getCaption().getBounds(), juce::Rectangle<int>(0, 80, 126, 21));
    // In this mode the caption is still given its place but is hidden.
    EXPECT_FALSE(knob.getCaption().isVisible());
    // The role is stored on the knob and on its slider, so code that holds either one can read it.
    EXPECT_EQ(static_cast<int>(knob.getProperties()[vx::keys::vxKnobRole]), 1);
    EXPECT_EQ(static_cast<int>(knob.getSlider().getProperties()[vx::keys::vxKnobRole]), 1);
}

TEST_F(ParameterKnob, StretchedSlotWidthCentresTheDial)
{
    // A copy of role 0's geometry in which only the slot gets wider. The dial keeps its 60 units
    // and moves to (150 - 60) / 2 = 45.
    auto geometry = vx::knobGeometry(0);
    geometry.slotWidth = 150.0f;
    knob.setGeometry(geometry);
    knob.setSize(150, 104); // s = 1: dial 60 centred in 150
    EXPECT_EQ(knob.getSlider().getBounds(), juce::Rectangle<int>(45, 4, 60, 60));
}

TEST_F(ParameterKnob, NameHelpAndAttachmentComeFromTheParameter)
{
    EXPECT_EQ(knob.getKnobName(), "Grain Size");
    EXPECT_EQ(knob.getCaption().getText(), "Grain Size");
    EXPECT_EQ(knob.getSlider().getTitle(), "Grain Size");
    // The hint about Alt+drag is added because "size" is in the vary list; a parameter outside it
    // shows the plain help text.
    const auto help = ambient::getHelpText(ambient::effectName, "size") + " (Alt+drag: random range)";
    EXPECT_EQ(knob.getProperties()[vx::keys::vxHelpName].toString(), "Grain Size");
    EXPECT_EQ(knob.getProperties()[vx::keys::vxHelpText].toString(), help);
    EXPECT_EQ(knob.getSlider().getDescription(), help);

    // The slider works in the parameter's own units, milliseconds here, not in 0 to 1.
    EXPECT_DOUBLE_EQ(knob.getSlider().getMinimum(), 10.0);
    EXPECT_DOUBLE_EQ(knob.getSlider().getMaximum(), 500.0);
    EXPECT_EQ(knob.getSlider().getTextFromValue(120.0), "120 ms");

    // Sent synchronously, so the parameter already holds 300 on the next line. The double-click
    // value stays at 120.
    knob.getSlider().setValue(300.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(editor_test::plainValue(processor, "size"), 300.0f);
    EXPECT_DOUBLE_EQ(knob.getSlider().getDoubleClickReturnValue(), 120.0);
    EXPECT_TRUE(knob.getSlider().getWantsKeyboardFocus());
}

TEST(Knob, EmptyLabelCutsTheNameAndALabelReplacesIt)
{
    editor_test::TestProcessor processor;
    ambient::Knob cut(processor, "long", {});
    // The quoted text is exactly 32 characters long, so the cut falls right after "Than".
    EXPECT_EQ(cut.getKnobName(), juce::String("A Parameter Name Far Longer Than").substring(0, 32));
    EXPECT_EQ(cut.getKnobName().length(), 32);

    ambient::Knob labelled(processor, "mix", "Wet");
    EXPECT_EQ(labelled.getCaption().getText(), "Wet");
}

TEST(Knob, ParameterOutsideTheVaryListGetsNoRangeHooks)
{
    editor_test::TestProcessor processor;
    ambient::Knob knob(processor, "mode", {}); // a choice: not in the vary list
    EXPECT_FALSE(knob.getSlider().hasRangeFeatures());
    EXPECT_FALSE(knob.isTimerRunning());
    EXPECT_EQ(knob.getProperties()[vx::keys::vxHelpText].toString(),
              ambient::getHelpText(ambient::effectName, "mode"));

    // An unknown ID still gives a usable knob: it takes its name from the label and has no range
    // features.
    ambient::Knob missing(processor, "nothing", "Ghost");
    EXPECT_EQ(missing.getKnobName(), "Ghost");
    EXPECT_FALSE(missing.getSlider().hasRangeFeatures());
}

TEST_F(ParameterKnob, RangeHooksFollowTheVaryEntry)
{
    auto& vary = processor.getVary();
    auto& slider = knob.getSlider();
    ASSERT_TRUE(slider.hasRangeFeatures());
    EXPECT_TRUE(knob.isTimerRunning());
    // In milliseconds, so about 15 updates a second.
    EXPECT_EQ(knob.getTimerInterval(), 66);

    vary.setAmount(varyIndex(), 0.3f);
    EXPECT_FLOAT_EQ(slider.getRange(), 0.3f);

    // A range stays within 0 to 0.5: asking the slider for 0.9 stores 0.5, and -1 stores 0.
    slider.setRange(0.9f);
    EXPECT_FLOAT_EQ(vary.getAmount(varyIndex()), 0.5f);
    slider.setRange(-1.0f);
    EXPECT_FLOAT_EQ(vary.getAmount(varyIndex()), 0.0f);
    EXPECT_FLOAT_EQ(slider.getLiveOffset(), vary.getOffset(varyIndex()));

    // The timer mirrors the range into the painter's property.
    vary.setAmount(varyIndex(), 0.25f);
    // Called by hand instead of waiting for the timer. 0.25 has an exact binary form, so the float
    // survives the change to double and can be compared strictly.
    knob.timerCallback();
    EXPECT_DOUBLE_EQ(static_cast<double>(slider.getProperties()[vx::keys::vxVaryRange]), 0.25);
}

TEST_F(ParameterKnob, AltDragRecordsOneUndoStepAndCountsTheRange)
{
    auto& vary = processor.getVary();
    // Records the starting point first, so the index can be compared before and after the drag and
    // undo has the zero range to return to.
    processor.pushUndoState();
    const auto indexBefore = processor.getUndoIndex();
    const auto activeBefore = vary.getActiveCount();

    // Upwards raises the range by 0.0025 a pixel, so 200 pixels reach exactly the limit of 0.5.
    altDrag(-200.0f);

    EXPECT_FLOAT_EQ(vary.getAmount(varyIndex()), 0.5f);
    EXPECT_EQ(vary.getActiveCount(), activeBefore + 1);
    EXPECT_EQ(processor.getUndoIndex(), indexBefore + 1);

    processor.undo();
    EXPECT_FLOAT_EQ(vary.getAmount(varyIndex()), 0.0f);
    EXPECT_EQ(vary.getActiveCount(), activeBefore);
}

TEST_F(ParameterKnob, ShiftMakesTheRangeDragFiner)
{
    // The same 200 pixels give 0.1 instead of 0.5, so Shift makes the drag five times finer.
    altDrag(-200.0f, ModifierKeys::shiftModifier);
    EXPECT_NEAR(processor.getVary().getAmount(varyIndex()), 0.1f, 1e-6f);
}

TEST_F(ParameterKnob, CaptionShowsTheRangeWhileEditingAndTheNameAfter)
{
    auto& slider = knob.getSlider();
    slider.mouseDown(mouseAt(slider, pressY, ModifierKeys::altModifier));
    slider.mouseDrag(mouseAt(slider, pressY - 100.0f, ModifierKeys::altModifier));
    // The caption takes up the range on a timer tick; 100 pixels upwards make 25 %.
    knob.timerCallback();
    // The literal is split because a hex escape takes in all the hex digits that follow: unsplit,
    // the 2 and the 5 would become part of \xb1.
    EXPECT_EQ(knob.getCaption().getText(), juce::String::fromUTF8("Vary \xc2\xb1"
                                                                  "25 %"));

    // The release restores the name and its colour at once, without another tick.
    slider.mouseUp(mouseAt(slider, pressY - 100.0f, ModifierKeys::altModifier));
    EXPECT_EQ(knob.getCaption().getText(), "Grain Size");
    EXPECT_EQ(knob.getCaption().findColour(juce::Label::textColourId), vx::colours::caption);
}

TEST_F(ParameterKnob, RangeEditEndNotifiesTheProcessor)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;

    processor.addChangeListener(&counter);
    altDrag(-40.0f);
    // Change messages are delivered later, not inside the drag. A ChangeBroadcaster merges those
    // still pending into one callback, so a count of 1 shows that a change was announced, not how
    // often.
    processor.dispatchPendingMessages();
    // The counter is a local and the processor outlives it, so it has to be taken off the list
    // before the test ends.
    processor.removeChangeListener(&counter);
    EXPECT_EQ(counter.count, 1);
}

TEST(ParamButton, TogglesTheSwitchAndTakesItsState)
{
    editor_test::TestProcessor processor;
    // Set before the button exists, so its state can only come from the parameter's value at
    // construction.
    processor.parameters.getParameter("freeze")->setValueNotifyingHost(1.0f);

    ambient::ParamButton button(processor, "freeze", {});
    EXPECT_EQ(button.getButtonText(), "Freeze");
    EXPECT_TRUE(button.getToggleState());
    EXPECT_TRUE(button.getClickingTogglesState());
    EXPECT_EQ(button.getProperties()[vx::keys::vxHelpText].toString(),
              ambient::getHelpText(ambient::effectName, "freeze"));

    button.setToggleState(false, juce::sendNotificationSync);
    EXPECT_FALSE(button.getToggleState());
    EXPECT_FLOAT_EQ(editor_test::plainValue(processor, "freeze"), 0.0f);

    ambient::ParamButton labelled(processor, "freeze", "Hold");
    EXPECT_EQ(labelled.getButtonText(), "Hold");
    EXPECT_EQ(labelled.getProperties()[vx::keys::vxHelpName].toString(), "Hold");
}

TEST(ParamChoice, ListsTheChoicesUnderACaption)
{
    editor_test::TestProcessor processor;
    // 1.0 is the normalised maximum and so picks the last of the six choices.
    processor.parameters.getParameter("scale")->setValueNotifyingHost(1.0f);

    ambient::ParamChoice choice(processor, "scale");
    choice.setSize(94, 60);
    EXPECT_EQ(choice.getCaption().getText(), "Scale");
    EXPECT_EQ(choice.getCaption().getBounds(), juce::Rectangle<int>(0, 0, 94, 20));
    EXPECT_EQ(choice.getList().getBounds(), juce::Rectangle<int>(0, 24, 94, 32));
    EXPECT_EQ(choice.getList().getNumItems(), 6);
    // Item IDs start at 1, because a combo box uses 0 for no selection. ID 6 is therefore choice
    // 5, and picking ID 3 below stores the plain value 2.
    EXPECT_EQ(choice.getList().getItemId(0), 1);
    EXPECT_EQ(choice.getList().getSelectedId(), 6);
    EXPECT_EQ(choice.getProperties()[vx::keys::vxHelpName].toString(), "Scale");

    choice.getList().setSelectedId(3, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(editor_test::plainValue(processor, "scale"), 2.0f);
}

TEST(ParamChoice, SmallHeightKeepsATwelvePixelCaption)
{
    editor_test::TestProcessor processor;
    ambient::ParamChoice choice(processor, "mode");
    choice.setSize(94, 30); // 30 / 3 = 10 -> 12; list min(19, 18)
    EXPECT_EQ(choice.getCaption().getBounds(), juce::Rectangle<int>(0, 0, 94, 12));
    EXPECT_EQ(choice.getList().getBounds(), juce::Rectangle<int>(0, 12, 94, 18));
}

// The case table fills these by position, so their order must not change.
struct GridCase
{
    int controls, columns, rows, width, height;
};

TEST(GenericGrid, ColumnsRowsAndDesignSize)
{
    // Columns stop at six, and rows are the controls divided by the columns, rounded up: 61 / 6
    // gives 11. The height is 102 plus 122 a row, so 11 rows make 1444.
    const GridCase cases[] = {
        {0, 1, 0, 900, 102},  {1, 1, 1, 900, 224},    {4, 4, 1, 900, 224},  {5, 4, 2, 900, 346},
        {8, 4, 2, 900, 346},  {9, 5, 2, 900, 346},    {10, 5, 2, 900, 346}, {12, 6, 2, 900, 346},
        {30, 6, 5, 900, 712}, {61, 6, 11, 900, 1444},
    };

    for (const auto& c : cases)
    {
        const auto grid = ambient::makeGenericGrid(c.controls);
        EXPECT_EQ(grid.columns, c.columns) << c.controls;
        EXPECT_EQ(grid.rows, c.rows) << c.controls;
        EXPECT_EQ(grid.designWidth, c.width) << c.controls;
        EXPECT_EQ(grid.designHeight, c.height) << c.controls;
    }
}

TEST(GenericGrid, CellsAtScaleOne)
{
    using Kind = ambient::GenericCellKind;
    const juce::Rectangle<int> area{0, 36, 900, 224};

    // Four columns of 104 centred in 900: the first starts at 242, plus the 5-unit inset.
    EXPECT_EQ(ambient::genericControlBounds(area, 1.0f, 4, 0, Kind::knob),
              juce::Rectangle<int>(247, 57, 94, 112));
    // Index 5 in four columns is column 1 of row 1, so it moves by one cell of 104 by 122 from the
    // first: 247 + 104 = 351 and 57 + 122 = 179. The result is not clipped to the area, which is
    // one row high.
    EXPECT_EQ(ambient::genericControlBounds(area, 1.0f, 4, 5, Kind::knob),
              juce::Rectangle<int>(351, 179, 94, 112));
    // Buttons and choices keep the knob's width and are centred on the same height: 57 + 56, 98 +
    // 15 and 86 + 27 all give 113.
    EXPECT_EQ(ambient::genericControlBounds(area, 1.0f, 4, 0, Kind::button),
              juce::Rectangle<int>(247, 98, 94, 30));
    EXPECT_EQ(ambient::genericControlBounds(area, 1.0f, 4, 0, Kind::choice),
              juce::Rectangle<int>(247, 86, 94, 54));
}

TEST(GenericGrid, CellsAtScaleOneAndAHalf)
{
    // The area of the test above times 1.5. The cell is 156 by 183, and taking the inset of 7 from
    // both sides leaves 142 by 169.
    const juce::Rectangle<int> area{0, 54, 1350, 336};
    // p = trunc(7.5) = 7; cw = 156; x = trunc((1350 - 624) / 2 + 156) + 7; y = trunc(54 + 24) + 7.
    EXPECT_EQ(ambient::genericControlBounds(area, 1.5f, 4, 1, ambient::GenericCellKind::knob),
              juce::Rectangle<int>(526, 85, 142, 169));
}

} // namespace

namespace
{

// Screen readers only see components that sit in a window, so this needs a display.
TEST(ParameterControlsAccessibilityOnDisplay, KnobIsASliderAndTheSwitchAToggle)
{
    // Comes first, so that no component is put on the desktop when there is no display.
    NIMBET_REQUIRE_OR_SKIP(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr,
                           "needs a display");

    editor_test::TestProcessor processor;
    ambient::Knob knob(processor, "size", {});
    knob.setSize(84, 120);
    knob.addToDesktop(0);

    auto* slider = knob.getSlider().getAccessibilityHandler();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getRole(), juce::AccessibilityRole::slider);
    EXPECT_EQ(slider->getTitle(), "Grain Size");
    ASSERT_NE(slider->getValueInterface(), nullptr);
    // The spoken value has the same text as the slider, unit included, not the normalised number.
    EXPECT_EQ(slider->getValueInterface()->getCurrentValueAsString(), "120 ms");
    EXPECT_EQ(slider->getDescription(),
              ambient::getHelpText(ambient::effectName, "size") + " (Alt+drag: random range)");
    EXPECT_TRUE(knob.getSlider().getWantsKeyboardFocus());

    ambient::ParamButton button(processor, "freeze", {});
    button.setSize(80, 24);
    button.addToDesktop(0);
    auto* toggle = button.getAccessibilityHandler();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getRole(), juce::AccessibilityRole::toggleButton);
    EXPECT_EQ(toggle->getTitle(), "Freeze");
    EXPECT_EQ(toggle->getDescription(), ambient::getHelpText(ambient::effectName, "freeze"));
    EXPECT_TRUE(toggle->getCurrentState().isCheckable());
    EXPECT_FALSE(toggle->getCurrentState().isChecked());
    // Sent without notification, so the handler has to read the button's present state rather than
    // wait to be told of the change.
    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_TRUE(toggle->getCurrentState().isChecked());

    button.removeFromDesktop();
    knob.removeFromDesktop();
}

} // namespace
