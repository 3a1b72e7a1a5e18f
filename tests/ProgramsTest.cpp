/*
 * Selects programs on a processor, then reads back plain parameter values, the Vary state, the
 * undo history and the notifications sent out. The factory programs are checked against a table of
 * expected values laid over the parameter defaults, so a cell left blank is tested as well as a
 * filled one. A second processor with a small program list of its own covers duplicate, unknown
 * and out-of-range entries. Change messages arrive through the message queue, so a test that
 * counts them first has to drain whatever its set-up left there.
 */
#include "ProcessorTestSupport.h"
#include "tests/support/ExpectedParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>

using namespace testing_support;

namespace
{
using diriz_azurova::DirizAzurovaProcessor;

// A small effect whose programs hold the awkward entries.
class ProgramProbe : public ambient::BaseProcessor
{
public:
    // Uses the real layout, so size, transpose and shape have their real ranges, while "nothing"
    // matches no parameter. The two programs are reached as indices 1 and 2, because index 0 is
    // Init here too.
    ProgramProbe()
        : ambient::BaseProcessor(diriz_azurova::makeLayout(), "probe", 0xff000000,
                                 {{"Twice", {{"size", 100.0f}, {"nothing", 3.0f}, {"size", 400.0f}}},
                                  {"Beyond", {{"size", 5000.0f}, {"transpose", -99.0f}, {"shape", 9.0f}}}},
                                 1.0)
    {
    }

    // Programs are applied without any audio running, so preparing and processing stay empty.
    void prepareToPlay(double, int) override {}

protected:
    void processAudio(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};

// Counts how often the host is told that the current program changed. It has to be removed from
// the processor before it goes out of scope, because the processor outlives it in these tests.
struct HostDisplayProbe : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // One notification can carry several kinds of change; only those with the program flag
        // count.
        programChanges += details.programChanged ? 1 : 0;
    }

    int programChanges = 0;
};

// Init takes index 0 and the nine factory programs take 1 to 9. An index just outside either end
// gives an empty name; it neither wraps round nor clamps to a neighbour.
TEST(Programs, ListsInitThenTheFactoryPrograms)
{
    DirizAzurovaProcessor processor;
    EXPECT_EQ(processor.getNumPrograms(), 10);
    EXPECT_EQ(processor.getProgramName(0), "Init");
    EXPECT_EQ(processor.getProgramName(1), "Nimbet Bloom");
    EXPECT_EQ(processor.getProgramName(9), "Abyssal Swarm");
    EXPECT_EQ(processor.getProgramName(10), "");
    EXPECT_EQ(processor.getProgramName(-1), "");
}

TEST(Programs, InitResetsEveryParameterAndTheVaryState)
{
    // The untouched processor supplies the reference values, so the test needs no list of defaults
    // of its own.
    DirizAzurovaProcessor fresh;
    DirizAzurovaProcessor processor;
    processor.setCurrentProgram(9);
    processor.randomize();
    processor.getVary().setAmount(processor.getVary().indexOf("size"), 0.3f);
    // Rate 2 differs from the 13 expected after the reset, so a reset that skipped the rate would
    // show.
    processor.getVary().setRate(2);

    // Listener and counter are attached only after the state has been disturbed, so they see the
    // Init change alone.
    HostDisplayProbe host;
    processor.addListener(&host);
    ChangeCounter changes(processor);
    processor.setCurrentProgram(0);
    processor.removeListener(&host);

    EXPECT_EQ(allPlainValues(processor), allPlainValues(fresh));
    EXPECT_EQ(processor.getVary().getActiveCount(), 0);
    EXPECT_EQ(processor.getVary().getRate(), 13);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_EQ(processor.getCurrentPresetName(), "Init");
    // Resetting writes many parameters, yet the host gets a single program notification and
    // listeners a single change message.
    EXPECT_EQ(host.programChanges, 1);
    EXPECT_EQ(changes.received(), 1);
}

// The nine factory programs as musicians know them: every one of the 22 values, a blank (NaN) cell
// being the parameter's default.
constexpr float blank = std::numeric_limits<float>::quiet_NaN();

// Expected plain values, not normalised ones, for the parameters that factory programs may set.
// Parameters without a column here are expected at their defaults.
struct ProgramRow
{
    const char* name;
    // The table fills these fields by position, so reordering them would silently move numbers to
    // other parameters.
    float count, size, shape, spray, spread, transpose, pitchMode, pitchRand, reverse, feedback, voidSize,
        voidMix, voidTone, mix;
};

// Row i describes program i + 1, since Init comes first; the rows must stay in program order.
constexpr ProgramRow factoryTable[] = {
    {"Nimbet Bloom", 20, 220, blank, 40, 80, blank, blank, blank, blank, blank, blank, 35, blank, 55},
    {"Glass Pollen", 32, 60, 1, 70, 100, 12, 1, 40, blank, blank, blank, 30, blank, 45},
    {"Under Moss", 12, 650, 2, 55, blank, -12, 1, blank, blank, blank, 85, 45, 15, 65},
    {"Fifth Mycelium", 24, 300, blank, 60, blank, blank, 2, 55, blank, 35, blank, 40, blank, 60},
    {"Minor Lantern", 18, 420, 3, 45, blank, blank, 3, 60, blank, blank, 70, 50, blank, 60},
    {"Major Drizzle", 48, 45, 1, 85, 100, 12, 4, 70, blank, blank, blank, 25, blank, 40},
    {"Backwards Fog", 10, 800, 0, 30, blank, blank, blank, blank, 1, 25, 90, 55, blank, 70},
    {"Lone Nimbet", 1, 500, 2, 20, 30, blank, blank, blank, blank, blank, blank, 20, blank, 50},
    {"Abyssal Swarm", 64, 900, blank, 100, blank, -24, 1, 50, blank, 45, 100, 60, 10, 75},
};

// The defaults come from the tests' own parameter table and not from the processor, so a default
// changed by accident in the layout is caught. Two rows with the same id would merge in the map,
// and the size check in the test below would then fail.
std::map<juce::String, float> parameterDefaults()
{
    std::map<juce::String, float> defaults;
    for (const auto& parameter : nimbet::test::expectedParameters)
        defaults[parameter.id] = parameter.defaultValue;
    return defaults;
}

// Starts from the defaults and overwrites only the filled cells. For "Glass Pollen", count becomes
// 32 and pitchRand 40, while reverse is blank and keeps its default.
std::map<juce::String, float> expectedValues(const ProgramRow& row)
{
    auto values = parameterDefaults();
    const std::pair<const char*, float> listed[] = {
        {"count", row.count},         {"size", row.size},
        {"shape", row.shape},         {"spray", row.spray},
        {"spread", row.spread},       {"transpose", row.transpose},
        {"pitchMode", row.pitchMode}, {"pitchRand", row.pitchRand},
        {"reverse", row.reverse},     {"feedback", row.feedback},
        {"voidSize", row.voidSize},   {"voidMix", row.voidMix},
        {"voidTone", row.voidTone},   {"mix", row.mix}};
    // NaN never compares equal, not even to itself, so a blank cell has to be found with isnan.
    for (const auto& [id, value] : listed)
        if (!std::isnan(value))
            values[id] = value;
    return values;
}

TEST(Programs, EachFactoryProgramSetsAllTwentyTwoValuesOfTheTable)
{
    DirizAzurovaProcessor processor;
    // The loop below relies on the program count matching the table, so a mismatch ends the test
    // at once.
    ASSERT_EQ(processor.getNumPrograms(), 1 + static_cast<int>(std::size(factoryTable)));
    ASSERT_EQ(parameterDefaults().size(), static_cast<size_t>(diriz_azurova::numParameters));
    // The fixed seed gives the same scattered starting values on each run.
    juce::Random random(5);

    for (int i = 0; i < static_cast<int>(std::size(factoryTable)); ++i)
    {
        const auto& row = factoryTable[i];
        SCOPED_TRACE(row.name);
        ASSERT_EQ(processor.getProgramName(i + 1), row.name);

        // Away from every value first, so that a blank cell must really bring back the default. Pitch
        // Lock stays off: it would keep the pitch values.
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost(random.nextFloat());
        // Has to follow the loop, which gives lock a random value like the rest.
        setPlain(processor, "lock", 0.0f);

        processor.setCurrentProgram(i + 1);

        // The tolerance grows with the value but never drops below 0.0001: an expected 900 may be
        // off by 0.09, an expected 0 by 0.0001.
        for (const auto& [id, expected] : expectedValues(row))
            EXPECT_NEAR(plainOf(processor, id), expected, 1e-4f * std::max(1.0f, std::abs(expected))) << id;
    }
}

TEST(Programs, LastDuplicateWinsUnknownIDsAreIgnoredValuesAreClamped)
{
    ProgramProbe processor;

    // "Twice" lists size as 100 and later as 400. The later entry wins, and the unknown id between
    // them does not stop the list from being applied.
    processor.setCurrentProgram(1);
    EXPECT_FLOAT_EQ(plainOf(processor, "size"), 400.0f);

    // All three entries lie outside their ranges and land on the nearest end: 5000 becomes 1000,
    // -99 becomes -24 and 9 becomes 3.
    processor.setCurrentProgram(2);
    EXPECT_FLOAT_EQ(plainOf(processor, "size"), 1000.0f);
    EXPECT_FLOAT_EQ(plainOf(processor, "transpose"), -24.0f);
    EXPECT_FLOAT_EQ(plainOf(processor, "shape"), 3.0f);
    EXPECT_EQ(processor.getCurrentPresetName(), "Beyond");
}

TEST(Programs, IndexOutsideTheListChangesNothingAndSendsNothing)
{
    DirizAzurovaProcessor processor;
    processor.setCurrentProgram(3);
    // Selecting program 3 leaves a change message waiting; undelivered, it would be counted below
    // as if a bad index had sent it.
    pumpMessages();
    const auto before = stateOf(processor);
    const auto history = processor.getUndoHistorySize();

    HostDisplayProbe host;
    processor.addListener(&host);
    ChangeCounter changes(processor);

    // Tries one below the first index, one past the last and one far beyond. Program 3 must stay
    // in force, with no fallback to Init.
    for (const auto index : {-1, processor.getNumPrograms(), 1000})
        processor.setCurrentProgram(index);

    processor.removeListener(&host);
    EXPECT_EQ(stateOf(processor), before);
    EXPECT_EQ(processor.getUndoHistorySize(), history);
    EXPECT_EQ(changes.received(), 0);
    EXPECT_EQ(host.programChanges, 0);
}

TEST(Programs, UndoRestoresTheStateBeforeTheChangeWithItsVaryRanges)
{
    DirizAzurovaProcessor processor;
    // These edits are made directly and not recorded as undo steps, so the program change itself
    // has to save the state it is about to replace.
    setPlain(processor, "spray", 12.0f);
    setPlain(processor, "transpose", 5.0f);
    processor.getVary().setAmount(processor.getVary().indexOf("spray"), 0.35f);
    processor.getVary().setRate(10);
    const auto before = processor.createSnapshot();

    // Program 8 is "Lone Nimbet", whose count of 1 shows that it was applied; its arrival also
    // clears the Vary ranges.
    processor.setCurrentProgram(8);
    EXPECT_FLOAT_EQ(plainOf(processor, "count"), 1.0f);
    EXPECT_EQ(processor.getVary().getActiveCount(), 0);

    processor.undo();
    EXPECT_TRUE(ambient::BaseProcessor::isSameSnapshot(before, processor.createSnapshot()));
    EXPECT_FLOAT_EQ(processor.getVary().getAmount(processor.getVary().indexOf("spray")), 0.35f);
    EXPECT_EQ(processor.getVary().getRate(), 10);

    // Redo must bring back the program's cleared Vary ranges along with its parameter values.
    processor.redo();
    EXPECT_FLOAT_EQ(plainOf(processor, "count"), 1.0f);
    EXPECT_EQ(processor.getVary().getActiveCount(), 0);
    pumpMessages();
}

TEST(Programs, ChangeFromAnotherThreadAppliesButLeavesNoHistory)
{
    DirizAzurovaProcessor processor;
    // Joining at once means the two threads never touch the processor at the same time; what
    // matters is only that the caller is not the message thread. Program 5, "Minor Lantern", sets
    // count to 18.
    std::thread([&] { processor.setCurrentProgram(5); }).join();

    EXPECT_EQ(processor.getCurrentProgram(), 5);
    EXPECT_FLOAT_EQ(plainOf(processor, "count"), 18.0f);
    EXPECT_EQ(processor.getUndoHistorySize(), 0);
    pumpMessages();
}

} // namespace
