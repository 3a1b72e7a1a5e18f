// The host's transport at a block's first sample, as the framework's vary clock and the effect's grains
// read it, and the one rule for the tempo it gives. Plain C++, read by the framework and by the DSP.
#pragma once

#include <optional>

namespace ambient
{

struct Transport
{
    std::optional<double> bpm; // quarter notes per minute, as the host gives it (or does not)
    bool isPlaying = false;
    std::optional<double> ppqPosition; // the song position in quarter notes

    // Playing, with a position to count from.
    bool isPlayingAtAPosition() const noexcept { return isPlaying && ppqPosition.has_value(); }
};

// The tempo assumed while a host gives none (or one that is no number).
inline constexpr double fallbackTempo = 120.0;
// What hosts use; a tempo outside is taken at the nearer end.
inline constexpr double slowestTempo = 20.0;
inline constexpr double fastestTempo = 999.0;

// The tempo the transport gives, limited to slowestTempo … fastestTempo, or fallbackTempo.
double tempoOf(const Transport& transport) noexcept;

} // namespace ambient
