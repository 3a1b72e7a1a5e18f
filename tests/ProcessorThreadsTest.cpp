// The host may store, restore, change programs and automate from any thread while the audio thread
// runs. Nothing may crash, and once the threads stop every effective value must agree with its
// parameter and vary offset again.

#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace testing_support;

namespace
{
using diriz_azurova::DirizAzurovaProcessor;

constexpr auto runTime = std::chrono::milliseconds(2500);
constexpr int blockSize = 256;

// Call only when no other thread changes the processor: the raw value, the offsets and the
// effective value are read one after another and belong together only at rest. Parameters without
// a vary index must be heard at their raw value. Equality is exact.
void expectEffectiveValuesConsistent(DirizAzurovaProcessor& processor)
{
    const auto& vary = processor.getVary();

    for (int i = 0; i < diriz_azurova::numParameters; ++i)
    {
        const auto* id = diriz_azurova::parameterIDs[(size_t)i];
        const auto raw = processor.parameters.getRawParameterValue(id)->load();
        const auto heard = processor.getEffectiveParameterValue(id)->load();
        const auto index = vary.indexOf(id);
        const auto expected = index >= 0 ? vary.apply(index, raw, vary.getCurrentOffsets()) : raw;
        EXPECT_EQ(heard, expected) << id;
    }
}

TEST(ProcessorThreads, AudioAutomationStateAndMessageThreadsTogether)
{
    DirizAzurovaProcessor processor;
    TemporaryPresetFolder presets;
    processor.setUserPresetFolder(presets.folder);
    // Has to finish before the audio thread starts calling processBlock.
    processor.prepareToPlay(48000.0, blockSize);

    // A few states with ranges and rates to restore.
    std::vector<juce::MemoryBlock> states;
    // Gives programs 1, 3, 5 and 7 with size ranges from 0.1 to 0.4 and rates 0 to 3, so restores
    // keep changing both values and offsets.
    for (int i = 0; i < 4; ++i)
    {
        DirizAzurovaProcessor source;
        source.setCurrentProgram(1 + i * 2);
        source.getVary().setAmount(source.getVary().indexOf("size"), 0.1f * static_cast<float>(i + 1));
        source.getVary().setAmount(source.getVary().indexOf("count"), 0.5f);
        source.getVary().setRate(i);
        states.push_back(stateOf(source));
    }
    pumpMessages();

    std::atomic<bool> running{true};
    // The audio thread only counts; the assertions wait until the threads have stopped.
    std::atomic<int> blocks{0}, nonFinite{0};

    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, blockSize);
            juce::MidiBuffer midi;
            while (running)
            {
                for (int i = 0; i < blockSize; ++i)
                    for (int c = 0; c < 2; ++c)
                        buffer.setSample(c, i, 0.3f * std::sin(0.02f * static_cast<float>(i)));
                processor.processBlock(buffer, midi);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        if (!std::isfinite(buffer.getSample(c, i)))
                            ++nonFinite;
                ++blocks;
            }
        });

    std::thread automation(
        [&]
        {
            // Each thread owns its generator, since juce::Random is not made for sharing between
            // threads.
            juce::Random random(7);
            const auto& list = processor.getParameters();
            while (running)
            {
                auto* parameter = list[random.nextInt(list.size())];
                parameter->beginChangeGesture();
                parameter->setValueNotifyingHost(random.nextFloat());
                parameter->endChangeGesture();
            }
        });

    std::thread host(
        [&]
        {
            juce::Random random(11);
            for (int round = 0; running; ++round)
            {
                // Captured while other threads change values, so it may hold a mixture. Every
                // third round puts it back after another state and a program have been loaded.
                juce::MemoryBlock block;
                processor.getStateInformation(block);
                const auto& state = states[(size_t)random.nextInt(static_cast<int>(states.size()))];
                processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
                processor.setCurrentProgram(random.nextInt(processor.getNumPrograms()));
                // The results do not matter; the calls make these reads overlap with changes on
                // other threads.
                juce::ignoreUnused(processor.getCurrentPresetName(), processor.getCurrentProgram());
                if (round % 3 == 0)
                    processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
            }
        });

    // The message thread meanwhile does what the editor does.
    const auto end = std::chrono::steady_clock::now() + runTime;
    for (int round = 0; std::chrono::steady_clock::now() < end; ++round)
    {
        // Restores on the host thread post work to the message loop, and this call lets it run
        // between the edits below.
        pumpMessages();
        processor.setRandomAmount(static_cast<float>(round % 10) / 10.0f);
        processor.randomize();
        // Alternates between a range and none, so the offset on spray keeps appearing and
        // vanishing.
        processor.getVary().setAmount(processor.getVary().indexOf("spray"), round % 2 == 0 ? 0.3f : 0.0f);
        if (round % 4 == 0)
            processor.undo();
        if (round % 5 == 0)
            processor.redo();
        if (round % 7 == 0)
            processor.saveUserPreset("Stress", "");
        // Loads in rounds 3, 10, 17 and so on, three rounds after each save, so a save has been
        // attempted before the first load.
        if (round % 7 == 3)
            processor.loadUserPreset(presets.folder.getChildFile("Stress.vxpreset"));
        processor.randomizeSection({"size", "spray", "transpose"});
    }

    // The threads use these locals by reference, so all three must be joined before the results
    // are read and before anything is destroyed.
    running = false;
    audio.join();
    automation.join();
    host.join();
    // Delivers what the host thread posted after the last pump in the loop.
    pumpMessages();

    // Guards against passing without audio having really run alongside the others.
    EXPECT_GT(blocks.load(), 10);
    EXPECT_EQ(nonFinite.load(), 0);

    // One more block recomputes everything; a parameter change right after must agree at once.
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    buffer.clear();
    processor.processBlock(buffer, midi);
    expectEffectiveValuesConsistent(processor);

    // No block is processed after these two changes, so the effective values must follow from
    // setting the parameter alone.
    setPlain(processor, "size", 444.0f);
    setPlain(processor, "count", 5.0f);
    expectEffectiveValuesConsistent(processor);

    // Both comparisons are false for NaN, so this catches it as well as values out of range.
    for (auto* parameter : processor.getParameters())
        EXPECT_TRUE(parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f);
}

} // namespace
