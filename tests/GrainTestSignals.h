// Small helpers shared by the grain engine tests: deterministic input signals and a block runner.
#pragma once

#include "effect/GrainEngine.h"
#include "tests/EngineViews.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace grain_test
{

inline std::unique_ptr<diriz_azurova::GrainEngine>
preparedEngine(const diriz_azurova::GrainParameterValues& params, double sampleRate = 48000.0)
{
    auto engine = std::make_unique<diriz_azurova::GrainEngine>();
    engine->prepare(sampleRate, params);
    return engine;
}

// Deterministic stereo noise with a slow sine underneath, so grains always have something to read.
struct TestSignal
{
    uint32_t state = 12345u;
    double phase = 0.0;

    void fill(float* left, float* right, int n, float level = 0.3f)
    {
        for (int i = 0; i < n; ++i)
        {
            state = state * 1664525u + 1013904223u;
            const float noise = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
            const auto tone = static_cast<float>(std::sin(phase));
            phase += 0.0287;
            left[i] = level * (0.6f * tone + 0.4f * noise);
            right[i] = level * (0.6f * tone - 0.4f * noise);
        }
    }
};

struct StereoBlock
{
    std::vector<float> left, right;
    explicit StereoBlock(int n)
        : left(static_cast<std::size_t>(n))
        , right(static_cast<std::size_t>(n))
    {
    }
};

// Runs the engine over numSamples samples in blocks of blockSize, appending the output; the callback,
// when given, may change the parameters before each block (it receives the index of the block's first
// sample).
inline void run(diriz_azurova::GrainEngine& engine, diriz_azurova::GrainParameterValues& params,
                TestSignal& signal, int numSamples, int blockSize, std::vector<float>* outLeft = nullptr,
                std::vector<float>* outRight = nullptr,
                const std::function<void(int, diriz_azurova::GrainParameterValues&)>& beforeBlock = {})
{
    StereoBlock block(blockSize);
    for (int done = 0; done < numSamples;)
    {
        const int n = std::min(blockSize, numSamples - done);
        if (beforeBlock)
            beforeBlock(done, params);
        signal.fill(block.left.data(), block.right.data(), n);
        engine.process(block.left.data(), block.right.data(), n, params);
        if (outLeft != nullptr)
            outLeft->insert(outLeft->end(), block.left.begin(), block.left.begin() + n);
        if (outRight != nullptr)
            outRight->insert(outRight->end(), block.right.begin(), block.right.begin() + n);
        done += n;
    }
}

inline int activeVoices(const diriz_azurova::GrainEngine& engine)
{
    int n = 0;
    for (int k = 0; k < diriz_azurova::numGrainVoices; ++k)
        n += inspect(engine).voice(k).active ? 1 : 0;
    return n;
}

} // namespace grain_test
