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

TEST_F(Programs, FoundByNameInAnyCaseOrByIndex)
{
    EXPECT_EQ(findProgram(plugin(), "Lone Nimbet"), 8);
    EXPECT_EQ(findProgram(plugin(), "abyssal swarm"), 9);
    EXPECT_EQ(findProgram(plugin(), "init"), 0);
    EXPECT_EQ(findProgram(plugin(), "0"), 0);
    EXPECT_EQ(findProgram(plugin(), "9"), 9);
    EXPECT_EQ(findProgram(plugin(), "10"), -1);
    EXPECT_EQ(findProgram(plugin(), "-1"), -1);
    EXPECT_EQ(findProgram(plugin(), "99999999999"), -1);
    EXPECT_EQ(findProgram(plugin(), "Lone"), -1);
    EXPECT_EQ(findProgram(plugin(), ""), -1);
}

} // namespace nimbet::host::test
