// The "void": a long, diffuse stereo reverb on the grain output.
//
// Predelay, four Schroeder allpasses per channel to smear transients, then an eight-line feedback delay
// network mixed by a Householder reflection (lossless, every line feeds every other equally). Each line
// has a slowly sine-modulated read position (breaks up metallic modes), a one-pole low-pass for damping
// and a gain that gives a 60 dB decay in the requested time. A one-pole high-pass on the output keeps
// rumble from building up. All buffers are powers of two so every access is a mask.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace diriz_azurova
{

class VoidReverb
{
public:
    static constexpr int numLines = 8;
    static constexpr int numAllpasses = 4; // per channel

    // Allocates every buffer for the rate and clears it. Not for the audio thread.
    void prepare(float sampleRate);

    // Zeroes the audio state; write indices and LFO phases stay.
    void clear() noexcept;

    // size: factor on the line base lengths; decay: seconds to −60 dB; damping, highPass: Hz;
    // modulation 0 … 1; diffusion 0 … 1; predelay: ms.
    void set(float size, float decay, float damping, float modulation, float diffusion, float highPass,
             float predelay) noexcept;

    void process(float inLeft, float inRight, float& outLeft, float& outRight) noexcept;

    // Read-only views for tests and diagnostics.
    float lineLength(int line) const noexcept { return lines[static_cast<std::size_t>(line)].length; }
    float lineGain(int line) const noexcept { return lines[static_cast<std::size_t>(line)].gain; }
    float dampingCoefficient() const noexcept { return damping; }
    float predelaySamples() const noexcept { return predelay; }
    float allpassCoefficient() const noexcept { return allpasses[0].coefficient; }
    int32_t allpassDelay(int channel, int stage) const noexcept
    {
        return allpasses[static_cast<std::size_t>(channel * numAllpasses + stage)].delay;
    }
    float modulationDepth() const noexcept { return depth; }
    float lfoIncrement() const noexcept { return lfoStep; }
    float highPassCoefficient() const noexcept { return highPassLeft.coefficient; }

private:
    struct Line
    {
        std::vector<float> buffer;
        int32_t mask = 0;
        int32_t writeIndex = 0;
        float dampState = 0.0f;
        float length = 0.0f;
        float gain = 0.0f;
        float phase = 0.0f;
    };

    struct Delay
    {
        std::vector<float> buffer;
        int32_t mask = 0;
        int32_t writeIndex = 0;
    };

    struct Allpass
    {
        std::vector<float> buffer;
        int32_t mask = 0;
        int32_t writeIndex = 0;
        int32_t delay = 1;
        float coefficient = 0.0f;
    };

    struct OnePole
    {
        float state = 0.0f;
        float coefficient = 0.0f;
    };

    float sampleRate = 44100.0f;
    std::array<Line, numLines> lines;
    float damping = 0.0f;
    float depth = 0.0f;
    float lfoStep = 0.0f;
    float predelay = 0.0f;
    Delay predelayLeft, predelayRight;
    std::array<Allpass, 2 * numAllpasses> allpasses; // left chain, then right chain
    OnePole highPassLeft, highPassRight;
};

} // namespace diriz_azurova
