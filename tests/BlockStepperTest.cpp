// The block stepper alone: how blocks are cut into the steps the effect hears, and the order in which it
// calls its client.
#include "framework/processor/BlockStepper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using ambient::BlockStepper;
using ambient::Transport;

struct Recorder : BlockStepper::Client
{
    void startAgain(double ppq) override { calls.push_back("again@" + std::to_string(ppq)); }
    void beginStep(const Transport& transport, int stepSamples, double) override
    {
        calls.push_back("step" + std::to_string(stepSamples));
        stepPositions.push_back(transport.ppqPosition.value_or(-1.0));
    }
    void startEffectAgain(double) override { calls.push_back("effect"); }
    void processPiece(int offset, int length) override
    {
        calls.push_back(std::to_string(offset) + "+" + std::to_string(length));
        processed += length;
    }

    std::vector<std::string> calls;
    std::vector<double> stepPositions;
    int processed = 0;
};

Transport playingAt(double ppq)
{
    Transport transport;
    transport.bpm = 120.0;
    transport.isPlaying = true;
    transport.ppqPosition = ppq;
    return transport;
}
} // namespace

TEST(BlockStepper, AWholeBlockIsOneStepUnlessRepeatable)
{
    BlockStepper stepper;
    stepper.prepare(48000.0);
    Recorder client;
    stepper.process(100, playingAt(0.0), false, false, 48000.0, client);
    EXPECT_EQ(client.calls, (std::vector<std::string>{"step100", "0+100"}));
    EXPECT_TRUE(stepper.currentStep().starts);
    EXPECT_EQ(stepper.currentStep().samples, 100);
}

// Repeatable: steps of 64 from the start of playback whatever the host's blocks, the effect started again
// after the first step's values, and the song position of each step counted on from the start.
TEST(BlockStepper, RepeatableStepsFollowThePlaybackNotTheBlocks)
{
    for (const int blockSize : {1, 37, 64, 100, 512})
    {
        SCOPED_TRACE(blockSize);
        BlockStepper stepper;
        stepper.prepare(48000.0);
        Recorder client;
        double ppq = 0.0;
        for (int done = 0; done < 640; done += blockSize)
        {
            const int n = std::min(blockSize, 640 - done);
            stepper.process(n, playingAt(ppq), true, false, 48000.0, client);
            ppq += n * 120.0 / 60.0 / 48000.0;
        }

        EXPECT_EQ(client.processed, 640);
        EXPECT_EQ(client.calls[0], "again@0.000000");
        EXPECT_EQ(client.calls[1], "step64");
        EXPECT_EQ(client.calls[2], "effect");
        ASSERT_EQ(client.stepPositions.size(), 10u);
        for (size_t k = 0; k < client.stepPositions.size(); ++k)
            EXPECT_DOUBLE_EQ(client.stepPositions[k], static_cast<double>(k) * 64.0 * 2.0 / 48000.0) << k;
    }
}
