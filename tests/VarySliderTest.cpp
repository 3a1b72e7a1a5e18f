/*
 * Drives a VarySlider with hand-made mouse events and checks that Alt gestures edit a range while
 * the slider's own value stays put. The range lives outside the slider: hooks read and write it,
 * mark the start and end of an edit and supply a live offset. The slider mirrors range and offset
 * into its component properties. Without both getRange and setRange there is no range edit, and
 * with no hooks Alt gestures act as on an ordinary juce::Slider.
 */
#include "toolkit/VarySlider.h"
#include "toolkit/PropertyKeys.h"

#include <gtest/gtest.h>

namespace
{
using juce::ModifierKeys;

constexpr float pressY = 300.0f;

// The press position is fixed at pressY, so y alone sets the distance dragged, and any y other
// than pressY marks the event as a drag. The left button is added to whatever modifiers are given.
juce::MouseEvent mouseAt(juce::Component& c, float y, int mods, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {20.0f, y},
                            ModifierKeys(mods | ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now,
                            {20.0f, pressY}, now, clicks, y != pressY);
}

// A slider wired the way a knob wires it: the range lives outside, edits are counted.
struct VaryFixture : ::testing::Test
{
    VaryFixture()
    {
        parent.setBounds(0, 0, 400, 600);
        parent.addAndMakeVisible(slider);
        slider.setBounds(0, 0, 400, 600);
        slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setNormalisableRange({0.0, 1.0});
        // The modifier also makes a single Alt+click return to 0.25. That is the gesture the range
        // edit has to take over once the hooks are set.
        slider.setDoubleClickReturnValue(true, 0.25, ModifierKeys::altModifier);
        slider.setValue(0.8, juce::dontSendNotification);
    }

    // Kept out of the constructor so that tests can also cover a slider with no hooks or with just
    // one.
    void connect()
    {
        slider.getRange = [this] { return range; };
        slider.setRange = [this](float r) { range = r; };
        slider.onRangeEditStart = [this] { ++starts; };
        slider.onRangeEditEnd = [this] { ++ends; };
        slider.getLiveOffset = [this] { return live; };
    }

    // Alt+press, one drag to press + dy, release.
    void altDrag(float dy, int extraMods)
    {
        slider.mouseDown(mouseAt(slider, pressY, ModifierKeys::altModifier));
        slider.mouseDrag(mouseAt(slider, pressY + dy, ModifierKeys::altModifier | extraMods));
        slider.mouseUp(mouseAt(slider, pressY + dy, ModifierKeys::altModifier | extraMods));
    }

    float shownRange() const
    {
        return static_cast<float>(static_cast<double>(slider.getProperties()[vx::keys::vxVaryRange]));
    }

    // Declared before the slider, so it is destroyed after its child.
    juce::Component parent;
    vx::VarySlider slider;
    float range = 0.0f;
    float live = 0.0f;
    int starts = 0;
    int ends = 0;
};

struct DragCase
{
    float startRange;
    float dy; // positive is downwards
    bool shift;
    float expected;
};

class VaryDrag : public VaryFixture, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(VaryDrag, VerticalTravelSetsTheRangeFromThePressPoint)
{
    const auto c = GetParam();
    connect();
    range = c.startRange;

    altDrag(c.dy, c.shift ? ModifierKeys::shiftModifier : 0);

    EXPECT_NEAR(range, c.expected, 1.0e-6f);
    EXPECT_NEAR(shownRange(), c.expected, 1.0e-6f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(slider.rangeEdit);
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.8) << "a range edit must not move the value";
}

INSTANTIATE_TEST_SUITE_P(Table, VaryDrag,
                         ::testing::Values(DragCase{0.1f, -200.0f, false, 0.5f}, // 0.6 clamped
                                           DragCase{0.1f, -200.0f, true, 0.2f},
                                           DragCase{0.0f, -200.0f, true, 0.1f},
                                           DragCase{0.0f, -100.0f, false, 0.25f},
                                           DragCase{0.3f, 40.0f, false, 0.2f},
                                           DragCase{0.1f, 100.0f, false, 0.0f})); // clamped at 0

TEST_F(VaryFixture, RangeEditLastsFromPressToReleaseAndShiftCountsPerEvent)
{
    connect();
    range = 0.1f;
    slider.mouseDown(mouseAt(slider, pressY, ModifierKeys::altModifier));
    EXPECT_TRUE(slider.rangeEdit);
    EXPECT_EQ(starts, 1);

    // Alt released mid-drag: still a range edit.
    slider.mouseDrag(mouseAt(slider, pressY - 200.0f, 0));
    EXPECT_NEAR(range, 0.5f, 1.0e-6f);

    // Shift pressed: recomputed from the press point at the slow rate, no jump carried over.
    slider.mouseDrag(mouseAt(slider, pressY - 200.0f, ModifierKeys::shiftModifier));
    // 0.1 + 200 / 2000 = 0.2; building on the 0.5 of the previous event could not give this.
    EXPECT_NEAR(range, 0.2f, 1.0e-6f);
    EXPECT_EQ(ends, 0);

    slider.mouseUp(mouseAt(slider, pressY - 200.0f, 0));
    EXPECT_FALSE(slider.rangeEdit);
    EXPECT_EQ(ends, 1);
}

// On a slider without hooks this gesture returns the value to 0.25. Here it clears the range
// instead, and the value stays at 0.8.
TEST_F(VaryFixture, AltDoubleClickClearsWithOneStartAndOneEnd)
{
    connect();
    range = 0.35f;
    slider.mouseDoubleClick(mouseAt(slider, pressY, ModifierKeys::altModifier, 2));
    EXPECT_EQ(range, 0.0f);
    EXPECT_EQ(shownRange(), 0.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.8);
}

TEST_F(VaryFixture, WithoutHooksAltClickAndAltDoubleClickReturnToTheDefault)
{
    slider.mouseDown(mouseAt(slider, pressY, ModifierKeys::altModifier));
    slider.mouseUp(mouseAt(slider, pressY, ModifierKeys::altModifier));
    EXPECT_FALSE(slider.rangeEdit);
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.25);

    // The press above already moved the value to 0.25, so it is set back to let the double click
    // show its own effect.
    slider.setValue(0.8, juce::dontSendNotification);
    slider.mouseDoubleClick(mouseAt(slider, pressY, ModifierKeys::altModifier, 2));
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.25);
}

TEST_F(VaryFixture, OnlyOneOfTheRangeHooksIsNotEnough)
{
    slider.getRange = [this] { return range; };
    slider.mouseDown(mouseAt(slider, pressY, ModifierKeys::altModifier));
    EXPECT_FALSE(slider.rangeEdit);
    // The text is joined from two literals because a hex escape takes in every hex digit after it,
    // so a 0 right behind b1 would become part of the character.
    EXPECT_EQ(slider.rangeText(), juce::String::fromUTF8("Vary \xc2\xb1") + "0 %");
}

// A component below a disabled parent counts as disabled too. The events are handed over directly,
// so the slider itself has to refuse them.
TEST_F(VaryFixture, DisabledAncestorBlocksRangeEditAndOrdinaryDrag)
{
    connect();
    range = 0.1f;
    parent.setEnabled(false);

    altDrag(-200.0f, 0);
    EXPECT_EQ(range, 0.1f);
    EXPECT_EQ(starts, 0);

    slider.mouseDown(mouseAt(slider, pressY, 0));
    slider.mouseDrag(mouseAt(slider, pressY - 150.0f, 0));
    slider.mouseUp(mouseAt(slider, pressY - 150.0f, 0));
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.8);
}

TEST_F(VaryFixture, OrdinaryDragStillMovesTheValue)
{
    connect();
    slider.mouseDown(mouseAt(slider, pressY, 0));
    slider.mouseDrag(mouseAt(slider, pressY + 150.0f, 0));
    slider.mouseUp(mouseAt(slider, pressY + 150.0f, 0));
    EXPECT_LT(slider.getValue(), 0.8);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(range, 0.0f);
}

TEST_F(VaryFixture, RefreshMirrorsRangeAndLiveOffsetIntoTheProperties)
{
    slider.refresh();
    EXPECT_FALSE(slider.getProperties().contains(vx::keys::vxVaryRange)) << "no hooks, nothing to show";

    connect();
    range = 0.2f;
    live = -0.5f;
    slider.refresh();
    EXPECT_NEAR(shownRange(), 0.2f, 1.0e-6f);
    EXPECT_DOUBLE_EQ(static_cast<double>(slider.getProperties()[vx::keys::vxVaryLive]), -0.5);

    // The live offset alone changes while the range stays.
    live = 0.75f;
    // A refresh that looked for changes in the range alone would keep the old offset here.
    slider.refresh();
    EXPECT_DOUBLE_EQ(static_cast<double>(slider.getProperties()[vx::keys::vxVaryLive]), 0.75);
}

struct TextCase
{
    float range;
    const char* percent;
};

class VaryText : public VaryFixture, public ::testing::WithParamInterface<TextCase>
{
};

// 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties. They go to the even
// neighbours 12 and 38; rounding halves up would give 13 for the first.
TEST_P(VaryText, PercentRoundsHalvesToEven)
{
    connect();
    range = GetParam().range;
    EXPECT_EQ(slider.rangeText(), juce::String::fromUTF8("Vary \xc2\xb1") + GetParam().percent + " %");
}

INSTANTIATE_TEST_SUITE_P(Table, VaryText,
                         ::testing::Values(TextCase{0.25f, "25"}, TextCase{0.125f, "12"},
                                           TextCase{0.375f, "38"}, TextCase{0.0f, "0"},
                                           TextCase{0.5f, "50"}));
} // namespace
