/*
 * Keeps one long-lived processor and the checks run on it after an input. `get` builds it on first
 * use; a target then calls `restoreBaseline`, feeds its input and calls `checkConsistent`. That
 * order matters because the processor carries its state from one input to the next. Both calls
 * drain the message queue, so posted work gets its turn before the result is judged.
 */
#pragma once

// One processor for the whole run, reset to a known state before every input, and the checks
// every target makes afterwards. A failed check aborts, which libFuzzer reports as a crash.

#include "effect/DirizAzurovaProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace juce
{
// JUCE defines this without a public header for it; the parameter type must match or linking
// fails.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace fuzz_support
{

struct Fixture
{
    static Fixture& get()
    {
        static Fixture fixture;
        return fixture;
    }

    void restoreBaseline()
    {
        processor.setStateInformation(baseline.getData(), static_cast<int>(baseline.getSize()));
        pumpMessages();
    }

    void checkConsistent()
    {
        pumpMessages();

        // The comparison is negated so that a NaN, which fails both tests, is caught as well.
        for (auto* parameter : processor.getParameters())
            if (!(parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f))
                fail("parameter outside its range");

        juce::AudioBuffer<float> buffer(2, 64);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample(c, i, 0.5f * std::sin(0.05f * static_cast<float>(i)));
        juce::MidiBuffer midi;
        processor.processBlock(buffer, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (!std::isfinite(buffer.getSample(c, i)))
                    fail("audio not finite");

        // Whatever was applied must store and restore again.
        juce::MemoryBlock stored;
        processor.getStateInformation(stored);
        if (juce::AudioProcessor::getXmlFromBinary(stored.getData(), static_cast<int>(stored.getSize())) ==
            nullptr)
            fail("state cannot be stored");
    }

    // Declared before the processor: members are built in this order and destroyed in reverse, so
    // JUCE outlives the processor.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::TemporaryFile folder;
    juce::File presetFile;
    diriz_azurova::DirizAzurovaProcessor processor;
    juce::MemoryBlock baseline;

private:
    Fixture()
    {
        folder.getFile().createDirectory();
        presetFile = folder.getFile().getChildFile("Fuzz.vxpreset");
        processor.setUserPresetFolder(folder.getFile());
        processor.prepareToPlay(48000.0, 64);
        processor.setCurrentProgram(3);
        // Puts a vary range into the baseline, so a reset restores more than plain parameter
        // values.
        processor.getVary().setAmount(processor.getVary().indexOf("size"), 0.3f);
        processor.getStateInformation(baseline);
    }

    ~Fixture() { folder.getFile().deleteRecursively(); }

    static void pumpMessages()
    {
        // Bounded, since handling a message may post another and the loop might never end.
        for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue(true); ++i)
        {
        }
    }

    [[noreturn]] static void fail(const char* what)
    {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
};

} // namespace fuzz_support
