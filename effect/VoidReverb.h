// The "void": a long, diffuse stereo reverb on the grain output.
//
// Predelay, four Schroeder allpasses per channel to smear transients, then an eight-line feedback delay
// network mixed by a Householder reflection (lossless, every line feeds every other equally). Each line
// has a slowly sine-modulated read position (breaks up metallic modes), a one-pole low-pass for damping
// and a gain that gives a 60 dB decay in the requested time. A one-pole high-pass on the output keeps
// rumble from building up. All buffers are powers of two so every access is a mask.
//
// Audio goes through in runs of up to 64 samples, stage by stage. The predelay writes a whole run and
// then reads it back eight samples at a time; each allpass takes the whole run as plain loops over
// arrays (a run is never longer than the shortest allpass delay, so its reads never see its own
// writes); the network is a vector kernel whose eight lanes are the eight lines, one pass per sample
// (DspKernels). Every sample sees the operations of a sample-by-sample loop in their order, so the
// output does not depend on how the audio is cut into runs.
#pragma once

#include "DspKernels.h"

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

    // Silent, with write indices and LFO phases where prepare puts them: the reverb then sounds as
    // after prepare, whatever it played before.
    void restart() noexcept;

    // size: factor on the line base lengths; decay: seconds to −60 dB; damping, highPass: Hz;
    // modulation 0 … 1; diffusion 0 … 1; predelay: ms.
    void set(float size, float decay, float damping, float modulation, float diffusion, float highPass,
             float predelay) noexcept;

    // One sample.
    void process(float inLeft, float inRight, float& outLeft, float& outRight) noexcept;

    // n samples of any count; the inputs and outputs may not overlap.
    void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n) noexcept;

    // The build of the vector kernels to use (the fastest this processor runs, unless a test asks for
    // another).
    void useKernels(const DspKernels& k) noexcept { kernels = &k; }

    // The tests' read-only view of the state (tests/EngineViews.h).
    friend class VoidReverbView;

private:
    // Longest run the stages take at once; also bounded by the shortest allpass delay.
    static constexpr int maxRun = 64;

    void processRun(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                    int n) noexcept;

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

    void predelayRun(Delay& d, const float* in, float* out, int n) noexcept;

    float sampleRate = 44100.0f;
    const DspKernels* kernels = &bestDspKernels();
    std::vector<float> lineBuffers; // the network's eight lines, interleaved
    VoidNetwork network;            // its lines pointer is set before each use, so copies stay valid
    int runLimit = 1;
    float predelay = 0.0f;
    Delay predelayLeft, predelayRight;
    std::array<Allpass, 2 * numAllpasses> allpasses; // left chain, then right chain
    OnePole highPassLeft, highPassRight;
};

} // namespace diriz_azurova
