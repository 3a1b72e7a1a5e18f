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

    parameters.addParameterListener(idOf(Param::lock), this);
    applyLockState();
}

DirizAzurovaProcessor::~DirizAzurovaProcessor()
{
    parameters.removeParameterListener(idOf(Param::lock), this);
    cancelPendingUpdate();
}

GrainParameterValues DirizAzurovaProcessor::readGrainParameters() const
{
    GrainParameterValues v;
#define DIRIZ_AZUROVA_READ_PARAM(identifier, ...) v.identifier = valueOf(Param::identifier);
    DIRIZ_AZUROVA_PARAMETERS(DIRIZ_AZUROVA_READ_PARAM)
#undef DIRIZ_AZUROVA_READ_PARAM
    return v;
}

void DirizAzurovaProcessor::prepareToPlay(double sampleRate, int maximumBlockSize)
{
    // Blocks are processed sample by sample, so the host's promised block size needs no buffers.
    juce::ignoreUnused(maximumBlockSize);
    engine.prepare(sampleRate, readGrainParameters());
    announceParameterValues();
}

void DirizAzurovaProcessor::processAudio(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ignoreUnused(midi);
    // The parameters are read once per block; automation takes effect at block boundaries.
    engine.process(buffer.getWritePointer(0), buffer.getWritePointer(1), buffer.getNumSamples(),
                   readGrainParameters());
}

} // namespace diriz_azurova
