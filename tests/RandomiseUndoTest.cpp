/*
 * Checks how random changes move parameters and how the undo history records, limits and restores
 * states. Randomising is tested both on single parameters with a seeded generator and through the
 * processor, which adds the exclusions, the amount and the history. The undo tests rely on the
 * history comparing the live state with the last recorded one, so an unchanged state is not stored
 * twice and an unrecorded edit is not lost. Change messages are queued, and several sent before
 * delivery arrive as one.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace testing_support;

namespace
{
using ambient::BaseProcessor;
using diriz_azurova::DirizAzurovaProcessor;

// With amount 0 both calls leave the values alone but still go through recording and sending. The
// states are all equal, so the history holds one entry, and a single entry leaves nothing to go
// back to.
TEST(Randomise, AmountZeroChangesNothingButStillSendsAndRecordsTheCurrentState)
{
    DirizAzurovaProcessor processor;
    processor.setRandomAmount(0.0f);
    const auto before = allPlainValues(processor);
    ChangeCounter changes(processor);

    processor.randomize();
    processor.randomizeSection({"size", "spray"});

    EXPECT_EQ(allPlainValues(processor), before);
    EXPECT_EQ(changes.received(), 1); // both messages arrive as one
    EXPECT_EQ(processor.getUndoHistorySize(), 1);
    EXPECT_FALSE(processor.canUndo());
}

// The amount starts at 0.3 and is held between 0 and 1: 3 becomes 1 and -1 becomes 0. It is saved
// as an attribute of the state.
TEST(Randomise, AmountIsClampedAndStoredInTheState)
{
    DirizAzurovaProcessor processor;
    EXPECT_FLOAT_EQ(processor.getRandomAmount(), 0.3f);
    processor.setRandomAmount(3.0f);
    EXPECT_FLOAT_EQ(processor.getRandomAmount(), 1.0f);
    processor.setRandomAmount(-1.0f);
    EXPECT_FLOAT_EQ(processor.getRandomAmount(), 0.0f);
    processor.setRandomAmount(0.4f);
    EXPECT_FLOAT_EQ(static_cast<float>(xmlOf(stateOf(processor))->getDoubleAttribute("randomAmount")), 0.4f);
}

TEST(Randomise, EachKindMovesAsItsRuleSays)
{
    DirizAzurovaProcessor processor;
    // The processor's own randomising leaves freeze alone, but randomizeParameter knows nothing of
    // exclusions, so it can serve here as the example of a switch.
    auto& freeze = parameterOf(processor, "freeze");
    auto& pitchMode = parameterOf(processor, "pitchMode");
    auto& spray = parameterOf(processor, "spray");
    // With a fixed seed the counts below are the same on each run, so the statistical limits
    // cannot fail now and then.
    juce::Random generator(1234);
    constexpr int draws = 4000;

    int flips = 0;
    for (int i = 0; i < draws; ++i)
    {
        const auto was = freeze.getValue();
        BaseProcessor::randomizeParameter(freeze, 1.0f, generator);
        flips += freeze.getValue() != was ? 1 : 0;
    }
    // At amount 1 a switch should change in half of the draws. Over 4000 draws the standard
    // deviation of that share is about 0.008, so 0.04 leaves room for roughly five of them.
    EXPECT_NEAR(flips / static_cast<double>(draws), 0.5, 0.04);

    std::array<int, 5> picks{};
    for (int i = 0; i < draws; ++i)
    {
        BaseProcessor::randomizeParameter(pitchMode, 1.0f, generator);
        // The plain value of pitchMode is its choice index, 0 to 4, which serves directly as the
        // array index.
        ++picks[(size_t)juce::roundToInt(plainOf(processor, "pitchMode"))];
    }
    // Five choices picked evenly give a share of 0.2 apiece. The current choice is among those
    // that can be drawn again.
    for (const auto count : picks)
        EXPECT_NEAR(count / static_cast<double>(draws), 0.2, 0.03);

    // Starting at the opposite ends lets the first draw replace both.
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < draws; ++i)
    {
        // Back to the middle before each draw; otherwise the moves would add up and wander beyond
        // the reach of a single one.
        spray.setValueNotifyingHost(0.5f);
        BaseProcessor::randomizeParameter(spray, 0.2f, generator);
        lowest = std::min(lowest, spray.getValue());
        highest = std::max(highest, spray.getValue());
    }
    // From 0.5 with amount 0.2 a draw may reach 0.3 to 0.7. The first two checks hold it inside
    // that range, and the next two make sure that it really comes close to both ends.
    EXPECT_GE(lowest, 0.3f - 1e-6f);
    EXPECT_LE(highest, 0.7f + 1e-6f);
    EXPECT_LT(lowest, 0.32f);
    EXPECT_GT(highest, 0.68f);

    // Starts at the very top with the widest move, where an unclamped step could leave the range.
    // Later draws start from wherever the previous one landed.
    spray.setValueNotifyingHost(1.0f);
    for (int i = 0; i < 200; ++i)
    {
        BaseProcessor::randomizeParameter(spray, 1.0f, generator);
        ASSERT_GE(spray.getValue(), 0.0f);
        ASSERT_LE(spray.getValue(), 1.0f);
    }
}

TEST(Randomise, ExcludedParametersNeverMove)
{
    DirizAzurovaProcessor processor;
    processor.setRandomAmount(1.0f);
    // These must stay put in a full randomise and also when a section names them outright.
    const juce::StringArray excluded{"output", "mix", "freeze", "lock", "sync"};
    std::map<juce::String, float> fixed;
    for (const auto& id : excluded)
        fixed[id] = plainOf(processor, id);

    bool sizeMoved = false;
    for (int i = 0; i < 30; ++i)
    {
        const auto size = plainOf(processor, "size");
        // Alternates between the two ways of randomising, as both have to respect the exclusions.
        if (i % 2 == 0)
            processor.randomize();
        else
            processor.randomizeSection({"mix", "freeze", "size", "output"});
        sizeMoved |= plainOf(processor, "size") != size;

        for (const auto& id : excluded)
            ASSERT_EQ(plainOf(processor, id), fixed[id]) << id;
    }
    // Without this the test would also pass if randomising did nothing at all.
    EXPECT_TRUE(sizeMoved);
    EXPECT_FALSE(processor.isRandomisable("mix"));
    EXPECT_TRUE(processor.isRandomisable("size"));
}

TEST(Randomise, SectionTouchesOnlyItsOwnParameters)
{
    DirizAzurovaProcessor processor;
    processor.setRandomAmount(1.0f);
    const auto before = allPlainValues(processor);

    // The unknown id "nothing" must be skipped without disturbing the two real ones.
    processor.randomizeSection({"size", "spray", "nothing"});

    const auto after = allPlainValues(processor);
    for (size_t i = 0; i < before.size(); ++i)
    {
        // Relies on allPlainValues listing the values in the order of parameterIDs.
        const juce::String id = diriz_azurova::parameterIDs[i];
        if (id != "size" && id != "spray")
        {
            EXPECT_EQ(after[i], before[i]) << id;
        }
    }
    EXPECT_EQ(processor.getCurrentPresetName(), "Init");
}

// The starting size of 160 and the 101 changes make 102 states. Only 100 are kept, so 160 and 101
// drop out and 102 becomes the oldest.
TEST(Undo, HistoryKeepsTheLastHundredStates)
{
    DirizAzurovaProcessor processor;
    for (int i = 1; i <= 101; ++i)
        processor.performUndoable([&] { setPlain(processor, "size", 100.0f + static_cast<float>(i)); });

    EXPECT_EQ(processor.getUndoHistorySize(), 100);
    // More undos than there are steps: the extra ones must stop at the oldest state.
    for (int i = 0; i < 150; ++i)
        processor.undo();

    EXPECT_EQ(processor.getUndoIndex(), 0);
    EXPECT_FLOAT_EQ(plainOf(processor, "size"), 102.0f);
    EXPECT_FALSE(processor.canUndo());
    pumpMessages();
}

TEST(Undo, NewChangeDiscardsRedo)
{
    DirizAzurovaProcessor processor;
    processor.performUndoable([&] { setPlain(processor, "size", 300.0f); });
    processor.undo();
    EXPECT_TRUE(processor.canRedo());

    processor.performUndoable([&] { setPlain(processor, "spray", 10.0f); });
    EXPECT_FALSE(processor.canRedo());
    // With nothing left to redo, the call must leave the values alone: size stays at its default
    // of 160 and does not return to 300.
    processor.redo();
    EXPECT_FLOAT_EQ(plainOf(processor, "size"), 160.0f);
    EXPECT_FLOAT_EQ(plainOf(processor, "spray"), 10.0f);
    pumpMessages();
}

TEST(Undo, AutomationIsRecordedByTheNextUndoAndComesBackWithRedo)
{
    DirizAzurovaProcessor processor;
    processor.performUndoable([&] { setPlain(processor, "size", 300.0f); });

    setPlain(processor, "size", 777.0f); // the host automates between snapshots
    EXPECT_TRUE(processor.canUndo());

    // Undo first records the unsaved 777 and then steps back to 300. If it did not record, it
    // would skip to the state before 300 and redo could not bring back 777.
    processor.undo();
    EXPECT_FLOAT_EQ(plainOf(processor, "size"), 300.0f);
    processor.redo();
    EXPECT_FLOAT_EQ(plainOf(processor, "size"), 777.0f);
    pumpMessages();
}

// Neither call has anywhere to go, yet each sends its message. The counter keeps a running total,
// so it reads 1 and then 2. The one history entry is the current state, recorded on the way.
TEST(Undo, EndsOfTheHistoryStillSendAMessage)
{
    DirizAzurovaProcessor processor;
    ChangeCounter changes(processor);

    processor.undo();
    EXPECT_EQ(changes.received(), 1);
    processor.redo();
    EXPECT_EQ(changes.received(), 2);
    EXPECT_EQ(processor.getUndoHistorySize(), 1);
}

TEST(Undo, OtherThreadsLeaveNoHistory)
{
    DirizAzurovaProcessor processor;
    // Joined before the checks, so the calls run one after the other. Neither an explicit push nor
    // a randomise may record when called off the message thread.
    std::thread(
        [&]
        {
            processor.pushUndoState();
            processor.randomize();
        })
        .join();

    EXPECT_EQ(processor.getUndoHistorySize(), 0);
    pumpMessages();
}

TEST(Undo, VaryRangesAreUndoneWithTheirSnapshot)
{
    DirizAzurovaProcessor processor;
    const auto index = processor.getVary().indexOf("spray");
    // Records the state without a range, then again with one. The parameters are the same in both,
    // so the second is kept only because Vary ranges count as part of a snapshot.
    processor.pushUndoState();
    processor.getVary().setAmount(index, 0.3f);
    processor.pushUndoState();

    processor.undo();
    EXPECT_EQ(processor.getVary().getAmount(index), 0.0f);
    processor.redo();
    EXPECT_FLOAT_EQ(processor.getVary().getAmount(index), 0.3f);
    pumpMessages();
}

TEST(Undo, SameSnapshotTolerance)
{
    // Builds the smallest tree the comparison needs: one PARAM child per value plus empty EXTRA
    // and VARY children. The null arguments mean that no undo manager records the edits.
    const auto snapshot = [](std::initializer_list<std::pair<const char*, double>> values)
    {
        juce::ValueTree tree("PARAMS");
        for (const auto& [id, value] : values)
            tree.appendChild(juce::ValueTree("PARAM", {{"id", id}, {"value", value}}), nullptr);
        tree.appendChild(juce::ValueTree("EXTRA"), nullptr);
        tree.appendChild(juce::ValueTree("VARY"), nullptr);
        return tree;
    };

    struct Case
    {
        const char* what;
        juce::ValueTree a, b;
        bool same;
    };

    // A ValueTree is a handle to shared data, so this one is built by a call of its own; changing
    // it leaves the trees in the table alone.
    auto varied = snapshot({{"a", 1.0}});
    varied.getChildWithName("VARY").setProperty("a", 0.1, nullptr);

    // The allowed difference is 0.00001 times the value, but at least 0.00001. At 500 that is
    // 0.005, so 500.004 matches and 500.006 does not. At 0.2 the minimum applies, so a difference
    // of 0.000009 passes and 0.000011 fails.
    const Case cases[] = {
        {"identical", snapshot({{"a", 500.0}, {"b", 0.0}}), snapshot({{"a", 500.0}, {"b", 0.0}}), true},
        {"within 0.001 % of a large value", snapshot({{"a", 500.0}}), snapshot({{"a", 500.004}}), true},
        {"beyond 0.001 % of a large value", snapshot({{"a", 500.0}}), snapshot({{"a", 500.006}}), false},
        {"within 0.00001 of a small value", snapshot({{"a", 0.2}}), snapshot({{"a", 0.200009}}), true},
        {"beyond 0.00001 of a small value", snapshot({{"a", 0.2}}), snapshot({{"a", 0.200011}}), false},
        {"missing in the new one", snapshot({{"a", 1.0}, {"b", 2.0}}), snapshot({{"a", 1.0}}), false},
        {"extra in the new one", snapshot({{"a", 1.0}}), snapshot({{"a", 1.0}, {"b", 2.0}}), false},
        {"order does not matter", snapshot({{"a", 1.0}, {"b", 2.0}}), snapshot({{"b", 2.0}, {"a", 1.0}}),
         true},
        {"vary differs", snapshot({{"a", 1.0}}), varied, false},
    };

    for (const auto& testCase : cases)
        EXPECT_EQ(BaseProcessor::isSameSnapshot(testCase.a, testCase.b), testCase.same) << testCase.what;
}

} // namespace
