/*
 * Wraps a const reference to an engine or a reverb and hands out its members through const
 * accessors. The overloads of inspect pick the view by argument type, and the reverb inside an
 * engine can be inspected in turn. A view copies nothing, so it must not outlive its object, and
 * what it shows moves on as the engine runs.
 */
#pragma once

// The tests' read-only view of the grain engine's and the void's inner state, which the product itself
// never reads: `inspect(engine).voice(3)`, `inspect(reverb).lineLength(0)`.

#include "effect/GrainEngine.h"
#include "effect/VoidReverb.h"

namespace diriz_azurova
{

class VoidReverbView
{
public:
    explicit VoidReverbView(const VoidReverb& reverbToView)
        : reverb(reverbToView)
    {
    }

    float lineLength(int line) const noexcept
    {
        return reverb.network.length[static_cast<std::size_t>(line)];
    }
    float lineGain(int line) const noexcept { return reverb.network.gain[static_cast<std::size_t>(line)]; }
    float dampingCoefficient() const noexcept { return reverb.network.damping; }
    float predelaySamples() const noexcept { return reverb.predelay; }
    int32_t allpassDelay(int channel, int stage) const noexcept
    {
        // The stages of a channel lie next to each other in one flat array: channel 1, stage 2 is
        // element numAllpasses + 2.
        return reverb.allpasses[static_cast<std::size_t>(channel * VoidReverb::numAllpasses + stage)].delay;
    }
    float modulationDepth() const noexcept { return reverb.network.depth; }

private:
    const VoidReverb& reverb;
};

class GrainEngineView
{
public:
    explicit GrainEngineView(const GrainEngine& engineToView)
        : engine(engineToView)
    {
    }

    const GrainSettings& currentSettings() const noexcept { return engine.settings; }
    const GrainVoice& voice(int index) const noexcept
    {
        // The index must lie within the array; a negative one would turn into a huge std::size_t.
        return engine.voices[static_cast<std::size_t>(index)];
    }
    const CaptureBuffer& captureBuffer() const noexcept { return engine.capture; }
    const VoidReverb& voidReverb() const noexcept { return engine.reverb; }
    float smoothedVoiceCount() const noexcept { return engine.smoothedCount; }
    float smoothedVoidMixLevel() const noexcept { return engine.smoothedVoidMix; }
    double safetyDistanceSamples() const noexcept { return engine.safetyDistance; }
    bool isFrozen() const noexcept { return engine.frozen; }
    const LinearRamp& mixRamp() const noexcept { return engine.mixSmoother; }
    const LinearRamp& outputRamp() const noexcept { return engine.outputSmoother; }
    uint32_t randomState() const noexcept { return engine.random.state(); }
    int64_t samplesProcessed() const noexcept { return engine.clock; }

private:
    const GrainEngine& engine;
};

// The view may be a temporary: references such as voice(3) point into the engine, not into the
// view, and stay valid after it.
inline GrainEngineView inspect(const GrainEngine& engine)
{
    return GrainEngineView(engine);
}

inline VoidReverbView inspect(const VoidReverb& reverb)
{
    return VoidReverbView(reverb);
}

} // namespace diriz_azurova
