// The NEON loops against the portable loops they stand in for on aarch64, to the bit: they take the
// same operations per lane in the same order, so any difference is a fault in one of the two forms
// (and would move the stored recordings). Random runs cover the paths a fixed table would pick by
// hand: both voice read paths, the attack, the fade, partial last groups, reads across the buffer's
// wrap and across a binade, reverse rates; the void across the wrap of its write index; delay reads
// of every fraction.
#include "effect/DspKernels.h"
#include "tests/kernels/PortableLoopsProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{
using diriz_azurova::DspKernels;
using diriz_azurova::VoiceRun;
using diriz_azurova::VoidNetwork;

// Longest run tested and the size of each sample array; the kernels get lengths from 1 to 64.
constexpr int neonMaxRun = 64;
// Steps across one whole window. The table made from it is 17 points longer.
constexpr int neonWindowPoints = 1024;

const DspKernels& neon()
{
    return diriz_azurova::baselineDspKernels();
}
const DspKernels& portable()
{
    return diriz_azurova::portable_loops_probe::portableLoops();
}

// Compares bytes, not values: 0.0f and -0.0f count as different, and a NaN matches only a NaN with
// the same bits. n counts floats, not bytes.
bool sameBits(const float* a, const float* b, int n)
{
    return std::memcmp(a, b, sizeof(float) * static_cast<std::size_t>(n)) == 0;
}

// The fixed seed makes each test draw the same sequence again, so the run number in a failure
// message is enough to find the case. All draws share one engine, so adding or moving a draw
// changes every later case in that test.
class Random
{
public:
    // Uniform in [low, high).
    double between(double low, double high)
    {
        return low + (high - low) * std::uniform_real_distribution<double>(0.0, 1.0)(engine);
    }
    // Gives 0 to limit - 1. The limit must be above zero, as it is the divisor.
    int below(int limit) { return static_cast<int>(engine() % static_cast<uint32_t>(limit)); }
    bool oneIn(int n) { return below(n) == 0; }

private:
    std::mt19937 engine{20261217};
};

TEST(NeonKernels, VoiceRunsMatchThePortableLoopsToTheBit)
{
    Random random;
    // A power of two, so that frames - 1 serves as the wrap mask.
    constexpr int32_t frames = 1 << 14;
    std::vector<float> capture(2 * (frames + 1));
    for (auto& x : capture)
        x = static_cast<float>(random.between(-1.0, 1.0));
    // Two floats make a frame. The extra frame at the end repeats frame 0, so a read between the
    // last frame and the next finds its right-hand neighbour without wrapping.
    capture[2 * frames] = capture[0];
    capture[2 * frames + 1] = capture[1];
    // A raised cosine: 0 at point 0, 1 at point 512 and 0 again at 1024. The 17 points beyond
    // carry the curve on, so reads slightly past the end still find defined values.
    std::vector<float> window(neonWindowPoints + 17);
    for (std::size_t i = 0; i < window.size(); ++i)
        window[i] = static_cast<float>(
            0.5 - 0.5 * std::cos(6.283185307179586 * static_cast<double>(i) / neonWindowPoints));
    // Falls from 0.9 to 0.081 at the last sample, so each sample has a gain of its own and one
    // applied in the wrong lane shows.
    std::array<float, neonMaxRun> fade{};
    for (int j = 0; j < neonMaxRun; ++j)
        fade[static_cast<std::size_t>(j)] = 0.9f - 0.013f * static_cast<float>(j);

    for (int t = 0; t < 3000; ++t)
    {
        VoiceRun v;
        v.frames = capture.data();
        v.mask = frames - 1;
        v.window = window.data();
        v.fade = random.oneIn(2) ? fade.data() : nullptr;
        // Whole and fractional positions, some just below a power of two (a binade's end) and some at
        // the buffer's end, with rate 1 exactly (the straight read) or not.
        double position = random.between(0.0, 1 << 30);
        // Powers from 2^8 to 2^47, less up to 100. The smallest case, 256 - 100, is still
        // positive.
        if (random.oneIn(4))
            position = std::ldexp(1.0, 8 + random.below(40)) - random.between(0.0, 100.0);
        // Keeps the lap and moves to its last 100 frames: 20000 lies in lap 1 of 16384, so it
        // becomes 32768 less up to 100.
        if (random.oneIn(4))
            position = std::floor(position / frames) * frames + frames - random.between(0.0, 100.0);
        if (random.oneIn(6))
            position = std::floor(position);
        v.position = position;
        const double rates[] = {
            1.0, 1.0, 1.0 + 1e-9, 0.629960524947437, 1.887748625363387, random.between(0.25, 4.0)};
        // Rate 1 is listed twice, so a third of the picks have it before one in eight is reversed.
        // 1 + 1e-9 is close to 1 but not equal, and so must not be taken for the straight read.
        v.rate = rates[random.below(6)] * (random.oneIn(8) ? -1.0 : 1.0);
        v.age = random.below(20000);
        // Uses the size of the rate, so the distance stays positive in reverse: 48 frames at a
        // rate of 0.25, 768 at 4.
        v.prefetchFrames = static_cast<int32_t>(std::abs(v.rate) * 192.0);
        // One voice in ten is only 1 to 40 samples long. As the age goes up to 19999, it can lie
        // far beyond the voice's length, and the two forms have to agree there too.
        v.inverseLength =
            1.0f / static_cast<float>(random.oneIn(10) ? 1 + random.below(40) : 100 + random.below(20000));
        v.attackRate = random.oneIn(2) ? 0.0f : 1.0f / static_cast<float>(1 + random.below(2000));
        v.windowGain = static_cast<float>(random.between(0.3, 1.0));
        v.leftGain = static_cast<float>(random.between(0.0, 1.4));
        v.rightGain = static_cast<float>(random.between(0.0, 1.4));
        const int n = 1 + random.below(neonMaxRun);

        std::array<float, neonMaxRun> neonLeft{}, neonRight{};
        // The outputs start with noise instead of zeros, so a difference in how a kernel combines
        // its result with what is already there shows up.
        for (std::size_t j = 0; j < neonLeft.size(); ++j)
        {
            neonLeft[j] = static_cast<float>(random.between(-1.0, 1.0));
            neonRight[j] = static_cast<float>(random.between(-1.0, 1.0));
        }
        // Copied before either kernel runs, so both start from the same output.
        auto portableLeft = neonLeft, portableRight = neonRight;
        const float neonPeak = neon().renderVoiceRun(v, n, neonLeft.data(), neonRight.data());
        const float portablePeak = portable().renderVoiceRun(v, n, portableLeft.data(), portableRight.data());

        SCOPED_TRACE(testing::Message() << "run " << t << ": position " << v.position << ", rate " << v.rate
                                        << ", " << n << " samples");
        ASSERT_TRUE(sameBits(neonLeft.data(), portableLeft.data(), n));
        ASSERT_TRUE(sameBits(neonRight.data(), portableRight.data(), n));
        // The returned peak is held to the same bit-exact rule as the samples.
        ASSERT_TRUE(sameBits(&neonPeak, &portablePeak, 1));
    }
}

TEST(NeonKernels, VoidNetworkMatchesThePortableLoopsToTheBit)
{
    Random random;
    constexpr int numLines = VoidNetwork::numLines;
    for (int32_t size : {1024, 4096})
    {
        // One frame holds one sample of each line, and a further frame repeats the first, as in
        // the capture buffer above.
        std::vector<float> neonLines(static_cast<std::size_t>((size + 1) * numLines));
        for (auto& x : neonLines)
            x = static_cast<float>(random.between(-0.5, 0.5));
        for (int k = 0; k < numLines; ++k)
            neonLines[static_cast<std::size_t>(size * numLines + k)] = neonLines[static_cast<std::size_t>(k)];
        auto portableLines = neonLines;

        VoidNetwork a;
        a.mask = size - 1;
        // The 40 runs average 32.5 samples, about 1300 in all, so the 300 samples left before the
        // end are used up after about ten runs and the rest follow the wrap.
        a.writeIndex = size - 300; // passes the end of the lines
        a.damping = 0.45f;
        a.depth = 9.0f;
        for (int k = 0; k < numLines; ++k)
        {
            a.phase[k] = static_cast<float>(random.between(0.0, 6.28));
            a.phaseStep[k] = static_cast<float>(random.between(0.001, 0.05));
            // Between an eighth and a half of the line: 128 to 512 samples for a size of 1024.
            a.length[k] = static_cast<float>(random.between(size / 8, size / 2));
            a.gain[k] = static_cast<float>(random.between(0.85, 0.95));
            a.dampState[k] = static_cast<float>(random.between(-0.1, 0.1));
        }
        // Copied once the random state is filled in and before the line pointers are set. Each
        // network then gets its own memory; with shared lines, the second kernel would read what
        // the first had just written.
        VoidNetwork b = a;
        a.lines = neonLines.data();
        b.lines = portableLines.data();

        std::array<float, neonMaxRun> inLeft{}, inRight{}, neonWetLeft{}, neonWetRight{}, portableWetLeft{},
            portableWetRight{};
        // The networks are not reset between runs, so each run starts from the state the last one
        // left.
        for (int run = 0; run < 40; ++run)
        {
            for (std::size_t s = 0; s < inLeft.size(); ++s)
            {
                inLeft[s] = static_cast<float>(random.between(-0.5, 0.5));
                inRight[s] = static_cast<float>(random.between(-0.5, 0.5));
            }
            const int n = 1 + random.below(neonMaxRun);
            neon().runVoidNetwork(a, inLeft.data(), inRight.data(), neonWetLeft.data(), neonWetRight.data(),
                                  n);
            portable().runVoidNetwork(b, inLeft.data(), inRight.data(), portableWetLeft.data(),
                                      portableWetRight.data(), n);

            SCOPED_TRACE(testing::Message() << "lines of " << size << ", run " << run);
            ASSERT_TRUE(sameBits(neonWetLeft.data(), portableWetLeft.data(), n));
            ASSERT_TRUE(sameBits(neonWetRight.data(), portableWetRight.data(), n));
            // Checks all the line memory, the repeated frame included, along with the phases,
            // damping and write index. A wrong write is caught in the run that makes it, not when
            // a later read brings it to the output.
            ASSERT_TRUE(sameBits(neonLines.data(), portableLines.data(), static_cast<int>(neonLines.size())));
            ASSERT_TRUE(sameBits(a.phase, b.phase, numLines));
            ASSERT_TRUE(sameBits(a.dampState, b.dampState, numLines));
            ASSERT_EQ(a.writeIndex, b.writeIndex);
        }
    }
}

TEST(NeonKernels, DelayReadsMatchThePortableLoopsToTheBit)
{
    Random random;
    for (int t = 0; t < 2000; ++t)
    {
        // Sizes from 64 to 32768, powers of two because size - 1 is passed as the mask.
        const int32_t size = 1 << (6 + random.below(10));
        std::vector<float> buffer(static_cast<std::size_t>(size + 4));
        for (auto& x : buffer)
            x = static_cast<float>(random.between(-1.0, 1.0));
        // Repeats the first sample just past the end, for the interpolation across the wrap.
        buffer[static_cast<std::size_t>(size)] = buffer[0];
        const int32_t writeIndex = random.below(size);
        // Whole delays from 1 to size - 2; three in four then gain a fraction. With a size of 64
        // that is 1 to 62, or up to 63 with the fraction, which stays inside the buffer.
        float delay = static_cast<float>(1 + random.below(size - 2));
        if (!random.oneIn(4))
            delay += static_cast<float>(random.between(0.0, 1.0));
        const int n = 1 + random.below(neonMaxRun);

        std::array<float, neonMaxRun> neonOut{}, portableOut{};
        neon().readDelayRun(buffer.data(), size - 1, writeIndex, delay, neonOut.data(), n);
        portable().readDelayRun(buffer.data(), size - 1, writeIndex, delay, portableOut.data(), n);
        SCOPED_TRACE(testing::Message() << "size " << size << ", write index " << writeIndex << ", delay "
                                        << delay << ", " << n << " samples");
        ASSERT_TRUE(sameBits(neonOut.data(), portableOut.data(), n));
    }
}
} // namespace
