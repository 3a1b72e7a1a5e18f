// The recording the grains read from: a power of two frames long and at least nine seconds, addressed by
// an absolute 64-bit write counter that never wraps. Positions are absolute sample counts, so a grain's
// read position needs no wrap-around test: every access is a mask. The two channels are stored
// interleaved, so that a voice's read touches one cache line instead of two: with 64 voices scattered
// over four seconds of audio, cache misses are what the voice loop waits for. A copy of frame 0 follows
// the last frame, so that a frame and its successor are always one contiguous read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace diriz_azurova
{

class CaptureBuffer
{
public:
    // Smallest power of two at least trunc(9 s × rate), and at least 1.
    static int64_t lengthFor(float sampleRate) noexcept
    {
        const auto wanted = static_cast<int64_t>(9.0f * sampleRate);
        int64_t n = 1;
        while (n < wanted)
            n <<= 1;
        return n;
    }

    // Allocates and zeroes; the counter starts at N so that positions W − N … W − 1 hold silence.
    void prepare(float sampleRate)
    {
        length = lengthFor(sampleRate);
        mask = length - 1;
        frames.assign(static_cast<std::size_t>(2 * (length + 1)), 0.0f);
        writeCounter = length;
    }

    // Silence again, as after prepare, without allocating.
    void clear() noexcept
    {
        std::fill(frames.begin(), frames.end(), 0.0f);
        writeCounter = length;
    }

    // Takes another buffer's frames (the same layout and length; the newest frame last), and hands this
    // one's back in their place. The write position comes just after the newest frame. No allocation.
    void adopt(std::vector<float>& other) noexcept
    {
        frames.swap(other);
        writeCounter = length;
    }

    void write(float l, float r) noexcept
    {
        const auto i = static_cast<std::size_t>(writeCounter & mask) * 2;
        frames[i] = l;
        frames[i + 1] = r;
        if (i == 0)
        {
            frames[static_cast<std::size_t>(2 * length)] = l;
            frames[static_cast<std::size_t>(2 * length) + 1] = r;
        }
        ++writeCounter;
    }

    int64_t size() const noexcept { return length; }
    int64_t indexMask() const noexcept { return mask; }
    int64_t writePosition() const noexcept { return writeCounter; }

    // Frame i is at [2i] (left) and [2i + 1] (right), for i up to N (the copy of frame 0).
    const float* frameData() const noexcept { return frames.data(); }

    float leftAt(int64_t position) const noexcept
    {
        return frames[static_cast<std::size_t>(position & mask) * 2];
    }
    float rightAt(int64_t position) const noexcept
    {
        return frames[static_cast<std::size_t>(position & mask) * 2 + 1];
    }

private:
    std::vector<float> frames;
    int64_t length = 0;
    int64_t mask = 0;
    int64_t writeCounter = 0;
};

} // namespace diriz_azurova
