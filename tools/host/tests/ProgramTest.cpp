/*
 * Pins the plug-in's program list in its order, then checks selection by a host and the lookup of
 * a typed name or number. The position in the list is the program number throughout, so moving a
 * program can break all three tests.
 */
#include "tools/host/ProgramLookup.h"
#include "tools/host/tests/HostedPlugin.h"

namespace nimbet::host::test
{

using Programs = HostedPluginTest;

TEST_F(Programs, InitThenTheNineFactoryPrograms)
{
    const juce::StringArray expected{"Init",           "Nimbet Bloom",  "Glass Pollen",  "Under Moss",
                                     "Fifth Mycelium", "Minor Lantern", "Major Drizzle", "Backwards Fog",
                                     "Lone Nimbet",    "Abyssal Swarm"};

    // Stops on a different count, so the loop below asks for no index past the plug-in's list.
    ASSERT_EQ(plugin().getNumPrograms(), expected.size());

    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(plugin().getProgramName(i), expected[i]) << "program " << i;

    EXPECT_EQ(plugin().getCurrentProgram(), 0);
}

TEST_F(Programs, HostSelectsAProgram)
{
    plugin().setCurrentProgram(8);
    EXPECT_EQ(plugin().getCurrentProgram(), 8);
    EXPECT_EQ(parameterNamed("Program").getCurrentValueAsText(), "Lone Nimbet");
}

TEST_F(Programs, FoundByNameInAnyCaseOrByNumber)
{
    const auto programs = listPrograms(loaded);
    // Names match only whole and numbers only from 0 to 9: "Lone" is a mere part, 10 is one past
    // the end, and 99999999999 does not fit a 32-bit int.
    const struct
    {
        const char* wanted;
        int number; // -1: none
    } cases[] = {{"Lone Nimbet", 8}, {"abyssal swarm", 9}, {"init", 0},         {"0", 0},     {"9", 9},
                 {"10", -1},         {"-1", -1},           {"99999999999", -1}, {"Lone", -1}, {"", -1}};

    for (const auto& c : cases)
    {
        const auto found = findProgram(programs, c.wanted);
        EXPECT_EQ(found ? found->number : -1, c.number) << c.wanted;

        if (found)
        {
            EXPECT_EQ(plugin().getProgramName(found->hostIndex), found->name) << c.wanted;
        }
    }
}

} // namespace nimbet::host::test
