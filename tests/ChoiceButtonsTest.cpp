/*
 * Tests the row of segmented choice buttons: how the buttons share the width, how a selection
 * shows, and how the row and a parameter follow each other once attached. The first tests use a
 * row on its own, where a click changes nothing but the selection. The fixture tests bind the row
 * to a parameter of a real processor and count clicks and gestures, so that a change from the host
 * can be told from one made by the user.
 */
#include "toolkit/ChoiceButtons.h"
#include "effect/DirizAzurovaProcessor.h"
#include "toolkit/PropertyKeys.h"

#include <gtest/gtest.h>

namespace
{
// edges holds count + 1 positions, because neighbouring buttons share one: button i runs from
// edges[i] to edges[i + 1].
struct TileCase
{
    int count;
    int width;
    std::vector<int> edges; // x0 of every button, then the last x1
};

class ChoiceTiling : public ::testing::TestWithParam<TileCase>
{
};

TEST_P(ChoiceTiling, ButtonsTileTheWidthWithoutGaps)
{
    const auto& c = GetParam();
    juce::StringArray choices;
    for (int i = 0; i < c.count; ++i)
        choices.add(juce::String(i));

    vx::ChoiceButtons row(choices);
    row.setBounds(0, 0, c.width, 22);

    for (int i = 0; i < c.count; ++i)
    {
        const auto bounds = row.getButton(i).getBounds();
        EXPECT_EQ(bounds.getX(), c.edges[static_cast<size_t>(i)]) << "button " << i;
        EXPECT_EQ(bounds.getRight(), c.edges[static_cast<size_t>(i + 1)]) << "button " << i;
        EXPECT_EQ(bounds.getY(), 0);
        EXPECT_EQ(bounds.getHeight(), 22);
    }
}

// Edge i is i * width / count, rounded: for 3 buttons in 100 pixels 33.3 gives 33 and 66.7 gives
// 67. With 5 buttons in 3 pixels the edges 0.6, 1.2, 1.8 and 2.4 become 1, 1, 2 and 2, so two
// buttons have no width, yet the row still ends at 3.
INSTANTIATE_TEST_SUITE_P(Table, ChoiceTiling,
                         ::testing::Values(TileCase{3, 100, {0, 33, 67, 100}},
                                           // 2.5 and 7.5 round to even: 2 and 8.
                                           TileCase{4, 10, {0, 2, 5, 8, 10}}, TileCase{1, 57, {0, 57}},
                                           TileCase{5, 3, {0, 1, 1, 2, 2, 3}}));

TEST(ChoiceButtons, SegmentsAreConnectedCompactAndSelectOnlyThroughSelect)
{
    vx::ChoiceButtons row({"A", "B", "C"});
    ASSERT_EQ(row.getNumButtons(), 3);
    EXPECT_EQ(row.getButton(0).getConnectedEdgeFlags(), juce::Button::ConnectedOnRight);
    EXPECT_EQ(row.getButton(1).getConnectedEdgeFlags(),
              juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    EXPECT_EQ(row.getButton(2).getConnectedEdgeFlags(), juce::Button::ConnectedOnLeft);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(static_cast<bool>(row.getButton(i).getProperties()[vx::keys::vxCompactChoice]));

    EXPECT_TRUE(row.getButton(0).getToggleState()) << "the first choice starts selected";

    // Clicking the selected button again keeps it selected.
    row.getButton(0).onClick();
    EXPECT_TRUE(row.getButton(0).getToggleState());

    // No button has index 7, so all of them go off, but the property keeps the number as given.
    row.select(7);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(row.getButton(i).getToggleState());
    EXPECT_EQ(static_cast<int>(row.getProperties()[vx::keys::vxChoiceValue]), 7);
}

TEST(ChoiceButtons, UnattachedClicksOnlySelect)
{
    vx::ChoiceButtons row({"A", "B", "C"});
    // Calls the handler directly rather than simulating a mouse click, so no window or message
    // loop is needed.
    row.getButton(2).onClick();
    EXPECT_EQ(row.getSelected(), 2);
    EXPECT_TRUE(row.getButton(2).getToggleState());
    EXPECT_FALSE(row.getButton(0).getToggleState());
    // An unattached row reports no view value, although it does have a selection.
    EXPECT_FALSE(row.viewValue(vx::keys::vxChoiceValue).has_value());
}

// Counts clicks on the buttons and gestures on the parameter.
struct Watch : juce::Button::Listener, juce::AudioProcessorParameter::Listener
{
    void buttonClicked(juce::Button*) override { ++clicks; }
    void parameterValueChanged(int, float) override {}
    // JUCE passes true when a gesture starts and false when it ends, so a complete gesture adds
    // one to each counter.
    void parameterGestureChanged(int, bool starting) override { (starting ? begins : ends)++; }
    int clicks = 0, begins = 0, ends = 0;
};

struct AttachedChoice : ::testing::Test
{
    AttachedChoice()
    {
        for (int i = 0; i < row.getNumButtons(); ++i)
            row.getButton(i).addListener(&watch);
        parameter.addListener(&watch);
    }

    // The parameter belongs to the processor, which is destroyed after watch, so it must not keep
    // a pointer to the listener.
    ~AttachedChoice() override { parameter.removeListener(&watch); }

    int selectedButton()
    {
        // Returns -1 if no button is on; a second lit button fails the test, since the choices
        // exclude each other.
        int found = -1;
        for (int i = 0; i < row.getNumButtons(); ++i)
            if (row.getButton(i).getToggleState())
            {
                EXPECT_EQ(found, -1) << "more than one button on";
                found = i;
            }
        return found;
    }

    // The declaration order matters: the parameter is looked up in the processor, and the row
    // takes its button texts from the parameter.
    diriz_azurova::DirizAzurovaProcessor processor;
    juce::RangedAudioParameter& parameter = *processor.parameters.getParameter("pitchMode");
    vx::ChoiceButtons row{parameter.getAllValueStrings()};
    Watch watch;
};

TEST_F(AttachedChoice, AttachShowsTheCurrentChoiceAndTagsTheCell)
{
    // Set before attaching, so button 3 can light up only if attach reads the current value
    // instead of waiting for a change.
    parameter.setValueNotifyingHost(parameter.convertTo0to1(3.0f));
    row.attach(parameter, "scaleCell");

    EXPECT_EQ(selectedButton(), 3);
    const auto view = row.viewValue(vx::keys::vxChoiceValue);
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(static_cast<int>(*view), 3);
    EXPECT_EQ(row.getProperties()[vx::keys::vxParameterID].toString(), "pitchMode");
    EXPECT_EQ(row.getProperties()[vx::keys::vxLayoutCell].toString(), "scaleCell");
}

TEST_F(AttachedChoice, ParameterChangeSelectsWithoutFiringClicks)
{
    row.attach(parameter, {});
    // The selection is checked right away without running the message loop, so the update has to
    // arrive within this call.
    parameter.setValueNotifyingHost(parameter.convertTo0to1(2.0f));

    EXPECT_EQ(selectedButton(), 2);
    EXPECT_EQ(watch.clicks, 0);
    EXPECT_EQ(watch.begins, 0);
    EXPECT_EQ(watch.ends, 0);
}

TEST_F(AttachedChoice, ClickSetsTheParameterAsOneGesture)
{
    row.attach(parameter, {});
    row.getButton(1).onClick();

    EXPECT_EQ(static_cast<int>(parameter.convertFrom0to1(parameter.getValue())), 1);
    EXPECT_EQ(selectedButton(), 1);
    // One begin and one end let a host record the click as a single edit.
    EXPECT_EQ(watch.begins, 1);
    EXPECT_EQ(watch.ends, 1);
}

TEST_F(AttachedChoice, ReattachingReplacesTheOldBinding)
{
    row.attach(parameter, {});
    auto& other = *processor.parameters.getParameter("engine");
    row.attach(other, {});
    // A binding left over from the first attach would turn on button 4 here; the row must go on
    // showing the value of the second parameter.
    parameter.setValueNotifyingHost(parameter.convertTo0to1(4.0f));
    EXPECT_EQ(selectedButton(), static_cast<int>(other.convertFrom0to1(other.getValue())));
}
} // namespace
