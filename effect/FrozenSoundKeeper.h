// Keeps the frozen capture buffer with the project: a saved state carries the buffer while Freeze holds
// it, and a restored state puts it back into the engine.
//
// The audio thread never waits for, allocates or frees anything of this. A save copies the buffer on the
// calling thread while the engine is frozen (nothing writes the buffer then), reading the engine's frozen
// generation before and after: when the buffer thawed or was replaced in between, the state goes without
// its audio rather than with a torn copy. A restore decodes (and if need be resamples) on the calling
// thread into an image of a whole buffer; the audio thread takes it at its next block start by swapping
// the two buffers, and the image, now holding the old buffer, is freed here later. One mutex orders
// saves, restores and prepare (which replaces the buffer) among the other threads; the audio thread
// never takes it.
//
// The sound last saved or restored is kept, with its element, for as long as the engine's buffer holds
// it: saving it again writes the same bytes without encoding again, a restored sound is saved as it came
// (at its own rate), and a host that prepares again, at any rate, finds it still there.
#pragma once

#include "effect/FrozenSound.h"
#include "effect/GrainEngine.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace diriz_azurova
{

class FrozenSoundKeeper
{
public:
    explicit FrozenSoundKeeper(GrainEngine& grainEngine);
    virtual ~FrozenSoundKeeper();

    // Prepares the engine for a rate (never while a block runs). A frozen buffer, or a restored sound
    // still waiting for its first block, comes back into the new buffer when Freeze is on in `values`,
    // resampled from its own rate when that differs.
    void prepareEngine(double sampleRate, const GrainParameterValues& values);

    // The element that stores the frozen buffer; an invalid tree when there is none to store (not
    // frozen, not prepared, or the buffer thawed during the copy).
    juce::ValueTree save();

    // Puts a stored sound into the buffer, at the engine's next block start (or at prepare, before the
    // first). An element that does not decode changes nothing. Returns whether it was taken.
    bool restore(const juce::ValueTree& element);

    // Audio thread, at a block start before the block's settings apply: takes a restored buffer that is
    // waiting. One relaxed load when none is.
    void takeRestoredBuffer() noexcept;

protected:
    // Copies the newest `frames` frames out of the frozen engine; a test's way in between.
    virtual void copyFrozenAudio(float* interleaved, int64_t frames);

    GrainEngine& engine;

private:
    struct Image : GrainEngine::CaptureImage
    {
        std::atomic<bool> taken{false};
        uint32_t generationTaken = 0; // the engine's frozen generation just after taking it
    };

    // Under the lock. Frees the images the audio thread is done with, noting when the kept sound's went
    // into the engine.
    void freeTakenImages();
    void freeImage(Image* image);
    // A new image of the kept sound for the prepared rate, waiting for the audio thread.
    void offerKeptSound();
    // Whether the engine's buffer holds the kept sound now.
    bool engineHoldsKeptSound(uint32_t generation) const;

    std::mutex lock;
    double preparedRate = 0.0;
    std::atomic<Image*> waiting{nullptr};
    std::vector<std::unique_ptr<Image>> images; // made and not yet freed

    std::optional<FrozenSound> kept;
    juce::ValueTree keptElement;            // kept's element, made when first needed
    Image* keptImage = nullptr;             // the image bringing kept into the engine, until freed
    std::optional<uint32_t> keptGeneration; // the frozen generation at which the engine holds kept
};

} // namespace diriz_azurova
