// The grain engine: everything the effect does to the audio.
//
// Per block: the parameters become GrainSettings, the scheduler hands new start delays to voices that
// come into use and fades out the ones that leave, the scale table is rebuilt and the void reverb is
// re-tuned (its size glides block by block). Per sample: the input (with the previous grain output
// fed back through tanh) is recorded unless frozen, the Density engine may fire, the Count engine
// (re)starts its voices, the 64 voices are rendered, the grain bus is loudness-normalised and
// DC-blocked, passed through the void, and blended with the dry signal.
//
// The voices are rendered in runs rather than one sample at a time: between two scheduling events
// (a spawn, a grain's end, a fade running out) nothing changes which voices play, so each voice
// renders the whole run with its state in registers, adding into per-sample sums in voice order.
// That gives the same bits as a sample-by-sample loop at a fraction of the bookkeeping. A run ends
// before the next event, lasts at most 64 samples, and shrinks to one sample whenever a grain could
// read audio recorded during it. Within a run a voice's read position, window phase and gain advance
// linearly, so the vector kernel (DspKernels) renders eight of its samples at once. After the voices,
// the run's grain bus is normalised and DC-blocked sample by sample (the recording's feedback needs
// each sample before the next is recorded), then the whole run goes through the void, then the mix.
//
// With Sync on, the nominal grain length is a note value of the host's tempo and the Density engine
// starts its grains on a note-value grid (TempoGrid) instead of at random gaps.
//
// All memory is sized in prepare; process never allocates, locks or calls the system. The output is a
// deterministic function of the input and the parameters: the engine's random generator is seeded once
// at construction and only the scheduler and spawn routine draw from it, in a fixed order. restart
// makes the engine start over from a seed (a repeatable render) without touching the memory.
#pragma once

#include "CaptureBuffer.h"
#include "DspKernels.h"
#include "GrainMonitorFeed.h"
#include "GrainRandom.h"
#include "GrainSettings.h"
#include "GrainVoice.h"
#include "GrainWindows.h"
#include "LinearRamp.h"
#include "PitchScales.h"
#include "TempoGrid.h"
#include "VoidReverb.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace diriz_azurova
{

class GrainEngine
{
public:
    GrainEngine();

    // Sizes every buffer for the rate and resets all state except the random generator and the monitor
    // snapshot records. May be called again at any time. Allocates: not for the audio thread's blocks.
    void prepare(double sampleRate, const GrainParameterValues& values);

    // Processes one block in place. Before the first prepare the audio is left untouched.
    void process(float* left, float* right, int numSamples, const GrainParameterValues& values,
                 const ambient::Transport& transport = {}) noexcept;

    // process in two halves, for a caller that reads the parameters on a grid of its own: beginBlock
    // takes the parameters and the transport for the next stepSamples samples (the void's glide moves by
    // that much), render processes any number of them, in as many calls as the caller likes.
    void beginBlock(const GrainParameterValues& values, const ambient::Transport& transport,
                    int stepSamples) noexcept;
    void render(float* left, float* right, int numSamples) noexcept;

    // The mix and output ramps stand at these values' targets at once, as prepare leaves them: for a
    // caller whose values arrived between prepare and the first block (a restored state, the first
    // values a host sends with that block), which are a starting point, not a move to glide through.
    void settleRamps(const GrainParameterValues& values) noexcept;

    // Starts over from a fixed point, as if freshly prepared but without allocating: the generator takes
    // the seed, every voice stops, the void and (unless frozen) the capture buffer are cleared, and every
    // glide and ramp stands at its target. A frozen buffer keeps its audio.
    void restart(uint32_t seed, const GrainParameterValues& values) noexcept;

    // The pitch classes held on a MIDI keyboard (bit c for pitch class c; 0: none yet). With MIDI Scale
    // on they are the scale of every grain spawned from here on, also in the middle of a block; playing
    // grains keep their pitch.
    void setHeldPitchClasses(uint32_t pitchClasses) noexcept
    {
        heldPitchClasses = pitchClasses;
        rebuildScale();
    }

    // The same from sample `atSample` of the next render call on, without cutting the call short: grains
    // only start at the first sample of a run, so the change is taken at the first run that starts at or
    // after it. False when the queue is full; the caller then renders up to the change first.
    bool queueHeldPitchClasses(uint32_t pitchClasses, int atSample) noexcept
    {
        if (numQueuedScaleChanges == maxQueuedScaleChanges)
            return false;
        queuedScaleChanges[static_cast<std::size_t>(numQueuedScaleChanges++)] = {atSample, pitchClasses};
        return true;
    }
    static constexpr int maxQueuedScaleChanges = 32;

    // The build of the vector kernels to use: the fastest this processor runs unless a test asks for
    // another. Both builds give the same output.
    void useKernels(const DspKernels& k) noexcept
    {
        kernels = &k;
        reverb.useKernels(k);
    }

    const GrainMonitorFeed& monitorFeed() const noexcept { return monitor; }

    // --- The frozen buffer, kept with a project -------------------------------------------------------

    // Grains never read the oldest frames of the buffer (while recording they are the next to be
    // overwritten), so a frozen buffer's audio is its newest frames but these.
    static constexpr int64_t unreachableFrames = 64;
    static int64_t reachableFramesFor(double sampleRate) noexcept;

    // A capture buffer made on another thread (from a stored state), for the audio thread to take as its
    // own: the frames in the buffer's layout, and the monitor's waveform for them.
    struct CaptureImage
    {
        std::vector<float> frames;
        int64_t length = 0;
        std::array<float, numWaveformBins> bins{};
    };

    // Allocates (not for the audio thread): the image of `frames` interleaved stereo frames for a buffer
    // prepared at `sampleRate`, the last frame the newest and anything older silence. Of a longer
    // recording only the reachable newest frames are taken.
    static CaptureImage makeCaptureImage(const float* interleaved, int64_t frames, double sampleRate);

    // Audio thread (or while no block runs): takes the image's audio as the buffer's when it was made
    // for the rate the engine is prepared at, with the write position just after its newest frame. The
    // image is left holding the old audio, for its owner to free: nothing is allocated or freed here.
    // Returns whether it took it.
    bool adoptCapture(CaptureImage& image) noexcept;

    // Any thread, for saving the frozen buffer: odd while it is frozen. It changes whenever the buffer's
    // audio may change (freezing, thawing, taking an image, prepare), so a copy taken between two equal
    // odd readings is whole. copyFrozenAudio copies the newest `frames` frames, oldest first,
    // interleaved. Neither may run during prepare, which replaces the buffer.
    uint32_t frozenGeneration() const noexcept { return generation.load(std::memory_order_acquire); }
    void copyFrozenAudio(float* interleaved, int64_t frames) const noexcept;
    int64_t reachableFrames() const noexcept { return prepared ? capture.size() - unreachableFrames : 0; }

    // The tests' read-only view of the state (tests/EngineViews.h).
    friend class GrainEngineView;

private:
    void scheduleBlockStart() noexcept;
    void updateVoid(int numSamples) noexcept;
    void spawn(GrainVoice& v) noexcept;
    void record(float dryLeft, float dryRight) noexcept;
    void fireDensityEvent(int64_t now) noexcept;
    void resetScheduler() noexcept;
    void setFrozen(bool nowFrozen) noexcept;
    void startCountVoices(int32_t spawnLimit) noexcept;
    int runLength(int limit, int32_t spawnLimit) const noexcept;
    int renderRun(int n) noexcept;
    void finishRun(float* left, float* right, int n, int rendered) noexcept;
    void publishMonitor() noexcept;

    // Samples rendered voice by voice between two scheduling events, at most. Short enough that a
    // grain keeping its safety distance never reaches audio recorded during the run.
    static constexpr int maxRunLength = maxRunSamples;

    const DspKernels* kernels = &bestDspKernels();
    GrainWindows windows;
    GrainSettings settings;
    CaptureBuffer capture;
    std::array<GrainVoice, numGrainVoices> voices{};
    int activeCount = 0; // voices with active set
    GrainRandom random;
    PitchScale scale;
    uint32_t heldPitchClasses = 0;
    void rebuildScale() noexcept;
    struct ScaleChange
    {
        int atSample;
        uint32_t pitchClasses;
    };
    std::array<ScaleChange, maxQueuedScaleChanges> queuedScaleChanges{};
    int numQueuedScaleChanges = 0;
    // Takes the queued changes due by sample i of the render call (all of them at its end).
    void takeScaleChangesDueBy(int i, int& next) noexcept;
    VoidReverb reverb;
    GrainMonitorFeed monitor;

    bool prepared = false;

    // Scheduler.
    int32_t previousCount = 0;
    bool previousDensityEngine = false;
    bool resetPending = true;
    bool frozen = false;
    std::atomic<uint32_t> generation{0}; // see frozenGeneration
    int32_t densityCountdown = 0;
    TempoGrid grid;
    int64_t clock = 0; // samples processed since prepare or restart

    // Coefficients for the current rate.
    double safetyDistance = 64.0;
    float snappyAttackRate = 0.0f;
    float slopedAttackRate = 0.0f;
    float countCoefficient = 0.0f;
    float dcCoefficient = 0.0f;
    float voidMixCoefficient = 0.0f;

    // Grain bus: the current run's sums and fade levels, then the per-sample chain's state.
    std::array<float, maxRunLength> runLeft{};
    std::array<float, maxRunLength> runRight{};
    std::array<float, maxRunLength> runFade{};
    float smoothedCount = 1.0f;
    float dcStateLeft = 0.0f;
    float dcStateRight = 0.0f;
    float feedbackLeft = 0.0f;
    float feedbackRight = 0.0f;

    // Around the void.
    float smoothedVoidSize = -1.0f;
    float appliedVoidSize = -1.0f;
    float appliedVoidTone = -1.0f;
    float smoothedVoidMix = 0.0f;

    LinearRamp mixSmoother;
    LinearRamp outputSmoother;
};

} // namespace diriz_azurova
