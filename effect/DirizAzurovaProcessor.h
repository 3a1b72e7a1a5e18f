#pragma once

#include "effect/DirizAzurovaParameters.h"
#include "effect/FrozenSoundKeeper.h"
#include "effect/GrainEngine.h"
#include "effect/HeldNotes.h"
#include "effect/TailLength.h"
#include "framework/processor/BaseProcessor.h"

#include <array>

namespace diriz_azurova
{

class DirizAzurovaProcessor : public ambient::BaseProcessor,
                              private juce::AudioProcessorValueTreeState::Listener,
                              private juce::AsyncUpdater
{
public:
    static constexpr juce::uint32 accentColour = 0xff47c797;
    static constexpr double tailSeconds = diriz_azurova::tailSeconds;

    DirizAzurovaProcessor();
    ~DirizAzurovaProcessor() override;

    // With Pitch Lock on, a program change keeps the four pitch parameters and the lock.
    void setCurrentProgram(int index) override;

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;

    // Notes from a keyboard choose the scale with MIDI Scale on.
    bool acceptsMidi() const override { return true; }

    // The effect's own layout-driven window (defined with the editor, so this side needs no editor code).
    juce::AudioProcessorEditor* createEditor() override;

    // The value the audio code hears for a parameter (effective value or raw plain value).
    float valueOf(Param parameter) const
    {
        return values[static_cast<size_t>(parameter)]->load(std::memory_order_relaxed);
    }

    // Every parameter the grain engine reads, as the audio code hears it right now.
    GrainParameterValues readGrainParameters() const;

    // The DSP state; the editor's monitor reads its feed.
    const GrainEngine& getGrainEngine() const noexcept { return engine; }

    // The pitch classes of the notes held on a MIDI keyboard (bit c for pitch class c, C = 0), as the
    // audio thread last took them; 0 before any note. For the editor's display.
    uint32_t getHeldPitchClasses() const noexcept
    {
        return heldPitchClassesShown.load(std::memory_order_relaxed);
    }

    // While Freeze is on, presets may keep the frozen sound.
    juce::String getRecordedAudioOffer() const override;

protected:
    void processAudio(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void readExtraState(const juce::ValueTree& extra) override;
    void writeRecordedAudio(juce::ValueTree& extra) override;
    void restartFrom(double ppq) override;
    void programLoaded(int programIndex) override;

private:
    // Keeps the grain generator's seed apart from vary's for the same song position.
    static constexpr std::uint32_t grainSeedSalt = 2;

    std::array<const std::atomic<float>*, numParameters> values{};
    GrainEngine engine;
    // Prepares the engine, and keeps its frozen buffer with the project.
    FrozenSoundKeeper frozenSound{engine};

    // Pitch Lock: the exclusion set follows `lock`, changed on the message thread only.
    void parameterChanged(const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;
    void applyLockState();
    void applyLockStateFromAnyThread();

    // MIDI Scale: the notes held (audio thread), whether the step's switch is on, and the set for the editor.
    HeldNotes heldNotes;
    bool midiScaleHeard = false;
    std::atomic<uint32_t> heldPitchClassesShown{0};
    void playMidi(const juce::uint8* bytes, int size) noexcept;

    // Set by prepare, cleared by the first block after it (audio thread).
    bool firstBlockPending = false;

    bool restorePending = false;
    std::array<float, 5> savedPitchValues{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DirizAzurovaProcessor)
};

} // namespace diriz_azurova
