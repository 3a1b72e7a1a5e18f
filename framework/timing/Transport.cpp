/*
 * Reduces the host's optional tempo to one finite figure: 5 bpm gives 20, a missing or infinite
 * one 120.
 */
#include "framework/timing/Transport.h"

#include <algorithm>
#include <cmath>

namespace ambient
{

double tempoOf(const Transport& transport) noexcept
{
    if (transport.bpm.has_value() && std::isfinite(*transport.bpm))
        return std::clamp(*transport.bpm, slowestTempo, fastestTempo);
    return fallbackTempo;
}

} // namespace ambient
