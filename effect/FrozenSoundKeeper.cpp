#include "effect/FrozenSoundKeeper.h"

#include <algorithm>

namespace diriz_azurova
{

FrozenSoundKeeper::FrozenSoundKeeper(GrainEngine& grainEngine)
    : engine(grainEngine)
{
}

FrozenSoundKeeper::~FrozenSoundKeeper() = default;

void FrozenSoundKeeper::prepareEngine(double sampleRate, const GrainParameterValues& values)
{
    const std::lock_guard<std::mutex> guard(lock);
    freeTakenImages();

    // No block runs during prepare: a waiting image is not being taken, and the buffer not written.
    if (auto* stale = waiting.exchange(nullptr))
        freeImage(stale); // made for the old rate; kept still holds its sound
    else if (preparedRate > 0.0)
    {
        const auto generation = engine.frozenGeneration();
        if ((generation & 1u) == 0)
            kept.reset(); // not frozen: the buffer's audio is history, not something to keep
        else if (!engineHoldsKeptSound(generation))
        {
            FrozenSound current;
            current.sampleRate = preparedRate;
            current.samples.resize(static_cast<std::size_t>(2 * engine.reachableFrames()));
            engine.copyFrozenAudio(current.samples.data(), engine.reachableFrames());
            kept = std::move(current);
            keptElement = {};
        }
    }

    engine.prepare(sampleRate, values);
    preparedRate = sampleRate;
    keptImage = nullptr;
    keptGeneration.reset();

    if (kept && values.freeze > 0.5f)
        offerKeptSound();
}

juce::ValueTree FrozenSoundKeeper::save()
{
    const std::lock_guard<std::mutex> guard(lock);
    freeTakenImages();

    const auto generation = engine.frozenGeneration();
    const bool keptIsCurrent =
        kept && (preparedRate <= 0.0 || (keptImage != nullptr && !keptImage->taken.load()) ||
                 engineHoldsKeptSound(generation));

    if (!keptIsCurrent)
    {
        if ((generation & 1u) == 0 || engine.reachableFrames() <= 0)
            return {};

        FrozenSound current;
        current.sampleRate = preparedRate;
        current.samples.resize(static_cast<std::size_t>(2 * engine.reachableFrames()));
        copyFrozenAudio(current.samples.data(), engine.reachableFrames());
        std::atomic_thread_fence(std::memory_order_acquire);
        if (engine.frozenGeneration() != generation)
            return {}; // the audio thread thawed or replaced the buffer during the copy

        kept = std::move(current);
        keptElement = {};
        keptImage = nullptr;
        keptGeneration = generation;
    }

    if (!keptElement.isValid())
        keptElement = encodeFrozenSound(*kept);

    // A tree has one parent: each state gets a copy (the audio's text is shared, not copied).
    return keptElement.createCopy();
}

bool FrozenSoundKeeper::restore(const juce::ValueTree& element)
{
    auto sound = decodeFrozenSound(element);
    if (!sound)
        return false;

    const std::lock_guard<std::mutex> guard(lock);
    freeTakenImages();
    kept = std::move(sound);
    keptElement = element.createCopy();
    keptImage = nullptr;
    keptGeneration.reset();

    if (preparedRate > 0.0)
        offerKeptSound();
    return true;
}

void FrozenSoundKeeper::takeRestoredBuffer() noexcept
{
    if (waiting.load(std::memory_order_relaxed) == nullptr)
        return;

    if (auto* image = waiting.exchange(nullptr, std::memory_order_acq_rel))
    {
        engine.adoptCapture(*image);
        image->generationTaken = engine.frozenGeneration();
        image->taken.store(true, std::memory_order_release);
    }
}

void FrozenSoundKeeper::copyFrozenAudio(float* interleaved, int64_t frames)
{
    engine.copyFrozenAudio(interleaved, frames);
}

void FrozenSoundKeeper::offerKeptSound()
{
    const auto atRate = kept->sampleRate == preparedRate ? *kept : resampleFrozenSound(*kept, preparedRate);

    auto image = std::make_unique<Image>();
    static_cast<GrainEngine::CaptureImage&>(*image) =
        GrainEngine::makeCaptureImage(atRate.samples.data(), atRate.frames(), preparedRate);
    keptImage = image.get();
    images.push_back(std::move(image));

    // An image still waiting was never taken, so nothing else has it.
    if (auto* replaced = waiting.exchange(keptImage, std::memory_order_acq_rel))
        freeImage(replaced);
}

bool FrozenSoundKeeper::engineHoldsKeptSound(uint32_t generation) const
{
    // Taking the image may come a block before the freeze that holds it: odd is that freeze.
    return keptGeneration && (generation & 1u) != 0 && (generation | 1u) == (*keptGeneration | 1u);
}

void FrozenSoundKeeper::freeTakenImages()
{
    for (auto& image : images)
    {
        if (!image->taken.load(std::memory_order_acquire))
            continue;
        if (image.get() == keptImage)
        {
            keptGeneration = image->generationTaken;
            keptImage = nullptr;
        }
        image.reset();
    }
    images.erase(std::remove(images.begin(), images.end(), nullptr), images.end());
}

void FrozenSoundKeeper::freeImage(Image* image)
{
    if (image == keptImage)
        keptImage = nullptr;
    images.erase(
        std::remove_if(images.begin(), images.end(), [image](const auto& i) { return i.get() == image; }),
        images.end());
}

} // namespace diriz_azurova
