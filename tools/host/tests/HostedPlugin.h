/*
 * A gtest fixture that gives each test its own freshly loaded plug-in. SetUp ends the test when
 * loading fails, so test bodies may use plugin() without checking the instance.
 */
#pragma once

// Loads the module this build made, once per test.

#include "tools/host/PluginLoader.h"

#include <gtest/gtest.h>

namespace nimbet::host::test
{

inline juce::File builtBundle()
{
    return juce::File(NIMBET_TEST_PLUGIN);
}

class HostedPluginTest : public testing::Test
{
protected:
    void SetUp() override
    {
        loaded = loadPlugin(builtBundle());
        ASSERT_NE(loaded.instance, nullptr) << loaded.error;
    }

    juce::AudioPluginInstance& plugin() { return *loaded.instance; }

    // The name must match exactly, case included. A miss records a failure and returns the first
    // parameter, because a reference has to refer to something.
    juce::AudioProcessorParameter& parameterNamed(const juce::String& name)
    {
        for (auto* parameter : plugin().getParameters())
            if (parameter->getName(1024) == name)
                return *parameter;

        ADD_FAILURE() << "no parameter named " << name;
        return *plugin().getParameters().getFirst();
    }

    LoadedPlugin loaded;
};

} // namespace nimbet::host::test
