// The grain engine inside the processor: parameter wiring, determinism and the real-time promise over
// the whole block path (frame, vary, engine).
#include "AllocationCounter.h"
#include "GrainTestSignals.h"
#include "effect/DirizAzurovaProcessor.h"
#include "tests/EngineViews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace diriz_azurova;

namespace
{
// Takes the value in the parameter's own units, such as -6 for output, and converts it to the 0 to
// 1 range that the host call expects. On an unknown id the assertion leaves only this helper; the
// calling test is marked failed but runs on.
void setPlain(DirizAzurovaProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter(id);
    ASSERT_NE(parameter, nullptr) << id;
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

// Renders numBlocks blocks of test signal through the processor, returning the left channel.
std::vector<float> render(DirizAzurovaProcessor& processor, int numBlocks, int blockSize)
{
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    // A new signal for each call, so two renders of equal length start from the same input and can
    // be compared sample by sample.
    grain_test::TestSignal signal;
    std::vector<float> out;
    for (int b = 0; b < numBlocks; ++b)
    {
        // The processor writes its output over the input, so the buffer has to be filled again
        // before each block.
        signal.fill(buffer.getWritePointer(0), buffer.getWritePointer(1), blockSize);
        processor.processBlock(buffer, midi);
        out.insert(out.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + blockSize);
    }
    return out;
}
} // namespace

TEST(GrainProcessor, ReadsEveryParameterIntoTheEngine)
{
    DirizAzurovaProcessor processor;
    // Apart from the on/off switches, no two parameters share a value, so two ids wired to each
    // other's fields would show up below.
    const std::pair<const char*, float> settings[] = {
        {"count", 23.0f},   {"size", 345.0f},     {"shape", 2.0f},      {"spray", 12.0f},
        {"spread", 44.0f},  {"transpose", -7.0f}, {"pitchMode", 3.0f},  {"pitchRand", 33.0f},
        {"freeze", 1.0f},   {"reverse", 1.0f},    {"feedback", 70.0f},  {"voidSize", 15.0f},
        {"voidMix", 80.0f}, {"mix", 65.0f},       {"output", -6.0f},    {"engine", 1.0f},
        {"density", 42.0f}, {"revChance", 20.0f}, {"sizeJitter", 5.0f}, {"freePitch", 1.0f},
        {"voidTone", 90.0f}};
    for (const auto& [id, value] : settings)
        setPlain(processor, id, value);

    processor.prepareToPlay(48000.0, 512);
    // One short block is enough for the settings to be looked at afterwards; the audio it returns
    // is not used.
    render(processor, 1, 64);
    const auto& s = inspect(processor.getGrainEngine()).currentSettings();
    EXPECT_EQ(s.count, 23);
    EXPECT_FLOAT_EQ(s.size, 345.0f);
    EXPECT_EQ(s.shape, 2);
    // Percentages reach the engine as fractions, here 12 to 0.12, while size and density keep
    // their plain numbers.
    EXPECT_FLOAT_EQ(s.spray, 0.12f);
    EXPECT_FLOAT_EQ(s.spread, 0.44f);
    EXPECT_EQ(s.transpose, -7);
    EXPECT_EQ(s.pitchMode, 3);
    EXPECT_FLOAT_EQ(s.pitchRandom, 0.33f);
    EXPECT_TRUE(s.freeze);
    EXPECT_TRUE(s.reverse);
    EXPECT_FLOAT_EQ(s.feedback, 0.7f);
    EXPECT_FLOAT_EQ(s.voidSize, 0.15f);
    EXPECT_FLOAT_EQ(s.voidMix, 0.8f);
    EXPECT_TRUE(s.densityEngine);
    EXPECT_FLOAT_EQ(s.density, 42.0f);
    EXPECT_FLOAT_EQ(s.reverseChance, 0.2f);
    EXPECT_FLOAT_EQ(s.sizeJitter, 0.05f);
    EXPECT_TRUE(s.freePitch);
    EXPECT_FLOAT_EQ(s.voidTone, 0.9f);
    EXPECT_EQ(s.sampleRate, 48000.0f);
    // The ramp's target is checked, not its momentary value, which may still be on its way after
    // 64 samples.
    EXPECT_FLOAT_EQ(inspect(processor.getGrainEngine()).mixRamp().targetValue(), 0.65f);
    // Output is set in decibels and applied as a gain: -6 gives 10^(-0.3), about 0.501.
    EXPECT_FLOAT_EQ(inspect(processor.getGrainEngine()).outputRamp().targetValue(),
                    std::pow(10.0f, -6.0f / 20.0f));
}

TEST(GrainProcessor, MatchesTheBareEngineAndIsDeterministic)
{
    std::vector<float> outputs[2];
    GrainParameterValues heard;
    // Each pass builds its own processor, so no state carries over and equal outputs can only come
    // from equal input and parameters.
    for (auto& out : outputs)
    {
        DirizAzurovaProcessor processor;
        setPlain(processor, "pitchRand", 50.0f);
        setPlain(processor, "feedback", 30.0f);
        processor.prepareToPlay(44100.0, 256);
        // The values as the processor itself reads them, kept so that the bare engine below runs
        // with exactly the same numbers.
        heard = processor.readGrainParameters();
        out = render(processor, 400, 256);
    }
    // Exact equality with no tolerance, over 400 * 256 = 102400 samples of the left channel.
    EXPECT_TRUE(outputs[0] == outputs[1]);

    // The processor adds nothing of its own around the engine.
    auto engine = std::make_unique<GrainEngine>();
    engine->prepare(44100.0, heard);
    std::vector<float> bare;
    grain_test::TestSignal signal;
    // Same signal from its start, same rate, length and block size as the processor's render; a
    // difference in any of them could change the samples.
    grain_test::run(*engine, heard, signal, 400 * 256, 256, &bare);
    EXPECT_TRUE(bare == outputs[0]);
}

TEST(GrainProcessor, BlockPathNeverAllocatesThroughParameterChangesEngineSwitchesAndFreeze)
{
    DirizAzurovaProcessor processor;
    // Prepared for 8192, the largest entry in the sizes below, so no block exceeds what was
    // announced.
    processor.prepareToPlay(48000.0, 8192);
    juce::AudioBuffer<float> buffer(2, 8192);
    juce::MidiBuffer midi;
    grain_test::TestSignal signal;
    const int sizes[] = {512, 1, 64, 8192, 3, 1000, 256};

    std::size_t allocations = 0;
    for (int b = 0; b < 500; ++b)
    {
        // The multipliers make the values jump about between blocks but stay in range: count goes
        // 1, 8, 15 and so on, wrapping within 1 to 64.
        setPlain(processor, "count", static_cast<float>(1 + (b * 7) % 64));
        setPlain(processor, "size", static_cast<float>(30 + (b * 37) % 970));
        // The switches run at different periods, so they meet in many combinations: the engine
        // flips every 20 blocks, while freeze is on for 13 blocks and off for the next 26.
        setPlain(processor, "engine", (b / 20) % 2 == 0 ? 0.0f : 1.0f);
        setPlain(processor, "freeze", (b / 13) % 3 == 0 ? 1.0f : 0.0f);
        setPlain(processor, "pitchMode", static_cast<float>(b % 5));
        setPlain(processor, "pitchRand", static_cast<float>((b * 11) % 101));
        setPlain(processor, "voidSize", static_cast<float>((b * 3) % 101));
        setPlain(processor, "voidTone", static_cast<float>((b * 5) % 101));
        setPlain(processor, "feedback", static_cast<float>((b * 13) % 96));
        setPlain(processor, "mix", static_cast<float>((b * 17) % 101));
        setPlain(processor, "output", static_cast<float>((b % 37) - 24));
        const int n = sizes[b % 7];
        // The last argument keeps the existing storage when it is large enough, so the buffer
        // shrinks and grows within its first 8192 samples.
        buffer.setSize(2, n, false, false, true);
        signal.fill(buffer.getWritePointer(0), buffer.getWritePointer(1), n);

        // Created only after the parameters, buffer and signal are ready, so whatever those steps
        // allocate is not counted. It lasts until the end of the loop body and covers processBlock
        // alone.
        nimbet_test::AllocationCounter counter;
        processor.processBlock(buffer, midi);
        allocations += counter.count();
    }
    EXPECT_EQ(allocations, 0u);
}

TEST(GrainProcessor, OneInstanceAt48kHzTakesAtMostSixMebibytes)
{
    // Everything an instance asks the heap for while it is built and prepared, frees not subtracted:
    // an upper bound of what it holds. The capture buffer alone is 4 MiB.
    nimbet_test::AllocationCounter counter;
    auto processor = std::make_unique<DirizAzurovaProcessor>();
    processor->prepareToPlay(48000.0, 512);
    const auto total = counter.bytes() + sizeof(DirizAzurovaProcessor);
    EXPECT_LE(total, std::size_t{6} << 20) << total << " bytes";
    // The lower limit guards the measurement itself: a counter that missed the capture buffer
    // would pass the upper limit without proving anything.
    EXPECT_GE(total, std::size_t{4} << 20);
}
