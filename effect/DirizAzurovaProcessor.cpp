#include "effect/DirizAzurovaProcessor.h"

#include <algorithm>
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
    heldNotes.clear();
    heldPitchClassesShown.store(0, std::memory_order_relaxed);
    engine.setHeldPitchClasses(0);
    firstBlockPending = true;
    preparePlayback(sampleRate);
    announceParameterValues();
}

void DirizAzurovaProcessor::processAudio(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();
    if (numSamples <= 0)
        return;

    // The parameters are read once per step (a block, or a fixed step of a repeatable render);
    // automation takes effect there.
    if (const auto& step = getBlockStep(); step.starts)
    {
        // A restored frozen buffer goes in before the block's Freeze setting holds it.
        frozenSound.takeRestoredBuffer();
        const auto heard = readGrainParameters();
        midiScaleHeard = heard.midiScale > 0.5f;

        // Values that changed since prepare without a sound in between (a state the host restored after
        // preparing, an LV2 host's first values, which come with the first block) are where the sound
        // starts, so the first block starts at them: every format then renders a program alike.
        if (std::exchange(firstBlockPending, false))
            engine.settleRamps(heard);

        engine.beginBlock(heard, getBlockTransport(), step.samples);
    }

    // The held notes change the scale at the sample their event falls on: grains spawned from there on
    // take the new one. The engine queues the changes, so a block with chords costs no extra runs.
    float* left = buffer.getWritePointer(0);
    float* right = buffer.getWritePointer(1);
    int rendered = 0;
    const auto piece = getBlockPiece();
    const int pieceEnd = piece.offset + numSamples;
    const bool lastPiece = pieceEnd >= piece.blockSamples;

    // Events before the block count at its start, those past its end at its end.
    for (auto event = piece.offset == 0 ? midi.cbegin() : midi.findNextSamplePosition(piece.offset);
         event != midi.cend(); ++event)
    {
        const auto metadata = *event;
        if (metadata.samplePosition >= pieceEnd && !lastPiece)
            break;
        const auto before = heldNotes.pitchClasses();
        playMidi(metadata.data, metadata.numBytes);
        const auto after = heldNotes.pitchClasses();
        if (after == before)
            continue;

        heldPitchClassesShown.store(after, std::memory_order_relaxed);
        if (!midiScaleHeard)
        {
            engine.setHeldPitchClasses(after); // for when the switch turns on
            continue;
        }

        const int at = std::clamp(metadata.samplePosition - piece.offset, 0, numSamples);
        if (!engine.queueHeldPitchClasses(after, at - rendered))
        {
            // More chord changes than the engine queues in one go: render up to this one first.
            engine.render(left + rendered, right + rendered, at - rendered);
            rendered = at;
            engine.setHeldPitchClasses(after);
        }
    }

    engine.render(left + rendered, right + rendered, numSamples - rendered);
}

void DirizAzurovaProcessor::playMidi(const juce::uint8* bytes, int size) noexcept
{
    // Raw bytes, not juce::MidiMessage, which allocates for long messages. A buffer holds whole
    // messages with their status byte; anything but notes and controllers (SysEx, clock) is ignored.
    if (size < 3 || bytes[0] < 0x80)
        return;
    const int status = bytes[0] & 0xf0;
    const int first = bytes[1] & 0x7f;
    const int second = bytes[2] & 0x7f;
    if (status == 0x90 && second > 0)
        heldNotes.noteOn(first);
    else if (status == 0x80 || status == 0x90)
        heldNotes.noteOff(first);
    else if (status == 0xb0)
        heldNotes.controller(first, second);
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
    // Starting over forgets the held notes too, so that two renders of the same MIDI are the same.
    heldNotes.clear();
    engine.setHeldPitchClasses(0);
    heldPitchClassesShown.store(0, std::memory_order_relaxed);
    engine.restart(ambient::seedFromSongPosition(ppq, grainSeedSalt), readGrainParameters());
}

} // namespace diriz_azurova
