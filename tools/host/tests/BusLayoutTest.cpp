/*
 * Checks which main bus layouts the built plug-in accepts, asking both the module directly and
 * JUCE's own layout check. One table of cases feeds both, so a changed layout rule is edited in a
 * single place.
 */
#include "tools/host/BusArrangements.h"
#include "tools/host/tests/HostedPlugin.h"

namespace nimbet::host::test
{

using Buses = HostedPluginTest;

TEST_F(Buses, OneStereoInputAndOneStereoOutputByDefault)
{
    ASSERT_EQ(plugin().getBusCount(true), 1);
    ASSERT_EQ(plugin().getBusCount(false), 1);
    EXPECT_EQ(plugin().getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(plugin().getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(plugin().getMainBusNumInputChannels(), 2);
    EXPECT_EQ(plugin().getMainBusNumOutputChannels(), 2);
}

struct LayoutCase
{
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool accepted;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a failing case, so it
// must stay in the namespace of LayoutCase.
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << describeChannelSet(c.input) << " in, " << describeChannelSet(c.output) << " out";
}

// The rule behind the table: the output must be stereo and the input enabled, either mono or
// stereo.
const LayoutCase layoutCases[] = {
    {juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true},
    {juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), true},
    {juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(), false},
    {juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false},
    {juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), false},
    {juce::AudioChannelSet::disabled(), juce::AudioChannelSet::mono(), false},
};

class LayoutAnswers : public HostedPluginTest, public testing::WithParamInterface<LayoutCase>
{
};

TEST_P(LayoutAnswers, ModuleAnswersSetBusArrangementsAsExpected)
{
    const auto& c = GetParam();
    // The answer is optional, so the assertion below must stop the test before an empty one is
    // dereferenced.
    const auto answer = moduleAcceptsArrangement(plugin(), c.input, c.output);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, c.accepted);

    // Asking must leave the plug-in as it was.
    EXPECT_EQ(plugin().getMainBusNumInputChannels(), 2);
    // Asks again with the default layout, to show that a refused arrangement does not make the
    // module refuse a good one afterwards.
    EXPECT_EQ(
        moduleAcceptsArrangement(plugin(), juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo()),
        std::optional<bool>(true));
}

// The suffix comes from both channel sets, and GoogleTest needs it to be unique, so a repeated
// pair in the table would clash.
INSTANTIATE_TEST_SUITE_P(MainBuses, LayoutAnswers, testing::ValuesIn(layoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& testInfo)
                         {
                             return (describeChannelSet(testInfo.param.input) + "In" +
                                     describeChannelSet(testInfo.param.output) + "Out")
                                 .toStdString();
                         });

// JUCE's own check is what JUCE-based hosts ask; it cannot express a disabled bus to a module
// (it deactivates the bus, which no module refuses), so only the enabled cases are compared.
TEST_F(Buses, JuceLayoutCheckAgreesOnEnabledLayouts)
{
    for (const auto& c : layoutCases)
    {
        // Leaves out the two cases with a disabled input and compares the other four.
        if (c.input.isDisabled())
            continue;

        SCOPED_TRACE(
            (describeChannelSet(c.input) + " in, " + describeChannelSet(c.output) + " out").toStdString());
        // One bus on each side, matching the bus counts the default-layout test expects.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.input);
        layout.outputBuses.add(c.output);
        EXPECT_EQ(plugin().checkBusesLayoutSupported(layout), c.accepted);
    }
}

} // namespace nimbet::host::test
