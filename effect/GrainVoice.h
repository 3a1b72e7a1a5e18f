// One grain voice. A plain record: the engine's scheduler fills it at spawn, the render loop advances
// it one sample at a time, and the monitor feed copies a few fields at the end of each block.
#pragma once

#include <cstdint>

namespace diriz_azurova
{

struct GrainVoice
{
    bool active = false;
    double readPosition = 0.0;    // absolute capture-buffer position of the next read
    double rate = 1.0;            // signed read increment per output sample
    double startPosition = 0.0;   // read position at spawn
    int64_t prefetchDistance = 0; // frames ahead of the read position worth fetching into the cache
    int32_t age = 0;              // samples played
    int32_t length = 1;           // grain length in output samples
    int32_t startDelay = 0;       // Count engine: samples to wait before the next grain
    int32_t shape = 0;            // window index
    float inverseLength = 1.0f;
    float windowGain = 1.0f;
    float leftGain = 1.0f;
    float rightGain = 1.0f;
    float pan = 0.0f;
    float peak = 0.0f; // largest output level since the monitor last looked
    float fadeLevel = 1.0f;
    float fadeStep = 0.0f; // 0 = not fading
    float semitones = 0.0f;
    int32_t serial = 0;

    void reset() noexcept { *this = GrainVoice{}; }
};

} // namespace diriz_azurova
