// The void's modulation sine against the library's, over the phases it is fed and coarsely beyond, in
// each kernel build this processor runs: 1.1e-7 where multiply-adds fuse; two steps of a float just
// below 1 for the baseline, whose reduction and polynomial round at every step (it reaches 1.15e-7).
#include "effect/DspKernels.h"
#include "tests/kernels/SineProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Sines = std::function<void(const float*, float*)>;

std::vector<std::pair<const char*, Sines>> sineBuilds()
{
    // Named as the kernel set it is part of: "baseline" on x86-64, "neon" on aarch64.
    std::vector<std::pair<const char*, Sines>> builds{
        {diriz_azurova::baselineDspKernels().name, diriz_azurova::sine_probe::baselineSines}};
#if NIMBET_HAVE_AVX2_KERNELS
    if (&diriz_azurova::bestDspKernels() != &diriz_azurova::baselineDspKernels())
        builds.emplace_back("avx2", diriz_azurova::sine_probe::avx2Sines);
#endif
    return builds;
}

// The largest error over the given inputs, and where.
std::pair<double, float> worstError(const Sines& sines, const std::vector<float>& inputs)
{
    double worst = 0.0;
    float worstAt = 0.0f;
    for (std::size_t i = 0; i + 8 <= inputs.size(); i += 8)
    {
        float out[8];
        sines(inputs.data() + i, out);
        for (int k = 0; k < 8; ++k)
        {
            const float x = inputs[i + static_cast<std::size_t>(k)];
            const double error = std::abs(static_cast<double>(out[k]) - std::sin(static_cast<double>(x)));
            if (error > worst)
            {
                worst = error;
                worstAt = x;
            }
        }
    }
    return {worst, worstAt};
}

// Two steps of a float just below 1, and what the fused build keeps to.
constexpr double twoStepsBelowOne = 1.1920928955078125e-7;
constexpr double fusedAccuracy = 1.1e-7;

double accuracyOf(const char* build)
{
    // NEON fuses multiply-adds as the AVX2 build does.
    const std::string name = build;
    return name == "avx2" || name == "neon" ? fusedAccuracy : twoStepsBelowOne;
}

TEST(KernelSine, WithinItsStatedAccuracyOverEveryFloatOfOneTurn)
{
    // Every 61st float from the smallest up to just past 2π (where the network wraps its phases), and
    // their negatives.
    std::vector<float> inputs;
    for (uint32_t bits = 1; bits < 0x40c9999au; bits += 61)
    {
        float x = 0.0f;
        std::memcpy(&x, &bits, sizeof x);
        inputs.push_back(x);
        inputs.push_back(-x);
    }
    inputs.resize(inputs.size() / 8 * 8);

    for (const auto& [name, sines] : sineBuilds())
    {
        const auto [worst, at] = worstError(sines, inputs);
        EXPECT_LE(worst, accuracyOf(name)) << name << " at " << at;
    }
}

TEST(KernelSine, WithinItsStatedAccuracyUpToAFewThousand)
{
    std::vector<float> inputs;
    for (int i = 0; i < 800000; ++i)
    {
        const float x = -4000.0f + 0.01f * static_cast<float>(i) + 0.00123f;
        inputs.push_back(x);
    }

    for (const auto& [name, sines] : sineBuilds())
    {
        const auto [worst, at] = worstError(sines, inputs);
        EXPECT_LE(worst, accuracyOf(name)) << name << " at " << at;
    }
}
} // namespace
