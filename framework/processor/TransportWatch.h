#pragma once

// Tells when the host's transport starts playing from a new place: stopped to playing, a jump of the
// song position, a loop back, or the first block of an offline render. A repeatable render starts its
// effect over at each of these, so that a render from the same position always begins the same.
// Plain state, advanced once per block on the audio thread.

#include "framework/processor/VaryEngine.h"

#include <cstdint>

namespace ambient
{

class TransportWatch
{
public:
    // A song position further than this from where the last block ended is a jump. Where the last
    // block ended is reckoned at its first sample's tempo, so a tempo ramp within a block moves the
    // next block's position by a little (a 10 BPM rise over a 1024-sample block at 48 kHz: 0.002 of
    // a beat); counting that as a start would clear the buffer mid-song. Jumps and loops move it by
    // far more than a 64th note.
    static constexpr double jumpToleranceBeats = 1.0 / 64.0;

    // Forget everything: the next playing block counts as a start (after prepare).
    void reset() noexcept;

    // Once per block, with the transport at its first sample: whether playback starts here.
    bool startsHere(const Transport& transport, int numSamples, double sampleRate, bool offline) noexcept;

private:
    bool wasPlaying = false;
    bool wasOffline = false;
    bool hasExpected = false;
    double expectedPpq = 0.0; // where this block should start if the last one just played on
};

// A random generator's seed that depends only on the song position (to a 960th of a quarter note)
// and on salt, which keeps the generators of one start apart. Never 0.
std::uint32_t seedFromSongPosition(double ppq, std::uint32_t salt) noexcept;

} // namespace ambient
