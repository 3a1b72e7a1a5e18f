#include "GrainSettings.h"

#include <algorithm>
#include <cmath>

namespace diriz_azurova
{

namespace
{
int32_t roundHalfAway(float value) noexcept
{
    return static_cast<int32_t>(std::lround(value));
}

bool isOn(float value) noexcept
{
    return value > 0.5f;
}

// The length of entry index (clamped to the parameter's list) in quarter notes.
double noteValueInBeats(float index, Param list) noexcept
{
    const int last = rowOf(list).choices.size - 1;
    const auto entry = std::clamp(static_cast<int>(index), 0, last);
    return ambient::noteValues[entry].beats;
}
} // namespace

GrainSettings makeGrainSettings(const GrainParameterValues& v, float sampleRate, double bpm) noexcept
{
    GrainSettings s;
    s.count = std::clamp(roundHalfAway(v.count), 1, 64);
    s.size = std::clamp(v.size, 10.0f, 1000.0f);
    s.shape = static_cast<int32_t>(v.shape);
    s.spray = v.spray / 100.0f;
    s.spread = v.spread / 100.0f;
    s.transpose = roundHalfAway(v.transpose);
    s.pitchMode = static_cast<int32_t>(v.pitchMode);
    s.pitchRandom = v.pitchRand / 100.0f;
    s.freePitch = isOn(v.freePitch);
    s.midiScale = isOn(v.midiScale);
    s.freeze = isOn(v.freeze);
    s.reverse = isOn(v.reverse);
    s.feedback = std::clamp(v.feedback / 100.0f, 0.0f, 0.95f);
    s.voidSize = v.voidSize / 100.0f;
    s.voidMix = v.voidMix / 100.0f;
    s.voidTone = v.voidTone / 100.0f;
    s.densityEngine = isOn(v.engine);
    s.density = v.density;
    s.reverseChance = v.revChance / 100.0f;
    s.sizeJitter = v.sizeJitter / 100.0f;
    s.sampleRate = sampleRate;

    s.sync = isOn(v.sync);
    if (s.sync)
    {
        // In double precision and rounded once, so that a note value of a round tempo is a whole number of
        // samples (1/8 at 120 BPM is 11025 samples at 44.1 kHz, not 11024).
        const double samplesPerBeat = 60.0 * static_cast<double>(sampleRate) / bpm;
        const double beats = noteValueInBeats(v.sizeNote, Param::sizeNote);
        s.syncLength = static_cast<float>(
            std::min(beats * samplesPerBeat, longestSyncedGrainSeconds * static_cast<double>(sampleRate)));
        s.gridBeats = noteValueInBeats(v.densityNote, Param::densityNote);
    }
    return s;
}

VoidTuning voidTuning(float s, float tone) noexcept
{
    // From a small room (0.7 times the base lengths, 2.5 s) to a cavern (2.8 times, 15.5 s); the decay
    // grows with the square so the upper half of the control holds the long tails.
    constexpr float smallestSize = 0.7f;
    constexpr float sizeRange = 2.1f;
    constexpr float shortestDecaySeconds = 2.5f;
    constexpr float decayRangeSeconds = 13.0f;
    // Damping from 900 Hz (dark) to 9 kHz (bright), a decade, evenly in pitch.
    constexpr float darkestDampingHz = 900.0f;
    // Fixed: a gentle swing, dense diffusion, no rumble below 70 Hz.
    constexpr float modulation = 0.5f;
    constexpr float diffusion = 0.82f;
    constexpr float highPassHz = 70.0f;
    // A larger space answers later.
    constexpr float shortestPredelayMs = 12.0f;
    constexpr float predelayRangeMs = 25.0f;

    return {smallestSize + sizeRange * s,
            shortestDecaySeconds + decayRangeSeconds * (s * s),
            darkestDampingHz * std::pow(10.0f, tone),
            modulation,
            diffusion,
            highPassHz,
            shortestPredelayMs + predelayRangeMs * s};
}

float mixTarget(const GrainParameterValues& values) noexcept
{
    return values.mix / 100.0f;
}

float outputGainTarget(const GrainParameterValues& values) noexcept
{
    return std::pow(10.0f, values.output / 20.0f);
}

} // namespace diriz_azurova
