/*
 * Decides block by block whether playback begins from a new place, and turns a song position into
 * a random seed. Each startsHere call judges its block against what the previous call stored, then
 * stores the position the next block should begin at, so calls must follow block order. The seed
 * function keeps no state.
 */
#include "framework/processor/TransportWatch.h"

#include <algorithm>
#include <cmath>

namespace ambient
{

namespace
{
constexpr double ticksPerBeat = 960.0;
} // namespace

void TransportWatch::reset() noexcept
{
    wasPlaying = false;
    wasOffline = false;
    hasExpected = false;
}

bool TransportWatch::startsHere(const Transport& transport, int numSamples, double sampleRate,
                                bool offline) noexcept
{
    const bool playing = transport.isPlaying;
    const bool hasPosition = transport.ppqPosition.has_value() && std::isfinite(*transport.ppqPosition);
    const double ppq = hasPosition ? *transport.ppqPosition : 0.0;

    bool starts = false;
    if (playing)
    {
        if (!wasPlaying || (offline && !wasOffline))
            starts = true;
        else if (hasPosition && hasExpected && std::abs(ppq - expectedPpq) > jumpToleranceBeats)
            starts = true;
    }

    wasPlaying = playing;
    wasOffline = offline;
    hasExpected = playing && hasPosition && sampleRate > 0.0;
    // At a tempo of 120, 512 samples at 48 kHz advance the position by 512 * 120 / (60 * 48000),
    // about 0.021 of a beat.
    expectedPpq =
        hasExpected ? ppq + static_cast<double>(numSamples) * tempoOf(transport) / (60.0 * sampleRate) : 0.0;

    return starts;
}

std::uint32_t seedFromSongPosition(double ppq, std::uint32_t salt) noexcept
{
    // The clamp keeps the value within what a signed 64-bit integer holds, since casting beyond
    // that is undefined.
    const double ticks =
        std::isfinite(ppq) ? std::clamp(std::round(ppq * ticksPerBeat), -9.0e15, 9.0e15) : 0.0;

    // SplitMix64's finaliser: neighbouring positions give unrelated seeds.
    auto z =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(ticks)) + 0x9E3779B97F4A7C15ull * (salt + 1u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;

    const auto seed = static_cast<std::uint32_t>(z ^ (z >> 32));
    return seed != 0 ? seed : 0x9E3779B9u;
}

} // namespace ambient
