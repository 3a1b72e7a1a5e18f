#pragma once

#include "framework/processor/Program.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

namespace diriz_azurova
{

// Host-visible parameter order; the processor keeps one value pointer per entry in this order.
enum class Param
{
    count,
    size,
    shape,
    spray,
    spread,
    transpose,
    pitchMode,
    pitchRand,
    lock,
    freeze,
    reverse,
    feedback,
    voidSize,
    voidMix,
    mix,
    output,
    engine,
    density,
    revChance,
    sizeJitter,
    freePitch,
    voidTone
};

constexpr int numParameters = 22;

// Parameter IDs, indexed by Param.
extern const std::array<const char*, numParameters> parameterIDs;

inline const char* idOf(Param parameter)
{
    return parameterIDs[static_cast<size_t>(parameter)];
}

juce::String formatTranspose(int semitones);

juce::AudioProcessorValueTreeState::ParameterLayout makeLayout();
std::vector<ambient::Program> makeFactoryPrograms();

} // namespace diriz_azurova
