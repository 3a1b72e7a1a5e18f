// What the audio thread publishes for the grain monitor in the editor.
//
// Every field is an individual atomic, written once per block (the snapshot records) or once per
// completed bin (the waveform), so the editor can read without a lock. A reader may see two blocks'
// fields mixed in one record; that costs one drawn frame at most, which is cheaper than any lock on the
// audio thread.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace diriz_azurova
{

constexpr int numGrainVoices = 64;
constexpr int numWaveformBins = 256;
// The stretch of the capture buffer the monitor shows: the bins cover it, the drawing spans it. Less than
// the buffer's nine seconds, and more than the four seconds spray reaches back, so every grain fits.
constexpr float monitorSpanSeconds = 7.0f;

struct GrainSnapshot
{
    std::atomic<float> readAge{0.0f};  // seconds behind the write position
    std::atomic<float> startAge{0.0f}; // seconds, at spawn
    std::atomic<float> pan{0.0f};
    std::atomic<float> peak{0.0f};     // output peak since the previous snapshot, 0 when idle
    std::atomic<float> progress{0.0f}; // 0 … 1
    std::atomic<float> semitones{0.0f};
    std::atomic<int32_t> flags{0}; // flagActive | flagBackwards
    std::atomic<int32_t> serial{0};

    static constexpr int32_t flagActive = 1;
    static constexpr int32_t flagBackwards = 2;
};

static_assert(sizeof(GrainSnapshot) == 32, "one snapshot record is 32 bytes");
static_assert(std::atomic<float>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free,
              "the monitor feed must not take a lock on the audio thread");

// A plain copy of one record, for the reader.
struct GrainSnapshotValues
{
    float readAge = 0.0f;
    float startAge = 0.0f;
    float pan = 0.0f;
    float peak = 0.0f;
    float progress = 0.0f;
    float semitones = 0.0f;
    int32_t flags = 0;
    int32_t serial = 0;
};

class GrainMonitorFeed
{
public:
    // --- audio thread -----------------------------------------------------------------------------

    static int32_t samplesPerBinFor(float sampleRate) noexcept
    {
        const auto n = static_cast<int32_t>(monitorSpanSeconds * sampleRate *
                                            (1.0f / static_cast<float>(numWaveformBins)));
        return n < 1 ? 1 : n;
    }

    // Zeroes the bins and the counter; the snapshot records are left as they are.
    void prepare(float sampleRate) noexcept
    {
        samplesPerBin = samplesPerBinFor(sampleRate);
        for (auto& b : bins)
            b.store(0.0f);
        binCounter.store(0);
        binCount = 0;
        binPeak = 0.0f;
    }

    // One recorded frame (the values stored in the capture buffer).
    void addFrame(float left, float right) noexcept
    {
        const float l = left < 0.0f ? -left : left;
        const float r = right < 0.0f ? -right : right;
        if (l > binPeak)
            binPeak = l;
        if (r > binPeak)
            binPeak = r;
        if (++binCount >= samplesPerBin)
        {
            const int64_t counter = binCounter.load(std::memory_order_relaxed);
            bins[static_cast<std::size_t>(counter % numWaveformBins)].store(binPeak,
                                                                            std::memory_order_release);
            binCounter.store(counter + 1, std::memory_order_release);
            binCount = 0;
            binPeak = 0.0f;
        }
    }

    // Every bin at once, oldest first, as if their audio had just been recorded (a buffer taken whole).
    void adoptBins(const std::array<float, numWaveformBins>& peaks) noexcept
    {
        int64_t counter = binCounter.load(std::memory_order_relaxed);
        for (const float peak : peaks)
            bins[static_cast<std::size_t>(counter++ % numWaveformBins)].store(peak,
                                                                              std::memory_order_release);
        binCounter.store(counter, std::memory_order_release);
        binCount = 0;
        binPeak = 0.0f;
    }

    void storeRecord(int voice, const GrainSnapshotValues& v) noexcept
    {
        auto& r = records[static_cast<std::size_t>(voice)];
        r.readAge.store(v.readAge, std::memory_order_relaxed);
        r.startAge.store(v.startAge, std::memory_order_relaxed);
        r.pan.store(v.pan, std::memory_order_relaxed);
        r.peak.store(v.peak, std::memory_order_relaxed);
        r.progress.store(v.progress, std::memory_order_relaxed);
        r.semitones.store(v.semitones, std::memory_order_relaxed);
        r.flags.store(v.flags, std::memory_order_relaxed);
        r.serial.store(v.serial, std::memory_order_release);
    }

    void storeFlags(bool isFrozen, bool isReverse) noexcept
    {
        frozen.store(isFrozen ? 1 : 0, std::memory_order_release);
        reverse.store(isReverse ? 1 : 0, std::memory_order_release);
    }

    // --- any thread -------------------------------------------------------------------------------

    GrainSnapshotValues record(int voice) const noexcept
    {
        const auto& r = records[static_cast<std::size_t>(voice)];
        GrainSnapshotValues v;
        v.serial = r.serial.load(std::memory_order_acquire);
        v.readAge = r.readAge.load(std::memory_order_relaxed);
        v.startAge = r.startAge.load(std::memory_order_relaxed);
        v.pan = r.pan.load(std::memory_order_relaxed);
        v.peak = r.peak.load(std::memory_order_relaxed);
        v.progress = r.progress.load(std::memory_order_relaxed);
        v.semitones = r.semitones.load(std::memory_order_relaxed);
        v.flags = r.flags.load(std::memory_order_relaxed);
        return v;
    }

    bool isFrozen() const noexcept { return frozen.load(std::memory_order_acquire) != 0; }
    bool isReverse() const noexcept { return reverse.load(std::memory_order_acquire) != 0; }

    // Number of bins completed since prepare; bin j (1 = newest) is bin(counter − j).
    int64_t completedBins() const noexcept { return binCounter.load(std::memory_order_acquire); }
    float bin(int64_t index) const noexcept
    {
        return bins[static_cast<std::size_t>(((index % numWaveformBins) + numWaveformBins) % numWaveformBins)]
            .load(std::memory_order_acquire);
    }
    int32_t samplesInBin() const noexcept { return samplesPerBin; }

private:
    std::array<GrainSnapshot, numGrainVoices> records{};
    std::atomic<uint8_t> frozen{0};
    std::atomic<uint8_t> reverse{0};
    std::array<std::atomic<float>, numWaveformBins> bins{};
    std::atomic<int64_t> binCounter{0};

    // Audio-thread accumulator of the bin being filled.
    int32_t samplesPerBin = 1;
    int32_t binCount = 0;
    float binPeak = 0.0f;
};

} // namespace diriz_azurova
