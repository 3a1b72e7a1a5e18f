#include "VoidReverb.h"

#include <algorithm>
#include <cmath>

namespace diriz_azurova
{

namespace
{
constexpr float twoPi = 6.28318530717958647692f;

// Mutually prime-ish line lengths in ms, so the network's modes do not pile up.
constexpr std::array<float, VoidReverb::numLines> lineBaseMs{29.7f, 37.1f, 41.1f, 43.7f,
                                                             53.3f, 59.9f, 67.1f, 73.3f};
constexpr std::array<float, VoidReverb::numAllpasses> allpassMs{4.77f, 3.59f, 12.73f, 9.31f};
constexpr float rightAllpassFactor = 1.071f; // decorrelates the two diffuser chains
constexpr std::array<float, VoidReverb::numLines> initialPhases{0.0f,  0.785f, 1.57f, 2.355f,
                                                                3.14f, 3.925f, 4.71f, 5.495f};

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
    return 1.0f - std::exp(-twoPi * std::min(std::max(hz, 1.0f), 0.49f * sampleRate) / sampleRate);
}

// Linear interpolation at a fractional position behind the write head; negative positions wrap through
// the mask.
float readInterpolated(const float* buffer, int32_t mask, float position) noexcept
{
    // floor without a library call; positions stay far inside the int range.
    auto i = static_cast<int32_t>(position);
    if (static_cast<float>(i) > position)
        --i;
    const float frac = position - static_cast<float>(i);
    const float a = buffer[i & mask];
    const float b = buffer[(i + 1) & mask];
    return a + (b - a) * frac;
}
} // namespace

void VoidReverb::prepare(float rate)
{
    sampleRate = rate;

    const int32_t lineSize = powerOfTwoAtLeast(truncated(0.02f * rate) + truncated(0.225f * rate) + 68);
    for (std::size_t j = 0; j < lines.size(); ++j)
    {
        auto& line = lines[j];
        line.buffer.assign(static_cast<std::size_t>(lineSize), 0.0f);
        line.mask = lineSize - 1;
        line.writeIndex = 0;
        line.phase = initialPhases[j];
    }

    const int32_t predelaySize = powerOfTwoAtLeast(4 + truncated(0.8f * rate));
    for (auto* d : {&predelayLeft, &predelayRight})
    {
        d->buffer.assign(static_cast<std::size_t>(predelaySize), 0.0f);
        d->mask = predelaySize - 1;
        d->writeIndex = 0;
    }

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
        }
    }

    clear();
}

void VoidReverb::clear() noexcept
{
    for (auto& line : lines)
    {
        std::fill(line.buffer.begin(), line.buffer.end(), 0.0f);
        line.dampState = 0.0f;
    }
    std::fill(predelayLeft.buffer.begin(), predelayLeft.buffer.end(), 0.0f);
    std::fill(predelayRight.buffer.begin(), predelayRight.buffer.end(), 0.0f);
    for (auto& ap : allpasses)
        std::fill(ap.buffer.begin(), ap.buffer.end(), 0.0f);
    highPassLeft.state = 0.0f;
    highPassRight.state = 0.0f;
}

void VoidReverb::set(float size, float decay, float dampingHz, float modulation, float diffusion,
                     float highPassHz, float predelayMs) noexcept
{
    const float sizeFactor = std::clamp(size, 0.1f, 3.0f);
    const float rt = std::max(decay, 0.05f) * sampleRate;
    for (std::size_t j = 0; j < lines.size(); ++j)
    {
        auto& line = lines[j];
        line.length = sizeFactor * lineBaseMs[j] * sampleRate / 1000.0f;
        line.gain = std::pow(10.0f, -3.0f * line.length / rt);
    }

    damping = onePoleCoefficient(dampingHz, sampleRate);
    lfoStep = (0.15f + 0.6f * modulation) * twoPi / sampleRate;
    depth = std::clamp(modulation, 0.0f, 1.0f) * 0.004f * sampleRate;

    const float g = std::clamp(diffusion, 0.0f, 1.0f) * 0.72f;
    for (auto& ap : allpasses)
        ap.coefficient = g;

    highPassLeft.coefficient = highPassRight.coefficient = onePoleCoefficient(highPassHz, sampleRate);
    predelay = std::clamp(predelayMs, 0.0f, 500.0f) * sampleRate / 1000.0f;
}

void VoidReverb::process(float inLeft, float inRight, float& outLeft, float& outRight) noexcept
{
    // Predelay: a delay of 0 returns the sample just written.
    float x[2] = {inLeft, inRight};
    Delay* pre[2] = {&predelayLeft, &predelayRight};
    for (int c = 0; c < 2; ++c)
    {
        Delay& d = *pre[c];
        d.buffer[static_cast<std::size_t>(d.writeIndex)] = x[c];
        d.writeIndex = (d.writeIndex + 1) & d.mask;
        const float position = static_cast<float>(d.writeIndex - 1) - predelay;
        x[c] = readInterpolated(d.buffer.data(), d.mask, position);
    }

    for (int c = 0; c < 2; ++c)
    {
        for (int k = 0; k < numAllpasses; ++k)
        {
            Allpass& ap = allpasses[static_cast<std::size_t>(c * numAllpasses + k)];
            float* buf = ap.buffer.data();
            const float delayed = buf[(ap.writeIndex - ap.delay) & ap.mask];
            const float v = x[c] - ap.coefficient * delayed;
            buf[ap.writeIndex] = v;
            ap.writeIndex = (ap.writeIndex + 1) & ap.mask;
            x[c] = delayed + ap.coefficient * v;
        }
    }

    std::array<float, numLines> out{};
    for (std::size_t j = 0; j < lines.size(); ++j)
    {
        Line& line = lines[j];
        const float s = std::sin(line.phase);
        // Each line's LFO runs at its own multiple of the base rate so the modulation never lines up.
        line.phase += (1.0f + 0.137f * static_cast<float>(j)) * lfoStep;
        if (line.phase > twoPi)
            line.phase -= twoPi;
        const float position = static_cast<float>(line.writeIndex - 1) - (line.length + (s + 1.0f) * depth);
        const float read = readInterpolated(line.buffer.data(), line.mask, position);
        line.dampState += (read - line.dampState) * damping;
        out[j] = line.dampState * line.gain;
    }

    // Householder reflection: subtract a quarter of the sum (2/N for N = 8) from every line.
    float sum = out[0];
    for (std::size_t j = 1; j < lines.size(); ++j)
        sum += out[j];
    const float m = 0.25f * sum;
    const float feedLeft = 0.4f * x[0];
    const float feedRight = 0.4f * x[1];
    for (std::size_t j = 0; j < lines.size(); ++j)
    {
        Line& line = lines[j];
        line.buffer[static_cast<std::size_t>(line.writeIndex)] =
            out[j] - m + ((j & 1u) == 0 ? feedLeft : feedRight);
        line.writeIndex = (line.writeIndex + 1) & line.mask;
    }

    const float wetLeft = 0.6f * (out[0] + out[2] - out[4] + out[6]);
    const float wetRight = 0.6f * (out[1] - out[3] + out[5] + out[7]);

    highPassLeft.state += (wetLeft - highPassLeft.state) * highPassLeft.coefficient;
    highPassRight.state += (wetRight - highPassRight.state) * highPassRight.coefficient;
    outLeft = wetLeft - highPassLeft.state;
    outRight = wetRight - highPassRight.state;
}

} // namespace diriz_azurova
