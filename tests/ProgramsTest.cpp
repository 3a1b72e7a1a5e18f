#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
using diriz_azurova::DirizAzurovaProcessor;

// A small effect whose programs hold the awkward entries.
class ProgramProbe : public ambient::BaseProcessor
{
public:
    ProgramProbe()
        : ambient::BaseProcessor(diriz_azurova::makeLayout(), "probe", 0xff000000,
                                 {{"Twice", {{"size", 100.0f}, {"nothing", 3.0f}, {"size", 400.0f}}},
                                  {"Beyond", {{"size", 5000.0f}, {"transpose", -99.0f}, {"shape", 9.0f}}}},
                                 1.0)
    {
    }

    void prepareToPlay(double, int) override {}

protected:
    void processAudio(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};

struct HostDisplayProbe : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
    {
        programChanges += details.programChanged ? 1 : 0;
    }

    int programChanges = 0;
};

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
    DirizAzurovaProcessor fresh;
    DirizAzurovaProcessor processor;
    processor.setCurrentProgram(9);
    processor.randomize();
    processor.getVary().setAmount(processor.getVary().indexOf("size"), 0.3f);
    processor.getVary().setRate(2);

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
    EXPECT_EQ(host.programChanges, 1);
    EXPECT_EQ(changes.received(), 1);
}

TEST(Programs, LastDuplicateWinsUnknownIDsAreIgnoredValuesAreClamped)
{
    ProgramProbe processor;

    processor.setCurrentProgram(1);
    EXPECT_FLOAT_EQ(plainOf(processor, "size"), 400.0f);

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
    pumpMessages();
    const auto before = stateOf(processor);
    const auto history = processor.getUndoHistorySize();

    HostDisplayProbe host;
    processor.addListener(&host);
    ChangeCounter changes(processor);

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
    setPlain(processor, "spray", 12.0f);
    setPlain(processor, "transpose", 5.0f);
    processor.getVary().setAmount(processor.getVary().indexOf("spray"), 0.35f);
    processor.getVary().setRate(10);
    const auto before = processor.createSnapshot();

    processor.setCurrentProgram(8);
    EXPECT_FLOAT_EQ(plainOf(processor, "count"), 1.0f);
    EXPECT_EQ(processor.getVary().getActiveCount(), 0);

    processor.undo();
    EXPECT_TRUE(ambient::BaseProcessor::isSameSnapshot(before, processor.createSnapshot()));
    EXPECT_FLOAT_EQ(processor.getVary().getAmount(processor.getVary().indexOf("spray")), 0.35f);
    EXPECT_EQ(processor.getVary().getRate(), 10);

    processor.redo();
    EXPECT_FLOAT_EQ(plainOf(processor, "count"), 1.0f);
    EXPECT_EQ(processor.getVary().getActiveCount(), 0);
    pumpMessages();
}

TEST(Programs, ChangeFromAnotherThreadAppliesButLeavesNoHistory)
{
    DirizAzurovaProcessor processor;
    std::thread([&] { processor.setCurrentProgram(5); }).join();

    EXPECT_EQ(processor.getCurrentProgram(), 5);
    EXPECT_FLOAT_EQ(plainOf(processor, "count"), 18.0f);
    EXPECT_EQ(processor.getUndoHistorySize(), 0);
    pumpMessages();
}

} // namespace
