#pragma once

// The processor base every effect of the framework derives from, as a host and the editor see it. It is
// composed of parts that own their state: the block stepper (BlockStepper: blocks into the steps the
// effect hears), the effective values with vary (EffectiveValues), the undo history (UndoHistory) and
// the user presets (UserPresets); the state, programs, presets, randomise and undo operations below are
// implemented one group per file (ProcessorState, Programs, PresetFiles, Randomise, UndoHistory,
// LoadedSound).

#include "framework/processor/BlockStepper.h"
#include "framework/processor/EffectiveValues.h"
#include "framework/processor/Program.h"
#include "framework/processor/TransportWatch.h"
#include "framework/processor/UndoHistory.h"
#include "framework/processor/UserPresets.h"
#include "framework/processor/VaryEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace ambient
{

class BaseProcessor : public juce::AudioProcessor,
                      public juce::ChangeBroadcaster,
                      public juce::AudioProcessorParameter::Listener
{
public:
    BaseProcessor(juce::AudioProcessorValueTreeState::ParameterLayout layout, const juce::String& description,
                  juce::uint32 accentColour, std::vector<Program> programs, double tailSeconds);
    ~BaseProcessor() override;

    // juce::AudioProcessor
    const juce::String getName() const override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return tailSeconds; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool supportsMPE() const override { return false; }
    bool isMidiEffect() const override { return false; }
    // The editor of an effect that has none of its own: the generic editor, which the framework's editor
    // side provides and hands in once (GenericEditor::makeDefault); this side only keeps the way to it.
    juce::AudioProcessorEditor* createEditor() override;
    using EditorMaker = juce::AudioProcessorEditor* (*)(BaseProcessor&);
    static void setDefaultEditor(EditorMaker maker);
    bool hasEditor() const override { return true; }
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // juce::AudioProcessorParameter::Listener
    void parameterValueChanged(int parameterIndex, float newValue) override;
    void parameterGestureChanged(int, bool) override {}

    // The pointer the audio code keeps for a parameter: the effective value for float and integer
    // parameters, the raw plain value for switches and choices, null for an unknown ID. Both are
    // JUCE-style atomic floats, read with relaxed loads.
    const std::atomic<float>* getEffectiveParameterValue(const char* parameterID) const;

    // Repeatable: each time the host's transport starts playing (from stopped, after a jump or a loop,
    // at an offline render's start) the effect starts over from a point that depends only on the song
    // position, so two renders from one position are identical sample for sample in any block size.
    // Stored with the host's state, not with presets or undo steps, and not a parameter. Any thread.
    bool isRepeatable() const { return repeatable.load(); }
    void setRepeatable(bool shouldBeRepeatable);

    // While repeatable, the parameters and vary are read every this many samples from the start,
    // whatever the host's block size; blocks are cut at these steps.
    static constexpr int repeatableStepSamples = BlockStepper::repeatableStepSamples;

    // The editor's size as a multiple of its design size, as the user last left it; nothing until the
    // user resizes. Stored with the host's state (not with presets or undo steps: a window size is
    // not part of the sound). Values are clamped to the editor's resize limits. Any thread.
    static constexpr float smallestEditorScale = 0.6f;
    static constexpr float largestEditorScale = 2.5f;
    std::optional<float> getEditorScale() const;
    void setEditorScale(float scale);

    // Tells the host every parameter's current value again, as if each had just changed. Only an LV2
    // host needs it (and only an LV2 host is told): JUCE's LV2 wrapper sends a value (patch:Set) only
    // when it changes and ignores a host's patch:Get, so a value that never moves after the plug-in is
    // created or restored (a default, a restored value equal to the old one) would stay unknown to the
    // host, which then shows and automates 0. Called when the plug-in is prepared (JUCE's wrapper
    // prepares it while instantiating) and after every restored state; the wrapper sends the values
    // with the next block. Not on the audio thread.
    void announceParameterValues();

    const juce::String& getDescription() const { return description; }
    juce::Colour getAccentColour() const { return juce::Colour(accentColour); }
    juce::String getCurrentPresetName() const;

    // State: the tree the host stores, without the host-only properties. Message thread.
    juce::ValueTree createSnapshot();
    void applySnapshot(const juce::ValueTree& snapshot);

    // Whether the sound (any parameter, random range or the vary rate) differs from the program or
    // preset last loaded or saved, or from the state the host last restored. Message thread.
    bool differsFromLoadedSound();

    // User presets. Message thread.
    juce::File getUserPresetFolder() const { return userPresets.getFolder(); }
    // The file a preset saved under this name and category goes to.
    juce::File getUserPresetFile(const juce::String& name, const juce::String& category) const
    {
        return userPresets.fileFor(name.trim(), category.trim());
    }
    // The user preset file last loaded or saved; none once a program is loaded or a state restored.
    juce::File getCurrentPresetFile() const;
    std::vector<UserPreset> getUserPresets() const { return userPresets.list(); }
    bool loadUserPreset(const juce::File& file);
    // True when the preset file now holds the current sound; on false nothing else changed. With the
    // recorded audio the file also holds what writeRecordedAudio writes.
    bool saveUserPreset(const juce::String& name, const juce::String& category,
                        bool withRecordedAudio = false);
    // What the save dialog offers to keep with a preset beyond its settings ("Include the frozen
    // sound"); empty while the effect has no recorded audio to keep.
    virtual juce::String getRecordedAudioOffer() const { return {}; }
    // Points the presets at another folder; the tests use a temporary directory.
    void setUserPresetFolder(const juce::File& folder) { userPresets.setFolder(folder); }

    // Randomise. Message thread.
    float getRandomAmount() const;
    void setRandomAmount(float amount);
    void randomize();
    void randomizeSection(const juce::StringArray& parameterIDs);
    bool isRandomisable(const juce::String& parameterID) const;
    void excludeFromRandom(const juce::StringArray& parameterIDs);
    void includeInRandom(const juce::String& parameterID);
    static void randomizeParameter(juce::RangedAudioParameter& parameter, float amount,
                                   juce::Random& generator);

    // Undo: a history of whole-state snapshots. Message thread; elsewhere pushes are ignored.
    void performUndoable(const std::function<void()>& change);
    void pushUndoState();
    void undo();
    void redo();
    bool canUndo();
    bool canRedo() const;
    int getUndoHistorySize() const { return undoHistory.size(); }
    int getUndoIndex() const { return undoHistory.index(); }
    static bool isSameSnapshot(const juce::ValueTree& entry, const juce::ValueTree& snapshot);

    VaryEngine& getVary() { return effective.vary(); }
    const VaryEngine& getVary() const { return effective.vary(); }

protected:
    // The effect's audio; called for every block of at least two channels, or, while repeatable, for
    // every piece of a block between two steps.
    virtual void processAudio(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;

    // What processAudio may ask about its call. A step starts when the parameters and the vary values
    // are new: at every block, or while repeatable at every repeatableStepSamples; samples is the
    // length the step covers. The transport is the host's at the step's first sample.
    using BlockStep = BlockStepper::Step;
    const BlockStep& getBlockStep() const { return stepper.currentStep(); }
    const Transport& getBlockTransport() const { return stepper.currentTransport(); }
    // Where the piece processAudio is given starts in the host's block, and that block's length: the
    // MIDI buffer it is given is the block's, its event positions counted from the block's start.
    struct BlockPiece
    {
        int offset = 0;
        int blockSamples = 0;
    };
    const BlockPiece& getBlockPiece() const { return currentPiece; }

    // While repeatable, called on the audio thread when playback starts at song position ppq (in
    // quarter notes), before that block's audio: the effect starts over, seeding its generators with
    // seedFromSongPosition. No allocation, no locks.
    virtual void restartFrom(double ppq) { juce::ignoreUnused(ppq); }

    // From prepareToPlay, with its rate: the next playing block counts as a start, and the next step
    // begins at once. The rate stands in for getSampleRate() where a caller prepares the processor
    // without telling the base class (hosts always do; tests and tools may not).
    void preparePlayback(double sampleRate) { stepper.prepare(sampleRate); }

    virtual void writeExtraState(juce::ValueTree& extra) { juce::ignoreUnused(extra); }
    virtual void readExtraState(const juce::ValueTree& extra) { juce::ignoreUnused(extra); }
    // The effect's recorded audio (a frozen buffer), into "EXTRA" beside what writeExtraState wrote:
    // only for the host's state and for presets saved with it, never for undo steps or the comparison
    // behind the modified mark, which are about settings. readExtraState reads it back.
    virtual void writeRecordedAudio(juce::ValueTree& extra) { juce::ignoreUnused(extra); }
    virtual void programLoaded(int programIndex) { juce::ignoreUnused(programIndex); }

private:
    // The stepper's client: the vary step and the effect's hooks, in the order it calls them.
    class Steps : public BlockStepper::Client
    {
    public:
        explicit Steps(BaseProcessor& owner)
            : processor(owner)
        {
        }
        void startAgain(double ppq) override;
        void beginStep(const Transport& transport, int stepSamples, double sampleRate) override;
        void startEffectAgain(double ppq) override { processor.restartFrom(ppq); }
        void processPiece(int offset, int length) override;

        juce::AudioBuffer<float>* buffer = nullptr;
        juce::MidiBuffer* midi = nullptr;

    private:
        BaseProcessor& processor;
    };

    Transport readTransport();
    juce::ValueTree copyStateWithChildren();
    void applyProgram(int index);
    void setCurrentPresetName(const juce::String& name);
    void setCurrentPresetFile(const juce::File& file);
    // Takes the sound as it is now as the one differsFromLoadedSound compares with.
    void rememberLoadedSound();
    // Leaves nothing to compare with: the sound counts as changed until the next load or save.
    void forgetLoadedSound();
    // The same comparison for a state tree already taken (any form: only the sound is compared).
    bool differsFromLoadedSound(const juce::ValueTree& sound);
    void resetUndoHistory();

    // Audio: the values the audio code hears, and the steps the blocks are cut into.
    EffectiveValues effective;
    BlockStepper stepper;
    Steps steps{*this};
    std::atomic<bool> repeatable{false};
    BlockPiece currentPiece;

public:
    // The parameters and their state tree (the host's and the snapshots' form, see ProcessorState.cpp).
    juce::AudioProcessorValueTreeState parameters;

private:
    // Identity.
    juce::String description;
    juce::uint32 accentColour = 0;
    double tailSeconds = 0.0;

    // Programs and presets: what is loaded, and the sound it left (for the modified mark).
    std::vector<Program> programs;
    int currentProgram = 0;
    juce::String currentPresetName{"Init"};
    juce::File currentPresetFile;
    juce::ValueTree loadedSound;
    UserPresets userPresets;

    // Randomise and undo.
    std::set<juce::String> randomExclusions;
    UndoHistory undoHistory;
    juce::Random random;

    // The editor's size, 0 while the user has not chosen one.
    std::atomic<float> editorScale{0.0f};

    // The host may store, restore and change programs from any thread: this guards the state tree's
    // root, the program index and the preset name against each other (never taken on the audio thread).
    mutable juce::CriticalSection stateLock;

    JUCE_DECLARE_WEAK_REFERENCEABLE(BaseProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BaseProcessor)
};

} // namespace ambient
