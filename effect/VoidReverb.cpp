#include "VoidReverb.h"

#include "DspConstants.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace diriz_azurova
{

namespace
{

// Mutually prime-ish line lengths in ms, so the network's modes do not pile up.
constexpr std::array<float, VoidReverb::numLines> lineBaseMs{29.7f, 37.1f, 41.1f, 43.7f,
                                                             53.3f, 59.9f, 67.1f, 73.3f};
constexpr std::array<float, VoidReverb::numAllpasses> allpassMs{4.77f, 3.59f, 12.73f, 9.31f};
constexpr float rightAllpassFactor = 1.071f; // decorrelates the two diffuser chains
constexpr std::array<float, VoidReverb::numLines> initialPhases{0.0f,  0.785f, 1.57f, 2.355f,
                                                                3.14f, 3.925f, 4.71f, 5.495f};

// A decay time is the time to -60 dB: a line of length L loses 10^(decayExponent · L / decay samples).
constexpr float decayExponent = -3.0f;
// The modulation sweeps the LFOs from the slowest rate up by the range (Hz); each line runs at its own
// multiple (1 + spread · line) so the lines never swing together.
constexpr float slowestLfoHz = 0.15f;
constexpr float lfoRangeHz = 0.6f;
constexpr float lfoSpread = 0.137f;
// How far a read swings at full modulation: enough to break up the modes, too little to hear as vibrato.
constexpr float modulationDepthSeconds = 0.004f;
// The allpass coefficient at full diffusion; above it the diffusers ring on their own.
constexpr float fullDiffusionCoefficient = 0.72f;
constexpr float longestPredelayMs = 500.0f;

int32_t powerOfTwoAtLeast(int32_t n) noexcept
{
    int32_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

int32_t truncated(float v) noexcept
{
    return static_cast<int32_t>(v);
}

float onePoleCoefficient(float hz, float sampleRate) noexcept
{
    return 1.0f -
           std::exp(-twoPi * std::min(std::max(hz, 1.0f), highestOnePoleCutoff * sampleRate) / sampleRate);
}
} // namespace

void VoidReverb::prepare(float rate)
{
    sampleRate = rate;

    // The lines are interleaved and followed by a copy of their first elements.
    const int32_t lineSize = powerOfTwoAtLeast(truncated(0.02f * rate) + truncated(0.225f * rate) + 68);
    network.mask = lineSize - 1;
    network.writeIndex = 0;
    lineBuffers.assign(static_cast<std::size_t>(lineSize + 1) * numLines, 0.0f);
    for (std::size_t j = 0; j < numLines; ++j)
        network.phase[j] = initialPhases[j];

    const int32_t predelaySize = powerOfTwoAtLeast(4 + truncated(0.8f * rate));
    for (auto* d : {&predelayLeft, &predelayRight})
    {
        d->buffer.assign(static_cast<std::size_t>(predelaySize + 8), 0.0f); // a copy of element 0 follows
        d->mask = predelaySize - 1;
        d->writeIndex = 0;
    }

    // A run writes its whole predelay input before it reads: it must not reach round the predelay
    // line to what the longest predelay still has to read.
    runLimit = std::max(1, std::min(maxRun, predelaySize - 3 - truncated(0.5f * rate)));
    for (int c = 0; c < 2; ++c)
    {
        const float factor = c == 0 ? 1.0f : rightAllpassFactor;
        for (int k = 0; k < numAllpasses; ++k)
        {
            auto& ap = allpasses[static_cast<std::size_t>(c * numAllpasses + k)];
            ap.delay =
                std::max(1, truncated(allpassMs[static_cast<std::size_t>(k)] * factor * rate / 1000.0f));
            const int32_t size = powerOfTwoAtLeast(ap.delay + 6);
            ap.buffer.assign(static_cast<std::size_t>(size), 0.0f);
            ap.mask = size - 1;
            ap.writeIndex = 0;
            // A run of an allpass must read only what was written before it.
            runLimit = std::min(runLimit, ap.delay);
        }
    }

    clear();
}

void VoidReverb::clear() noexcept
{
    std::fill(lineBuffers.begin(), lineBuffers.end(), 0.0f);
    std::fill(std::begin(network.dampState), std::end(network.dampState), 0.0f);
    std::fill(predelayLeft.buffer.begin(), predelayLeft.buffer.end(), 0.0f);
    std::fill(predelayRight.buffer.begin(), predelayRight.buffer.end(), 0.0f);
    for (auto& ap : allpasses)
        std::fill(ap.buffer.begin(), ap.buffer.end(), 0.0f);
    highPassLeft.state = 0.0f;
    highPassRight.state = 0.0f;
}

void VoidReverb::restart() noexcept
{
    network.writeIndex = 0;
    for (std::size_t j = 0; j < numLines; ++j)
        network.phase[j] = initialPhases[j];
    predelayLeft.writeIndex = 0;
    predelayRight.writeIndex = 0;
    for (auto& ap : allpasses)
        ap.writeIndex = 0;
    clear();
}

void VoidReverb::set(float size, float decay, float dampingHz, float modulation, float diffusion,
                     float highPassHz, float predelayMs) noexcept
{
    const float sizeFactor = std::clamp(size, 0.1f, 3.0f);
    const float rt = std::max(decay, 0.05f) * sampleRate;
    for (std::size_t j = 0; j < numLines; ++j)
    {
        network.length[j] = sizeFactor * lineBaseMs[j] * sampleRate / 1000.0f;
        network.gain[j] = std::pow(10.0f, decayExponent * network.length[j] / rt);
    }

    network.damping = onePoleCoefficient(dampingHz, sampleRate);
    const float lfoStep = (slowestLfoHz + lfoRangeHz * modulation) * twoPi / sampleRate;
    // Each line's LFO runs at its own multiple of the base rate so the modulation never lines up.
    for (std::size_t j = 0; j < numLines; ++j)
        network.phaseStep[j] = (1.0f + lfoSpread * static_cast<float>(j)) * lfoStep;
    network.depth = std::clamp(modulation, 0.0f, 1.0f) * modulationDepthSeconds * sampleRate;

    const float g = std::clamp(diffusion, 0.0f, 1.0f) * fullDiffusionCoefficient;
    for (auto& ap : allpasses)
        ap.coefficient = g;

    highPassLeft.coefficient = highPassRight.coefficient = onePoleCoefficient(highPassHz, sampleRate);
    predelay = std::clamp(predelayMs, 0.0f, longestPredelayMs) * sampleRate / 1000.0f;
}

void VoidReverb::process(float inLeft, float inRight, float& outLeft, float& outRight) noexcept
{
    process(&inLeft, &inRight, &outLeft, &outRight, 1);
}

void VoidReverb::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                         int n) noexcept
{
    for (int done = 0; done < n;)
    {
        const int m = std::min(n - done, runLimit);
        processRun(inLeft + done, inRight + done, outLeft + done, outRight + done, m);
        done += m;
    }
}

namespace
{
// n consecutive elements of a circular buffer from index first (any integer, taken modulo the size),
// as at most two straight copies.
void copyOut(const float* buffer, int32_t mask, int32_t first, float* out, int n) noexcept
{
    const int32_t start = first & mask;
    const int head = std::min(n, mask + 1 - start);
    std::copy(buffer + start, buffer + start + head, out);
    std::copy(buffer, buffer + (n - head), out + head);
}

void copyIn(const float* in, float* buffer, int32_t mask, int32_t first, int n) noexcept
{
    const int32_t start = first & mask;
    const int head = std::min(n, mask + 1 - start);
    std::copy(in, in + head, buffer + start);
    std::copy(in + head, in + n, buffer);
}

} // namespace

// Predelay over a run: the whole run is written first, then read back; a delay of 0 returns the
// sample just written. out has room for maxRun values.
void VoidReverb::predelayRun(Delay& d, const float* in, float* out, int n) noexcept
{
    float* buf = d.buffer.data();
    copyIn(in, buf, d.mask, d.writeIndex, n);
    buf[d.mask + 1] = buf[0];
    kernels->readDelayRun(buf, d.mask, d.writeIndex, predelay, out, n);
    d.writeIndex = (d.writeIndex + n) & d.mask;
}

void VoidReverb::processRun(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                            int n) noexcept
{
    std::array<float, maxRun> left;
    std::array<float, maxRun> right;
    predelayRun(predelayLeft, inLeft, left.data(), n);
    predelayRun(predelayRight, inRight, right.data(), n);

    // Diffusion: each allpass takes the whole run; n is at most its delay, so everything it reads was
    // written before the run.
    for (int c = 0; c < 2; ++c)
    {
        float* x = c == 0 ? left.data() : right.data();
        for (int k = 0; k < numAllpasses; ++k)
        {
            Allpass& ap = allpasses[static_cast<std::size_t>(c * numAllpasses + k)];
            float* buf = ap.buffer.data();
            const float g = ap.coefficient;
            std::array<float, maxRun> delayed;
            std::array<float, maxRun> fed;
            copyOut(buf, ap.mask, ap.writeIndex - ap.delay, delayed.data(), n);
            for (int i = 0; i < n; ++i)
            {
                const auto u = static_cast<std::size_t>(i);
                fed[u] = x[i] - g * delayed[u];
                x[i] = delayed[u] + g * fed[u];
            }
            copyIn(fed.data(), buf, ap.mask, ap.writeIndex, n);
            ap.writeIndex = (ap.writeIndex + n) & ap.mask;
        }
    }

    std::array<float, maxRun> wetLeft;
    std::array<float, maxRun> wetRight;
    network.lines = lineBuffers.data();
    kernels->runVoidNetwork(network, left.data(), right.data(), wetLeft.data(), wetRight.data(), n);

    for (int i = 0; i < n; ++i)
    {
        const auto u = static_cast<std::size_t>(i);
        highPassLeft.state += (wetLeft[u] - highPassLeft.state) * highPassLeft.coefficient;
        highPassRight.state += (wetRight[u] - highPassRight.state) * highPassRight.coefficient;
        outLeft[i] = wetLeft[u] - highPassLeft.state;
        outRight[i] = wetRight[u] - highPassRight.state;
    }
}

} // namespace diriz_azurova
