// The engine's own random generator: a 32-bit xorshift with a fixed seed, so that two instances fed the
// same audio and parameters produce the same grains. Every draw advances the state exactly once; the
// order of draws is part of the sound.
#pragma once

#include <cstdint>

namespace diriz_azurova
{

class GrainRandom
{
public:
    static constexpr uint32_t seed = 0x5BAD5EEDu;

    GrainRandom() = default;
    explicit GrainRandom(uint32_t state) noexcept
        : x(state)
    {
    }

    // Uniform in [0, 1): the top 24 bits, exact in single precision.
    float uniform() noexcept { return static_cast<float>(step() >> 8) * (1.0f / 16777216.0f); }

    // x mod n on the whole 32-bit state; n must be at least 1.
    uint32_t index(uint32_t n) noexcept { return step() % n; }

    uint32_t state() const noexcept { return x; }

private:
    uint32_t step() noexcept
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    }

    uint32_t x = seed;
};

} // namespace diriz_azurova
