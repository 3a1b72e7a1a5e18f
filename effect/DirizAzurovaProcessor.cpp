#include "effect/DirizAzurovaProcessor.h"

#include <utility>

namespace diriz_azurova
{

DirizAzurovaProcessor::DirizAzurovaProcessor()
    : ambient::BaseProcessor(makeLayout(), "granular cloud generator", accentColour, makeFactoryPrograms(),
                             tailSeconds)
{
    registerHelpTexts();

    juce::StringArray keptFromRandom;
    for (const auto& row : parameterTable)
        if (!row.randomised)
            keptFromRandom.add(row.id);
    excludeFromRandom(keptFromRandom);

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
    // The engine works in place, in runs of at most a few dozen samples, so the host's promised block
    // size needs no buffers.
    juce::ignoreUnused(maximumBlockSize);
    frozenSound.prepareEngine(sampleRate, readGrainParameters());
    firstBlockPending = true;
    preparePlayback(sampleRate);
    announceParameterValues();
}

void DirizAzurovaProcessor::processAudio(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ignoreUnused(midi);
    if (buffer.getNumSamples() <= 0)
        return;

    // The parameters are read once per step (a block, or a fixed step of a repeatable render);
    // automation takes effect there.
    if (const auto& step = getBlockStep(); step.starts)
    {
        // A restored frozen buffer goes in before the block's Freeze setting holds it.
        frozenSound.takeRestoredBuffer();
        const auto heard = readGrainParameters();

        // Values that changed since prepare without a sound in between (a state the host restored after
        // preparing, an LV2 host's first values, which come with the first block) are where the sound
        // starts, so the first block starts at them: every format then renders a program alike.
        if (std::exchange(firstBlockPending, false))
            engine.settleRamps(heard);

        engine.beginBlock(heard, getBlockTransport(), step.samples);
    }
    engine.render(buffer.getWritePointer(0), buffer.getWritePointer(1), buffer.getNumSamples());
}

juce::String DirizAzurovaProcessor::getRecordedAudioOffer() const
{
    return valueOf(Param::freeze) > 0.5f ? "Include the frozen sound" : "";
}

void DirizAzurovaProcessor::readExtraState(const juce::ValueTree& extra)
{
    // Pitch Lock's exclusions follow the restored lock.
    applyLockStateFromAnyThread();

    // A stored frozen buffer only means something to a sound that is frozen.
    if (const auto sound = extra.getChildWithName(frozenSoundType);
        sound.isValid() && valueOf(Param::freeze) > 0.5f)
        frozenSound.restore(sound);
}

void DirizAzurovaProcessor::writeRecordedAudio(juce::ValueTree& extra)
{
    // Only while Freeze is on: every other state stays exactly as it was before buffers were kept.
    if (valueOf(Param::freeze) <= 0.5f)
        return;

    if (auto sound = frozenSound.save(); sound.isValid())
        extra.appendChild(sound, nullptr);
}

void DirizAzurovaProcessor::restartFrom(double ppq)
{
    engine.restart(ambient::seedFromSongPosition(ppq, grainSeedSalt), readGrainParameters());
}

} // namespace diriz_azurova
