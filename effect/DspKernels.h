// The two inner loops that cost the most, behind a table of function pointers: one grain voice rendered
// over a run of samples, and the void's eight-line feedback network over a run of samples.
//
// The same source (DspKernelsImpl.h) is compiled twice on x86-64: once for the baseline (SSE2) and once
// with AVX2 and FMA enabled; bestDspKernels() picks the second where the processor and the operating
// system support it. The second fuses multiply-adds, so the two agree to rounding, not to the bit.
// On aarch64 it is compiled once, for NEON (always there, and always fusing), and that is the best.
#pragma once

#include <cstdint>

namespace diriz_azurova
{

// One voice's state for a run, copied in from its GrainVoice; the voice's read position, age and fade
// advance linearly in the run, so every sample of it can be computed on its own.
struct VoiceRun
{
    const float* frames =
        nullptr;      // capture buffer, frames interleaved, with a guard copy of frame 0 at the end
    int32_t mask = 0; // capture buffer length − 1
    const float* window = nullptr; // window table, readable sixteen floats past every index up to 1023
    const float* fade = nullptr;   // fade level of each sample of the run, or null when not fading
    double position = 0.0;         // read position at the run's first sample
    double rate = 1.0;             // read increment per sample
    int32_t age = 0;               // age at the run's first sample
    int32_t prefetchFrames = 0;    // how far ahead of the read to fetch audio into the cache
    float inverseLength = 1.0f;
    float attackRate = 0.0f; // 0: no attack ramp
    float windowGain = 1.0f;
    float leftGain = 1.0f;
    float rightGain = 1.0f;
};

// The void's feedback network in structure-of-arrays form, one lane per line.
struct VoidNetwork
{
    static constexpr int numLines = 8;

    // The eight lines interleaved: element i of line k at lines[8 i + k], for i up to mask + 1 (a copy
    // of element 0), so that one sample's eight writes are one store.
    float* lines = nullptr;
    int32_t mask = 0;
    int32_t writeIndex = 0; // the same for every line
    float damping = 0.0f;
    float depth = 0.0f;
    alignas(32) float phase[numLines] = {};
    alignas(32) float phaseStep[numLines] = {};
    alignas(32) float length[numLines] = {};
    alignas(32) float gain[numLines] = {};
    alignas(32) float dampState[numLines] = {};
};

struct DspKernels
{
    const char* name;

    // Renders samples 0 … n − 1 (n ≤ 64) of one voice and adds them into busLeft and busRight, which
    // have room for 64 samples. Returns the largest output level among the run's samples (at least 0).
    float (*renderVoiceRun)(const VoiceRun& voice, int n, float* busLeft, float* busRight);

    // Runs the network for n samples (n ≤ 64): the diffused inputs feed it, the wet outputs (before the
    // output high-pass) come out.
    void (*runVoidNetwork)(VoidNetwork& network, const float* inLeft, const float* inRight, float* wetLeft,
                           float* wetRight, int n);

    // Reads a delay line for n samples (n ≤ 64) that were written from writeIndex on: sample i at
    // (writeIndex + i) − delay, linearly interpolated. out has room for 64 values; the buffer carries a
    // copy of element 0 after element mask and room for a four-float load there.
    void (*readDelayRun)(const float* buffer, int32_t mask, int32_t writeIndex, float delay, float* out,
                         int n);
};

// The build for the architecture's baseline (SSE2 on x86-64, NEON on aarch64); runs on every
// processor of it.
const DspKernels& baselineDspKernels() noexcept;

// The fastest build this processor runs.
const DspKernels& bestDspKernels() noexcept;

} // namespace diriz_azurova
