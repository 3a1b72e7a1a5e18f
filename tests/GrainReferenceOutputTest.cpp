// Pins the engine's output bit for bit for a few settings that together touch every path (both
// engines, all windows, scales and free pitch, reverse, freeze, feedback, the void at its extremes,
// odd rates and block sizes). The output is meant to be a deterministic function of input and
// parameters; a change that moves any of these hashes changes the sound, so it must be deliberate
// and the new hashes recorded with it.
#include "GrainTestSignals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>
#include <xmmintrin.h>

using namespace diriz_azurova;

namespace
{
uint64_t hashOf(const std::vector<float>& left, const std::vector<float>& right)
{
    uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        for (float x : {left[i], right[i]})
        {
            uint32_t bits = 0;
            std::memcpy(&bits, &x, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
    }
    return h;
}

struct ReferenceCase
{
    const char* name;
    double sampleRate;
    int blockSize;
    GrainParameterValues params;
    uint64_t expected;
};

GrainParameterValues with(std::initializer_list<std::pair<float GrainParameterValues::*, float>> values)
{
    GrainParameterValues p;
    for (const auto& [member, value] : values)
        p.*member = value;
    return p;
}

using P = GrainParameterValues;

const ReferenceCase cases[] = {
    {"defaults", 48000.0, 512, with({}), 0x97b925046de57621ull},
    {"density swarm", 44100.0, 64,
     with({{&P::engine, 1.0f},
           {&P::density, 100.0f},
           {&P::count, 64.0f},
           {&P::size, 1000.0f},
           {&P::sizeJitter, 100.0f},
           {&P::spray, 100.0f},
           {&P::pitchRand, 100.0f},
           {&P::feedback, 95.0f},
           {&P::voidSize, 100.0f},
           {&P::voidMix, 100.0f}}),
     0xbac7c8cfbd772e12ull},
    {"snappy fifths", 96000.0, 1000,
     with({{&P::shape, 1.0f},
           {&P::pitchMode, 2.0f},
           {&P::pitchRand, 55.0f},
           {&P::transpose, 7.0f},
           {&P::revChance, 40.0f},
           {&P::count, 32.0f},
           {&P::size, 60.0f},
           {&P::voidSize, 0.0f},
           {&P::voidTone, 100.0f}}),
     0xca9013873c49d265ull},
    {"sloped free pitch reverse", 22050.0, 7,
     with({{&P::shape, 3.0f},
           {&P::freePitch, 1.0f},
           {&P::pitchRand, 80.0f},
           {&P::transpose, -24.0f},
           {&P::reverse, 1.0f},
           {&P::feedback, 50.0f},
           {&P::mix, 100.0f},
           {&P::output, -6.0f}}),
     0x36cee5f4b792b819ull},
    {"sustained frozen", 48000.0, 256,
     with({{&P::shape, 2.0f},
           {&P::freeze, 1.0f},
           {&P::count, 8.0f},
           {&P::size, 700.0f},
           {&P::spray, 0.0f},
           {&P::pitchMode, 4.0f},
           {&P::pitchRand, 100.0f}}),
     0x2618b109738472a4ull},
};
} // namespace

TEST(GrainReferenceOutput, HashesOfTwoSecondsPerSetting)
{
    // Denormal handling changes the last bits of decaying tails; pin it (kept, not flushed) for the
    // test, whatever state earlier tests left the thread in.
    const unsigned int savedCsr = _mm_getcsr();
    _mm_setcsr(savedCsr & ~0x8040u);
    for (const auto& c : cases)
    {
        auto engine = std::make_unique<GrainEngine>();
        auto params = c.params;
        const bool freezeLater = params.freeze > 0.5f;
        params.freeze = 0.0f;
        engine->prepare(c.sampleRate, params);
        grain_test::TestSignal signal;
        std::vector<float> left, right;
        const int n = static_cast<int>(2.0 * c.sampleRate);
        // A frozen case records for half the time first, then freezes on a block boundary.
        grain_test::run(*engine, params, signal, n, c.blockSize, &left, &right,
                        [&](int start, GrainParameterValues& p)
                        {
                            if (freezeLater && start >= n / 2)
                                p.freeze = 1.0f;
                        });
        EXPECT_EQ(hashOf(left, right), c.expected) << c.name << ": 0x" << std::hex << hashOf(left, right);
    }
    _mm_setcsr(savedCsr);
}
