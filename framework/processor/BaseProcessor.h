#pragma once

// The processor base every effect of the framework derives from: identity, buses, the block frame
// around the effect's audio hook, and a registry that gives the audio code one stable pointer per
// parameter to the value it should hear (the plain value moved by its vary offset).

#include "framework/processor/Program.h"
#include "framework/processor/VaryEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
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
    juce::AudioProcessorEditor* createEditor() override;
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

    const juce::String& getDescription() const { return description; }
    juce::Colour getAccentColour() const { return juce::Colour(accentColour); }
    const juce::String& getCurrentPresetName() const { return currentPresetName; }

    void excludeFromRandom(const juce::StringArray& parameterIDs);
    void includeInRandom(const juce::String& parameterID);
    const std::set<juce::String>& getRandomExclusions() const { return randomExclusions; }

    VaryEngine& getVary() { return vary; }
    const VaryEngine& getVary() const { return vary; }

protected:
    // The effect's audio; called for every block of at least two channels.
    virtual void processAudio(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;
    virtual void writeExtraState(juce::ValueTree& extra) { juce::ignoreUnused(extra); }
    virtual void readExtraState(const juce::ValueTree& extra) { juce::ignoreUnused(extra); }
    virtual void programLoaded(int programIndex) { juce::ignoreUnused(programIndex); }

private:
    void stepVary(int numSamples);
    VaryTransport readTransport();

    VaryEngine vary;
    std::vector<std::atomic<float>*> rawValues;
    std::vector<std::unique_ptr<std::atomic<float>>> effectiveValues;
    VaryClock varyClock;

public:
    juce::AudioProcessorValueTreeState parameters;

private:
    juce::String description;
    juce::uint32 accentColour = 0;
    std::vector<Program> programs;
    int currentProgram = 0;
    juce::String currentPresetName{"Init"};
    double tailSeconds = 0.0;
    std::set<juce::String> randomExclusions;
    std::vector<juce::ValueTree> undoHistory;
    int undoIndex = -1;
    juce::Random random;

    JUCE_DECLARE_WEAK_REFERENCEABLE(BaseProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BaseProcessor)
};

} // namespace ambient
