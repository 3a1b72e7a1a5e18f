// The values the grain engine works with during one block.
//
// The processor copies the parameter values (effective values for the float and integer parameters,
// plain values for switches and choices) into GrainParameterValues once per block; makeGrainSettings
// turns them into the engine's own units. Everything stays single precision on purpose: grain lengths
// and density gaps are computed from these floats and truncated, and a one-sample difference there
// shifts every grain that follows.
#pragma once

#include "DirizAzurovaParameterTable.h"
#include "framework/timing/Transport.h"

#include <cstdint>

namespace diriz_azurova
{

// Plain parameter values as the host sees them (percentages, milliseconds, indices, 0/1 switches), one
// member per parameter row with the row's default, so a default-constructed set sounds like a fresh
// instance. The engine ignores `lock`: Pitch Lock only guards parameters against changes.
struct GrainParameterValues
{
#define DIRIZ_AZUROVA_PARAM_MEMBER(identifier, row) float identifier = (row).defaultValue;
    DIRIZ_AZUROVA_PARAMETERS(DIRIZ_AZUROVA_PARAM_MEMBER)
#undef DIRIZ_AZUROVA_PARAM_MEMBER
};

// In the engine's own units; made from GrainParameterValues by makeGrainSettings (a default-made set is
// all zeros: the engine starts from the parameters' defaults, not from these).
struct GrainSettings
{
    int32_t count = 0;        // voices in use, 1 … 64
    float size = 0.0f;        // ms, 10 … 1000 (the parameter reaches down to 30)
    int32_t shape = 0;        // window index
    float spray = 0.0f;       // 0 … 1 of four seconds
    float spread = 0.0f;      // 0 … 1
    int32_t transpose = 0;    // semitones
    int32_t pitchMode = 0;    // scale index
    float pitchRandom = 0.0f; // 0 … 1
    bool freePitch = false;
    bool midiScale = false; // the held notes' pitch classes replace the Pitch Mode's scale
    bool freeze = false;
    bool reverse = false;
    float feedback = 0.0f; // 0 … 0.95
    float voidSize = 0.0f; // 0 … 1
    float voidMix = 0.0f;  // 0 … 1
    float voidTone = 0.0f; // 0 … 1
    bool densityEngine = false;
    float density = 0.0f;       // grains per second
    float reverseChance = 0.0f; // 0 … 1
    float sizeJitter = 0.0f;    // 0 … 1
    float sampleRate = 0.0f;

    // Sync: the grain length is a note value of the tempo, the Density engine's grains start on a grid.
    bool sync = false;
    float syncLength = 0.0f; // nominal grain length in samples while synced
    double gridBeats = 0.0;  // Density grid spacing in quarter notes
};

// The longest synced grain: as far back as Spray reaches, so a grain always fits the capture buffer
// (2 bars are 4 s at 120 BPM; slower tempos shorten them to this).
constexpr double longestSyncedGrainSeconds = 4.0;

// Reads the parameter values into settings: integers rounded (halves away from zero), choices truncated,
// switches on above 0.5, percentages divided by 100; then count, size and feedback are clamped.
// The synced values follow the tempo (quarter notes per minute, as ambient::tempoOf gives it).
GrainSettings makeGrainSettings(const GrainParameterValues& values, float sampleRate,
                                double bpm = ambient::fallbackTempo) noexcept;

// What the void is set to for a Void Size and a Void Tone (0 … 1): larger is longer and slower to decay,
// brighter damps less. The arguments of VoidReverb::set.
struct VoidTuning
{
    float size;         // factor on the line lengths
    float decaySeconds; // to -60 dB
    float dampingHz;
    float modulation;
    float diffusion;
    float highPassHz;
    float predelayMs;
};

VoidTuning voidTuning(float size, float tone) noexcept;

// Targets of the two linear ramps around the wet path.
float mixTarget(const GrainParameterValues& values) noexcept;
float outputGainTarget(const GrainParameterValues& values) noexcept;

} // namespace diriz_azurova
