/*
 * Checks what the base processor does around an effect's audio hook, which bus layouts it accepts,
 * and how effective parameter values relate to the raw ones. The frame tests send a ramp through
 * processBlock of a probe whose hook copies what it receives, then compare that copy or the buffer
 * itself with the ramp. The parameter tests use the real effect processor and look at the pointers
 * it hands out as well as the values behind them.
 */
#include "effect/DirizAzurovaProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A minimal effect that records what the frame hands its hook.
class ProbeProcessor : public ambient::BaseProcessor
{
public:
    ProbeProcessor()
        : ambient::BaseProcessor(diriz_azurova::makeLayout(), "probe", 0xff000000, {}, 1.0)
    {
    }

    // The probe needs no preparation, so the frame tests call processBlock straight after
    // construction.
    void prepareToPlay(double, int) override {}

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override
    {
        return acceptAnyLayout || ambient::BaseProcessor::isBusesLayoutSupported(layouts);
    }

    // Set this before setBusesLayout, which asks isBusesLayoutSupported and would otherwise refuse
    // the unusual layout.
    bool acceptAnyLayout = false;

    int hookCalls = 0;
    bool denormalsFlushedInHook = false;
    std::vector<std::vector<float>> seen;

protected:
    void processAudio(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        ++hookCalls;
        // Read inside the hook because the frame puts the previous mode back before processBlock
        // returns.
        denormalsFlushedInHook = juce::FloatVectorOperations::areDenormalsDisabled();
        // Holds the latest block alone, as copies, so later changes to the buffer do not alter
        // what the hook saw.
        seen.clear();
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            seen.emplace_back(buffer.getReadPointer(c), buffer.getReadPointer(c) + buffer.getNumSamples());
    }
};

// Sample i of channel c is (c + 1) * 0.01 * (i + 1), so channel 1 at index 5 holds 2 * 0.01 * 6 =
// 0.12. No sample is zero and no two channels are alike, which makes both a cleared and a copied
// channel detectable.
juce::AudioBuffer<float> makeRamp(int channels, int samples)
{
    juce::AudioBuffer<float> buffer(channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample(c, i, (float)(c + 1) * 0.01f * (float)(i + 1));
    return buffer;
}

TEST(BlockFrame, StereoReachesTheHookUnchanged)
{
    ProbeProcessor processor;
    auto buffer = makeRamp(2, 32);
    juce::MidiBuffer midi;

    processor.processBlock(buffer, midi);

    ASSERT_EQ(processor.hookCalls, 1);
    EXPECT_FLOAT_EQ(processor.seen[0][5], 0.06f);
    EXPECT_FLOAT_EQ(processor.seen[1][5], 0.12f);
}

TEST(BlockFrame, MonoInputIsCopiedToTheRightChannel)
{
    ProbeProcessor processor;
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference(0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE(processor.setBusesLayout(layout));
    ASSERT_EQ(processor.getTotalNumInputChannels(), 1);

    // The right channel starts out at twice the left one, so the two can match in the hook only if
    // the frame overwrote it.
    auto buffer = makeRamp(2, 16);
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);

    ASSERT_EQ(processor.hookCalls, 1);
    EXPECT_EQ(processor.seen[1], processor.seen[0]);
}

TEST(BlockFrame, OutputChannelsWithoutAnInputAreCleared)
{
    // Only a host that ignores the layout check can get here; the frame must still not pass
    // stale buffer contents on as audio.
    ProbeProcessor processor;
    processor.acceptAnyLayout = true;
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference(0) = juce::AudioChannelSet::disabled();
    ASSERT_TRUE(processor.setBusesLayout(layout));
    ASSERT_EQ(processor.getTotalNumInputChannels(), 0);

    // Two outputs plus one extra channel: the first two must come back silent, while channel 2
    // keeps its ramp value 3 * 0.01 * 4 = 0.12 at index 3.
    auto buffer = makeRamp(3, 8);
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);

    ASSERT_EQ(processor.hookCalls, 1);
    EXPECT_EQ(buffer.getMagnitude(0, 0, 8), 0.0f);
    EXPECT_EQ(buffer.getMagnitude(1, 0, 8), 0.0f);
    EXPECT_FLOAT_EQ(buffer.getSample(2, 3), 0.12f)
        << "a channel past the outputs is not the frame's to clear";
}

TEST(BlockFrame, OneChannelBufferIsLeftAloneAndSkipsTheHook)
{
    ProbeProcessor processor;
    auto buffer = makeRamp(1, 16);
    // Taken before the call, since processBlock works on the buffer in place.
    const auto before = std::vector<float>(buffer.getReadPointer(0), buffer.getReadPointer(0) + 16);
    juce::MidiBuffer midi;

    processor.processBlock(buffer, midi);

    EXPECT_EQ(processor.hookCalls, 0);
    EXPECT_EQ(std::vector<float>(buffer.getReadPointer(0), buffer.getReadPointer(0) + 16), before);
}

TEST(BlockFrame, DenormalsAreFlushedInsideAndTheModeIsRestoredAfter)
{
    ProbeProcessor processor;
    // Through JUCE, which knows each processor's control register (MXCSR on x86-64, FPCR on aarch64).
    using juce::FloatVectorOperations;
    const bool flushedBefore = FloatVectorOperations::areDenormalsDisabled();
    // Starting with denormals enabled means that a true flag in the hook can come only from the
    // frame, and that a false one afterwards shows the restore.
    FloatVectorOperations::disableDenormalisedNumberSupport(false);
    ASSERT_FALSE(FloatVectorOperations::areDenormalsDisabled());

    auto buffer = makeRamp(2, 4);
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);

    EXPECT_TRUE(processor.denormalsFlushedInHook);
    EXPECT_FALSE(FloatVectorOperations::areDenormalsDisabled());
    // The mode belongs to the thread and would otherwise carry over into the tests that run after
    // this one.
    FloatVectorOperations::disableDenormalisedNumberSupport(flushedBefore);
}

TEST(BusLayouts, StereoOutWithStereoOrMonoInOnly)
{
    ProbeProcessor processor;
    using Set = juce::AudioChannelSet;

    struct Case
    {
        Set in, out;
        bool supported;
    } cases[] = {
        {Set::stereo(), Set::stereo(), true},
        {Set::mono(), Set::stereo(), true},
        {Set::disabled(), Set::stereo(), false},
        {Set::stereo(), Set::mono(), false},
        {Set::mono(), Set::mono(), false},
        {Set::createLCR(), Set::stereo(), false},
        {Set::stereo(), Set::create5point1(), false},
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // One bus each way, matching the processor's own bus counts; JUCE refuses a layout with
        // other counts before it looks at the channel sets.
        layout.inputBuses.add(c.in);
        layout.outputBuses.add(c.out);
        EXPECT_EQ(processor.checkBusesLayoutSupported(layout), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST(EffectiveValues, SwitchAndChoiceReadTheRawValueAndUnknownIdsGiveNull)
{
    diriz_azurova::DirizAzurovaProcessor processor;

    // These comparisons are between pointers, not values: for switches and choices the effective
    // value is the very same atomic as the raw one.
    for (const auto* id : {"lock", "freeze", "reverse", "freePitch", "shape", "pitchMode", "engine"})
        EXPECT_EQ(processor.getEffectiveParameterValue(id), processor.parameters.getRawParameterValue(id))
            << id;

    // Continuous and whole-number parameters have an atomic of their own, so the pointers differ
    // even while the values agree.
    for (const auto* id : {"count", "size", "transpose", "voidTone"})
        EXPECT_NE(processor.getEffectiveParameterValue(id), processor.parameters.getRawParameterValue(id))
            << id;

    EXPECT_EQ(processor.getEffectiveParameterValue("nonsense"), nullptr);
    EXPECT_EQ(processor.getEffectiveParameterValue(""), nullptr);
}

TEST(EffectiveValues, AHostChangeIsVisibleBeforeTheNextBlock)
{
    diriz_azurova::DirizAzurovaProcessor processor;
    // Both pointers are fetched once and read again after the changes, so the processor has to
    // update the atomics in place. No block is processed in this test, which leaves the parameter
    // change itself as the trigger.
    const auto* size = processor.getEffectiveParameterValue("size");
    const auto* count = processor.getEffectiveParameterValue("count");
    ASSERT_FLOAT_EQ(size->load(), 160.0f);

    auto* sizeParameter = processor.parameters.getParameter("size");
    sizeParameter->setValueNotifyingHost(sizeParameter->convertTo0to1(640.0f));
    EXPECT_NEAR(size->load(), 640.0f, 1.0e-3f);

    // Integer parameters snap to whole values on the way in.
    auto* countParameter = processor.parameters.getParameter("count");
    countParameter->setValueNotifyingHost(countParameter->convertTo0to1(40.4f));
    EXPECT_FLOAT_EQ(count->load(), 40.0f);
}

TEST(EffectiveValues, WithoutRangesEveryValueEqualsItsRawValueAfterABlock)
{
    diriz_azurova::DirizAzurovaProcessor processor;
    processor.prepareToPlay(48000.0, 64);

    // The fixed seed gives the same parameter values on every run, so a failure can be repeated.
    juce::Random random(7);
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost(random.nextFloat());

    juce::AudioBuffer<float> buffer(2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    // The block runs after the changes, so this compares the values as block processing leaves
    // them, with no range set on any parameter.
    processor.processBlock(buffer, midi);

    for (const auto* id : diriz_azurova::parameterIDs)
        EXPECT_EQ(processor.getEffectiveParameterValue(id)->load(),
                  processor.parameters.getRawParameterValue(id)->load())
            << id;
}
} // namespace
