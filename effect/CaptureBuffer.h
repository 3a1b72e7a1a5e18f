// The recording the grains read from: one float array per channel, a power of two long and at least nine
// seconds, addressed by an absolute 64-bit write counter that never wraps. Positions are absolute
// sample counts, so a grain's read position needs no wrap-around test: every access is a mask.
#pragma once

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
        left.assign(static_cast<std::size_t>(length), 0.0f);
        right.assign(static_cast<std::size_t>(length), 0.0f);
        writeCounter = length;
    }

    void write(float l, float r) noexcept
    {
        const auto i = static_cast<std::size_t>(writeCounter & mask);
        left[i] = l;
        right[i] = r;
        ++writeCounter;
    }

    int64_t size() const noexcept { return length; }
    int64_t indexMask() const noexcept { return mask; }
    int64_t writePosition() const noexcept { return writeCounter; }

    const float* leftData() const noexcept { return left.data(); }
    const float* rightData() const noexcept { return right.data(); }

    float leftAt(int64_t position) const noexcept { return left[static_cast<std::size_t>(position & mask)]; }
    float rightAt(int64_t position) const noexcept
    {
        return right[static_cast<std::size_t>(position & mask)];
    }

private:
    std::vector<float> left, right;
    int64_t length = 0;
    int64_t mask = 0;
    int64_t writeCounter = 0;
};

} // namespace diriz_azurova
