/*
 * Drives a hosted plug-in as a host's controls would: values go in as parsed text inside a change
 * gesture, programs are chosen by name, and a silent block makes pending changes arrive. A failed
 * lookup records a test failure and returns only from the helper, so the calling test carries on.
 */
#include "tests/formats/HostedFormats.h"

#include "tools/host/ParameterLookup.h"

namespace nimbet::formats::test
{

void setParameter(juce::AudioPluginInstance& plugin, const juce::String& id, const juce::String& value)
{
    auto* parameter = host::findParameter(plugin, id);
    ASSERT_NE(parameter, nullptr) << id;
    const auto parsed = host::parseParameterValue(*parameter, value);
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(parsed.normalised);
    parameter->endChangeGesture();
}

void selectProgram(juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        if (plugin.getProgramName(i) == name)
            return plugin.setCurrentProgram(i);

    FAIL() << "no program " << name;
}

void runOneBlock(juce::AudioPluginInstance& plugin)
{
    // processBlock works in place, so the buffer must hold the larger of the two channel counts.
    const int channels = std::max(plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block(channels, plugin.getBlockSize() > 0 ? plugin.getBlockSize() : 512);
    block.clear();
    juce::MidiBuffer midi;
    plugin.processBlock(block, midi);
}

} // namespace nimbet::formats::test
