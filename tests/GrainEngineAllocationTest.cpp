// The engine's block processing must never touch the heap: checked with a counting global allocator
// that only counts on the thread that armed it, while armed.
#include "AllocationCounter.h"
#include "GrainTestSignals.h"

#include <gtest/gtest.h>

#include <memory>

using namespace diriz_azurova;

TEST(GrainEngineRealTime, BlockProcessingNeverAllocates)
{
    GrainParameterValues params;
    auto engine = std::make_unique<GrainEngine>();
    engine->prepare(48000.0, params);
    grain_test::StereoBlock block(8192);
    grain_test::TestSignal signal;

    const int sizes[] = {1, 64, 512, 8192, 3, 1000};
    std::size_t allocations = 0;
    for (int b = 0; b < 600; ++b)
    {
        // Parameter changes, engine switches and freeze toggles between blocks.
        params.count = static_cast<float>(1 + (b * 7) % 64);
        params.size = static_cast<float>(30 + (b * 37) % 970);
        params.engine = (b / 20) % 2 == 0 ? 0.0f : 1.0f;
        params.freeze = (b / 13) % 3 == 0 ? 1.0f : 0.0f;
        params.pitchMode = static_cast<float>(b % 5);
        params.pitchRand = static_cast<float>((b * 11) % 101);
        params.freePitch = (b / 7) % 2 == 0 ? 0.0f : 1.0f;
        params.voidSize = static_cast<float>((b * 3) % 101);
        params.voidTone = static_cast<float>((b * 5) % 101);
        params.shape = static_cast<float>(b % 4);
        params.reverse = (b / 17) % 2 == 0 ? 0.0f : 1.0f;
        params.feedback = static_cast<float>((b * 13) % 96);
        params.mix = static_cast<float>((b * 17) % 101);
        params.output = static_cast<float>((b % 37) - 24);
        const int n = sizes[b % 6];
        signal.fill(block.left.data(), block.right.data(), n);

        nimbet_test::AllocationCounter counter;
        engine->process(block.left.data(), block.right.data(), n, params);
        allocations += counter.count();
    }
    EXPECT_EQ(allocations, 0u);
}
