// The undo history alone: steps, the same sound adding none, and its length.
#include "framework/processor/UndoHistory.h"
#include "framework/processor/StateTree.h"

#include <gtest/gtest.h>

namespace
{
using ambient::UndoHistory;

// Builds a sound with one parameter. The PARAM child goes in first because sizeOf reads child 0.
juce::ValueTree soundWith(double size)
{
    juce::ValueTree tree(ambient::state::rootType);
    juce::ValueTree parameter("PARAM");
    parameter.setProperty(ambient::state::idProperty, "size", nullptr);
    parameter.setProperty(ambient::state::valueProperty, size, nullptr);
    tree.appendChild(parameter, nullptr);
    tree.appendChild(juce::ValueTree(ambient::state::extraType), nullptr);
    tree.appendChild(juce::ValueTree(ambient::state::varyType), nullptr);
    return tree;
}

double sizeOf(const juce::ValueTree& tree)
{
    return tree.getChild(0)[ambient::state::valueProperty];
}
} // namespace

TEST(UndoHistory, StepsBackAndForthAndANewStepDropsTheRedo)
{
    UndoHistory history;
    history.push(soundWith(100.0));
    history.push(soundWith(100.000001)); // a float round trip is no step
    history.push(soundWith(200.0));
    history.push(soundWith(300.0));
    EXPECT_EQ(history.size(), 3);

    // The entries are 100, 200 and 300 with the last one current, so two steps back reach the
    // oldest and a third gives an invalid tree.
    EXPECT_EQ(sizeOf(history.stepBack()), 200.0);
    EXPECT_EQ(sizeOf(history.stepBack()), 100.0);
    EXPECT_FALSE(history.stepBack().isValid());
    EXPECT_EQ(sizeOf(history.stepForward()), 200.0);

    // Pushed while at 200, this replaces 300 as the next entry, so the size stays 3.
    history.push(soundWith(250.0));
    EXPECT_FALSE(history.canStepForward());
    EXPECT_EQ(history.size(), 3);
    EXPECT_TRUE(history.canStepBack(soundWith(250.0)));
}

TEST(UndoHistory, KeepsTheNewestEntries)
{
    UndoHistory history;
    for (int i = 0; i < static_cast<int>(UndoHistory::maxEntries) + 20; ++i)
        history.push(soundWith(i));
    EXPECT_EQ(history.size(), static_cast<int>(UndoHistory::maxEntries));
    EXPECT_EQ(history.index(), history.size() - 1);

    // The size -1.0 matches no stored entry, and the index check ends the loop at the oldest.
    // Twenty pushes too many dropped 0 to 19, so the oldest is 20 and one step forward gives 21.
    while (history.canStepBack(soundWith(-1.0)) && history.index() > 0)
        history.stepBack();
    EXPECT_EQ(sizeOf(history.stepForward()), 21.0);
}
