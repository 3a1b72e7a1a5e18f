/*
 * Checks that the lock parameter shields the four pitch parameters from program changes and
 * randomising, and that the processor's list of randomisable ids follows it. Each test sets
 * recognisable pitch values, switches the lock, performs an action and reads the plain values
 * back. The exclusions are updated at once for changes made on the test's own thread, but changes
 * from another thread need the message queue to be pumped first.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace testing_support;

namespace
{
using diriz_azurova::DirizAzurovaProcessor;

// Shared by the exclusion check and the section randomising, so both cover the same parameters.
const juce::StringArray pitchIDs{"transpose", "pitchMode", "pitchRand", "freePitch"};
// Index of a program whose pitch, count and spray values all differ from the ones set in these
// tests, so a kept value cannot be mistaken for a loaded one.
constexpr int abyssalSwarm = 9;

// Returns true if all four ids are excluded. A mixed result is reported as a failure and returns
// false, so a false from here means unlocked only when that check also passes.
bool pitchExcluded(const DirizAzurovaProcessor& processor)
{
    bool all = true, none = true;
    for (const auto& id : pitchIDs)
    {
        const auto excluded = !processor.isRandomisable(id);
        all &= excluded;
        none &= !excluded;
    }
    EXPECT_TRUE(all || none) << "the four pitch parameters move together";
    return all;
}

// None of these values matches what the program loads, which is -24, 1, 50 and 0 in the same
// order.
void setPitch(DirizAzurovaProcessor& processor)
{
    setPlain(processor, "transpose", 7.0f);
    setPlain(processor, "pitchMode", 4.0f);
    setPlain(processor, "pitchRand", 33.0f);
    setPlain(processor, "freePitch", 1.0f);
}

TEST(PitchLock, ProgramChangeKeepsPitchOnlyWhenLocked)
{
    DirizAzurovaProcessor processor;
    setPitch(processor);
    setPlain(processor, "lock", 1.0f);

    processor.setCurrentProgram(abyssalSwarm);
    EXPECT_FLOAT_EQ(plainOf(processor, "transpose"), 7.0f);
    EXPECT_FLOAT_EQ(plainOf(processor, "pitchMode"), 4.0f);
    EXPECT_FLOAT_EQ(plainOf(processor, "pitchRand"), 33.0f);
    EXPECT_FLOAT_EQ(plainOf(processor, "freePitch"), 1.0f);
    EXPECT_FLOAT_EQ(plainOf(processor, "lock"), 1.0f);
    // Count comes from the program, which proves that the change took place and only the pitch was
    // held back.
    EXPECT_FLOAT_EQ(plainOf(processor, "count"), 64.0f);
    EXPECT_TRUE(pitchExcluded(processor));

    // The same program is chosen again, and must be applied in full even though it is already the
    // current one.
    setPlain(processor, "lock", 0.0f);
    processor.setCurrentProgram(abyssalSwarm);
    EXPECT_FLOAT_EQ(plainOf(processor, "transpose"), -24.0f);
    EXPECT_FLOAT_EQ(plainOf(processor, "pitchMode"), 1.0f);
    EXPECT_FLOAT_EQ(plainOf(processor, "pitchRand"), 50.0f);
    EXPECT_FLOAT_EQ(plainOf(processor, "freePitch"), 0.0f);
    EXPECT_FLOAT_EQ(plainOf(processor, "lock"), 0.0f);
    EXPECT_FALSE(pitchExcluded(processor));
    pumpMessages();
}

TEST(PitchLock, RandomiseLeavesLockedPitchAlone)
{
    DirizAzurovaProcessor processor;
    // The full amount gives the randomiser its widest reach, so a leak past the lock would show.
    processor.setRandomAmount(1.0f);
    setPitch(processor);
    setPlain(processor, "lock", 1.0f);

    for (int i = 0; i < 20; ++i)
    {
        // Even passes randomise everything and odd passes name the pitch ids explicitly, so asking
        // for them directly must not get round the lock either.
        if (i % 2 == 0)
            processor.randomize();
        else
            processor.randomizeSection(pitchIDs);
        ASSERT_FLOAT_EQ(plainOf(processor, "transpose"), 7.0f);
        ASSERT_FLOAT_EQ(plainOf(processor, "pitchMode"), 4.0f);
        ASSERT_FLOAT_EQ(plainOf(processor, "pitchRand"), 33.0f);
        ASSERT_FLOAT_EQ(plainOf(processor, "freePitch"), 1.0f);
    }

    setPlain(processor, "lock", 0.0f);
    processor.randomizeSection(pitchIDs);
    processor.randomizeSection(pitchIDs);
    EXPECT_NE(plainOf(processor, "pitchRand"), 33.0f);
    pumpMessages();
}

TEST(PitchLock, UndoAndRedoAroundALockedProgramChange)
{
    DirizAzurovaProcessor processor;
    setPitch(processor);
    setPlain(processor, "spray", 3.0f);
    setPlain(processor, "lock", 1.0f);
    // Taken after the lock is set, so a single undo has to return to the locked state with spray
    // at 3.
    const auto before = processor.createSnapshot();

    processor.setCurrentProgram(abyssalSwarm);
    processor.undo();
    EXPECT_TRUE(ambient::BaseProcessor::isSameSnapshot(before, processor.createSnapshot()));

    processor.redo();
    // Redo brings back the program's spray of 100 but not its transpose of -24, because the step
    // holds the result of the locked change.
    EXPECT_FLOAT_EQ(plainOf(processor, "spray"), 100.0f);
    EXPECT_FLOAT_EQ(plainOf(processor, "transpose"), 7.0f);
    EXPECT_FLOAT_EQ(plainOf(processor, "lock"), 1.0f);
    EXPECT_TRUE(pitchExcluded(processor));
    pumpMessages();
}

TEST(PitchLock, PresetsCarryTheLockIntoTheExclusions)
{
    TemporaryPresetFolder presets;
    DirizAzurovaProcessor processor;
    processor.setUserPresetFolder(presets.folder);

    // One preset is stored with the lock on and one with it off, and loading them in turn must
    // switch the exclusions both ways.
    setPlain(processor, "lock", 1.0f);
    ASSERT_TRUE(processor.saveUserPreset("Locked", ""));
    setPlain(processor, "lock", 0.0f);
    ASSERT_TRUE(processor.saveUserPreset("Open", ""));

    ASSERT_TRUE(processor.loadUserPreset(presets.folder.getChildFile("Locked.vxpreset")));
    EXPECT_TRUE(pitchExcluded(processor));
    ASSERT_TRUE(processor.loadUserPreset(presets.folder.getChildFile("Open.vxpreset")));
    EXPECT_FALSE(pitchExcluded(processor));
    pumpMessages();
}

TEST(PitchLock, ChangesFromOtherThreadsReachTheExclusionsOnTheMessageThread)
{
    DirizAzurovaProcessor processor;
    // Joining at once means the change is complete before the check, so a false result comes from
    // the pending message and not from a race.
    std::thread([&] { setPlain(processor, "lock", 1.0f); }).join();
    EXPECT_FALSE(pitchExcluded(processor)) << "not applied on the automation thread";
    pumpMessages();
    EXPECT_TRUE(pitchExcluded(processor));

    DirizAzurovaProcessor unlocked;
    // The state of a fresh processor has the lock off, so restoring it must clear the exclusions
    // set above.
    const auto state = stateOf(unlocked);
    std::thread([&] { processor.setStateInformation(state.getData(), static_cast<int>(state.getSize())); })
        .join();
    EXPECT_TRUE(pitchExcluded(processor));
    pumpMessages();
    EXPECT_FALSE(pitchExcluded(processor));
}

TEST(PitchLock, ConstructorRegistersTheFixedExclusions)
{
    DirizAzurovaProcessor processor;
    for (const auto* id : {"output", "mix", "freeze", "lock", "gain", "volume"})
        EXPECT_FALSE(processor.isRandomisable(id)) << id;
    // The lock starts off, so the pitch ids are not among the exclusions present from
    // construction.
    EXPECT_FALSE(pitchExcluded(processor));
}

} // namespace
