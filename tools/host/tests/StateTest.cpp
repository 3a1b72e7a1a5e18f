/*
 * Checks from the host's side what the plug-in writes into its VST3 state and what it takes back.
 * The tests fetch the state block of an instance, unpack the plug-in's XML tree from it, edit that
 * tree where needed, pack it into a block again and hand it to setStateInformation. A second read
 * of the state or of the parameter values then shows the effect. Editing the tree is how settings
 * such as the preset name and the vary attributes get their test values.
 */
#include "tools/host/tests/HostedPlugin.h"

#include "tests/support/ExpectedParameters.h"
#include "tools/host/ParameterLookup.h"
#include "tools/host/Vst3HostState.h"

#include <map>
#include <vector>

namespace nimbet::host::test
{
namespace
{

juce::MemoryBlock stateOf(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation(block);
    return block;
}

} // namespace

using State = HostedPluginTest;

TEST_F(State, FreshInstanceStoresDefaults)
{
    const auto tree = pluginTreeOfVst3State(stateOf(plugin()));
    ASSERT_NE(tree, nullptr);

    EXPECT_EQ(tree->getTagName(), "PARAMS");
    // 0.3 held as a float and widened to a double reads 0.300000011920929, so the text is compared
    // by its first digits and not as "0.3".
    EXPECT_TRUE(tree->getStringAttribute("randomAmount").startsWith("0.3000000119"));
    EXPECT_EQ(tree->getStringAttribute("preset"), "0");
    EXPECT_EQ(tree->getStringAttribute("presetName"), "Init");
    const int parameters = static_cast<int>(nimbet::test::expectedParameters.size());
    // One child per parameter comes first, then EXTRA and VARY in that order: with 10 parameters
    // they would sit at indices 10 and 11 of 12 children.
    EXPECT_EQ(tree->getNumChildElements(), parameters + 2);

    const auto* extra = tree->getChildElement(parameters);
    const auto* vary = tree->getChildElement(parameters + 1);
    ASSERT_NE(extra, nullptr);
    ASSERT_NE(vary, nullptr);
    EXPECT_EQ(extra->getTagName(), "EXTRA");
    EXPECT_EQ(vary->getTagName(), "VARY");
    EXPECT_EQ(extra->getNumAttributes() + vary->getNumAttributes(), 0);
}

TEST_F(State, RoundTripThroughTheWrapperKeepsEverything)
{
    // The program is chosen before the parameters move, and the loop skips the Program parameter,
    // so it does not set another program itself. The values run from 0.1 to 0.803 in steps of
    // 0.037 and start over after 20 parameters, which keeps them within 0 to 1 and makes
    // neighbours differ.
    plugin().setCurrentProgram(6);
    int step = 0;
    for (auto* parameter : plugin().getParameters())
        if (parameter != &parameterNamed("Program"))
            parameter->setValueNotifyingHost(0.1f + 0.037f * static_cast<float>(step++ % 20));

    // What only the plug-in's own controls set: the preset name, Random amount and vary state.
    auto tree = pluginTreeOfVst3State(stateOf(plugin()));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getIntAttribute("preset"), 6);
    tree->setAttribute("presetName", "Hosted Sound");
    tree->setAttribute("randomAmount", 0.7);
    tree->getChildByName("VARY")->setAttribute("size", 0.25);
    tree->getChildByName("VARY")->setAttribute("vx_rate", 4);
    const auto stored = vst3StateWithPluginTree(stateOf(plugin()), *tree);

    // The state goes into a new instance, since the first one already holds these parameter values
    // and would hide a restore that does nothing.
    auto second = loadPlugin(builtBundle());
    ASSERT_NE(second.instance, nullptr) << second.error;
    second.instance->setStateInformation(stored.getData(), (int)stored.getSize());
    EXPECT_EQ(second.instance->getCurrentProgram(), 6);

    // The restored plug-in stores exactly what it was given: every parameter, program, preset
    // name, Random amount, vary ranges and rate.
    const auto restored = pluginTreeOfVst3State(stateOf(*second.instance));
    ASSERT_NE(restored, nullptr);
    // Comparing the text is stricter than comparing numbers: 0.7 must not come back as
    // 0.699999988, the nearest float.
    EXPECT_EQ(restored->toString(), tree->toString());
    EXPECT_EQ(restored->getStringAttribute("presetName"), "Hosted Sound");
    EXPECT_EQ(restored->getChildByName("VARY")->getIntAttribute("vx_rate"), 4);
}

TEST_F(State, DamagedStateChangesNothing)
{
    plugin().setCurrentProgram(3);
    const auto before = pluginTreeOfVst3State(stateOf(plugin()));
    ASSERT_NE(before, nullptr);

    // Working on a copy keeps the first tree for the final comparison. One value changes along
    // with the root tag, so a plug-in that overlooked the tag and read the children would give
    // itself away.
    auto damaged = std::make_unique<juce::XmlElement>(*before);
    damaged->setTagName("SOMETHING");
    damaged->getChildElement(0)->setAttribute("value", 1.0);
    const auto blob = vst3StateWithPluginTree(stateOf(plugin()), *damaged);
    plugin().setStateInformation(blob.getData(), (int)blob.getSize());

    const auto after = pluginTreeOfVst3State(stateOf(plugin()));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->toString(), before->toString());
    EXPECT_EQ(plugin().getCurrentProgram(), 3);
}

TEST_F(State, InitProgramFromTheHostClearsTheVaryState)
{
    auto tree = pluginTreeOfVst3State(stateOf(plugin()));
    ASSERT_NE(tree, nullptr);
    tree->getChildByName("VARY")->setAttribute("spray", 0.4);
    tree->getChildByName("VARY")->setAttribute("vx_rate", 2);
    tree->setAttribute("preset", 4);
    const auto stored = vst3StateWithPluginTree(stateOf(plugin()), *tree);
    plugin().setStateInformation(stored.getData(), (int)stored.getSize());
    // Proves the edited state was taken in. A fresh instance has an empty VARY anyway, so the
    // checks below would mean little after an ignored restore.
    ASSERT_EQ(plugin().getCurrentProgram(), 4);

    plugin().setCurrentProgram(0);

    const auto after = pluginTreeOfVst3State(stateOf(plugin()));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getChildByName("VARY")->getNumAttributes(), 0);
    EXPECT_EQ(after->getStringAttribute("presetName"), "Init");
    EXPECT_EQ(plugin().getCurrentProgram(), 0);
}

// As a plug-in validator checks it: values set anywhere (switches and lists between their steps
// too), the state stored, every value moved again, the state restored. Each value the host sees must
// then be exactly what the state holds: from a fresh instance, the values it had; from random values,
// their stored plain values as the plug-in itself reads them in (a stepped value's step).
TEST_F(State, EveryHostVisibleValueComesBackExactlyAfterRestore)
{
    std::vector<juce::AudioProcessorParameter*> parameters;
    // The effect's own parameters: not the wrapper's program and bypass parameters.
    for (auto* parameter : plugin().getParameters())
        if (parameter != &parameterNamed("Program") && parameter != plugin().getBypassParameter())
            parameters.push_back(parameter);
    ASSERT_EQ(parameters.size(), nimbet::test::expectedParameters.size());

    const auto values = [&]
    {
        std::vector<float> read;
        for (auto* parameter : parameters)
            read.push_back(parameter->getValue());
        return read;
    };
    const auto setAllRandomly = [&](juce::Random& random)
    {
        for (auto* parameter : parameters)
            parameter->setValueNotifyingHost(random.nextFloat());
    };
    // What the stored tree says of each parameter, through the plug-in's own reading of its plain value.
    const auto heldBy = [&](const juce::MemoryBlock& state)
    {
        std::map<juce::AudioProcessorParameter*, float> held;
        const auto tree = pluginTreeOfVst3State(state);
        for (const auto* child : tree->getChildWithTagNameIterator("PARAM"))
        {
            auto* parameter = findParameter(plugin(), child->getStringAttribute("id"));
            const auto plain = child->getStringAttribute("value");
            if (parameter == nullptr)
                continue;
            // A discrete parameter is stored as its step index, which maps to 0 to 1 by dividing
            // by the last index: index 2 of 4 steps gives 2 / 3, about 0.667. Asking for more than
            // one step keeps the divisor above zero.
            if (const auto steps = parameter->getNumSteps(); parameter->isDiscrete() && steps > 1)
                held[parameter] = static_cast<float>(plain.getIntValue()) / static_cast<float>(steps - 1);
            else
                held[parameter] = parameter->getValueForText(plain);
        }
        return held;
    };

    for (const auto seed : {3, 17, 99, 1234})
    {
        juce::Random random(seed);

        // The very first pass meets an untouched instance. For later seeds the "fresh" pass starts
        // from what the previous restore left, where stepped values already sit on their steps, so
        // the comparison with the earlier values still applies.
        for (const auto startRandomly : {false, true})
        {
            SCOPED_TRACE("seed " + juce::String(seed) + (startRandomly ? ", random start" : ", fresh start"));
            if (startRandomly)
                setAllRandomly(random);

            const auto before = values();
            const auto stored = stateOf(plugin());
            const auto held = heldBy(stored);
            ASSERT_EQ(held.size(), parameters.size());

            // Moves the values away from the stored ones, so that a restore which changes nothing
            // cannot pass.
            setAllRandomly(random);
            plugin().setStateInformation(stored.getData(), static_cast<int>(stored.getSize()));

            const auto restored = values();
            for (size_t i = 0; i < parameters.size(); ++i)
            {
                SCOPED_TRACE(parameters[i]->getName(64));
                const auto expected = held.at(parameters[i]);
                if (parameters[i]->isDiscrete())
                    EXPECT_EQ(restored[i], expected);
                else
                    EXPECT_NEAR(restored[i], expected, 1e-6f);

                // After a random start a stepped parameter may have reported a value between two
                // steps, which the state does not keep, so the earlier values are compared for the
                // other start alone.
                if (!startRandomly)
                {
                    EXPECT_NEAR(restored[i], before[i], 1e-6f);
                }
            }
        }
    }
}

} // namespace nimbet::host::test
