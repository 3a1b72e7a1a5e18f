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
    v.count = valueOf(Param::count);
    v.size = valueOf(Param::size);
    v.shape = valueOf(Param::shape);
    v.spray = valueOf(Param::spray);
    v.spread = valueOf(Param::spread);
    v.transpose = valueOf(Param::transpose);
    v.pitchMode = valueOf(Param::pitchMode);
    v.pitchRand = valueOf(Param::pitchRand);
    v.freeze = valueOf(Param::freeze);
    v.reverse = valueOf(Param::reverse);
    v.feedback = valueOf(Param::feedback);
    v.voidSize = valueOf(Param::voidSize);
    v.voidMix = valueOf(Param::voidMix);
    v.mix = valueOf(Param::mix);
    v.output = valueOf(Param::output);
    v.engine = valueOf(Param::engine);
    v.density = valueOf(Param::density);
    v.revChance = valueOf(Param::revChance);
    v.sizeJitter = valueOf(Param::sizeJitter);
    v.freePitch = valueOf(Param::freePitch);
    v.voidTone = valueOf(Param::voidTone);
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
