// Repeatable renders through the built VST3, as a DAW bounces a project: the setting comes with the
// project's state, and two renders from the song's start give the same samples in any block size.
#include "tools/host/BlockRenderer.h"
#include "tools/host/Vst3HostState.h"
#include "tools/host/tests/HostedPlugin.h"

namespace nimbet::host::test
{

namespace
{

juce::AudioBuffer<float> phrase(double sampleRate)
{
    juce::AudioBuffer<float> signal(2, static_cast<int>(1.5 * sampleRate));
    juce::Random random(5);
    for (int i = 0; i < signal.getNumSamples(); ++i)
    {
        const auto tone = static_cast<float>(std::sin(0.037 * i));
        signal.setSample(0, i, 0.4f * tone + 0.1f * (random.nextFloat() - 0.5f));
        signal.setSample(1, i, 0.4f * tone - 0.1f * (random.nextFloat() - 0.5f));
    }
    return signal;
}

bool sameSamples(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample(channel, i) != b.getSample(channel, i))
                return false;
    return true;
}

} // namespace

class RepeatableHost : public HostedPluginTest
{
protected:
    // A busy patch, then the project's state with Repeatable set as the host stores it.
    void restoreProject(bool repeatable)
    {
        parameterNamed("Mix").setValueNotifyingHost(1.0f);
        parameterNamed("Spray").setValueNotifyingHost(0.8f);
        parameterNamed("Pitch Random").setValueNotifyingHost(0.6f);
        parameterNamed("Feedback").setValueNotifyingHost(0.4f);
        parameterNamed("Sync").setValueNotifyingHost(1.0f);
        parameterNamed("Grain Engine").setValueNotifyingHost(1.0f);

        juce::MemoryBlock state;
        plugin().getStateInformation(state);
        auto tree = pluginTreeOfVst3State(state);
        ASSERT_NE(tree, nullptr);
        if (repeatable)
            tree->setAttribute("repeatable", 1);
        const auto project = vst3StateWithPluginTree(state, *tree);
        plugin().setStateInformation(project.getData(), static_cast<int>(project.getSize()));
    }

    RenderResult render(int blockSize)
    {
        RenderSettings settings;
        settings.sampleRate = 48000.0;
        settings.blockSize = blockSize;
        settings.tempoBpm = 132.0;
        return renderThrough(plugin(), phrase(settings.sampleRate), settings);
    }
};

TEST_F(RepeatableHost, TwoRendersOfTheProjectAreIdenticalInAnyBlockSize)
{
    restoreProject(true);
    const auto first = render(512);
    ASSERT_TRUE(first.error.isEmpty()) << first.error;
    EXPECT_TRUE(sameSamples(first.output, render(512).output));
    EXPECT_TRUE(sameSamples(first.output, render(37).output));
    EXPECT_TRUE(sameSamples(first.output, render(64).output));

    // The project keeps the setting when the host stores it again.
    juce::MemoryBlock state;
    plugin().getStateInformation(state);
    const auto tree = pluginTreeOfVst3State(state);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->getBoolAttribute("repeatable"));
}

TEST_F(RepeatableHost, WithoutItTheSecondRenderDiffers)
{
    restoreProject(false);
    const auto first = render(512);
    ASSERT_TRUE(first.error.isEmpty()) << first.error;
    EXPECT_FALSE(sameSamples(first.output, render(512).output));
}

} // namespace nimbet::host::test
