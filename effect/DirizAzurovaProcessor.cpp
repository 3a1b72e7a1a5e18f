#include "effect/DirizAzurovaProcessor.h"

namespace diriz_azurova
{

DirizAzurovaProcessor::DirizAzurovaProcessor()
    : ambient::BaseProcessor(makeLayout(), "granular cloud generator", accentColour, makeFactoryPrograms(),
                             tailSeconds)
{
    excludeFromRandom({"output", "mix", "freeze", "lock"});

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = getEffectiveParameterValue(parameterIDs[i]);
}

void DirizAzurovaProcessor::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    juce::ignoreUnused(sampleRate, maximumBlockSize);
}

void DirizAzurovaProcessor::processAudio(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ignoreUnused(buffer, midi);
}

} // namespace diriz_azurova
