#include "framework/processor/BaseProcessor.h"

#include "framework/processor/EffectName.h"
#include "framework/processor/StateTree.h"

#include <cmath>

namespace ambient
{

BaseProcessor::BaseProcessor(juce::AudioProcessorValueTreeState::ParameterLayout layout,
                             const juce::String& descriptionText, juce::uint32 accent,
                             std::vector<Program> effectPrograms, double tail)
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true))
    , parameters(*this, nullptr, state::rootType, std::move(layout))
    , description(descriptionText)
    , accentColour(accent)
    , tailSeconds(tail)
    , userPresets(effectName)
{
    programs.push_back({"Init", {}});
    for (auto& program : effectPrograms)
        programs.push_back(std::move(program));

    excludeFromRandom({"output", "gain", "volume", "mix"});

    parameters.state.setProperty(state::randomAmount, static_cast<double>(state::defaultRandomAmount),
                                 nullptr);

    vary.rebuild(*this);

    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);
        auto* raw = ranged != nullptr ? parameters.getRawParameterValue(ranged->getParameterID()) : nullptr;

        rawValues.push_back(raw);
        effectiveValues.push_back(std::make_unique<std::atomic<float>>(raw != nullptr ? raw->load() : 0.0f));

        if (ranged != nullptr)
            ranged->addListener(this);
    }

    // A new instance plays the Init program.
    rememberLoadedSound();

    // The weak reference's shared pointer is made on first use; making it here keeps a host thread
    // that restores state from making it while another thread does.
    juce::WeakReference<BaseProcessor> firstReference(this);
}

BaseProcessor::~BaseProcessor()
{
    for (auto* parameter : getParameters())
        parameter->removeListener(this);
}

const juce::String BaseProcessor::getName() const
{
    return "Tessival Nimbet";
}

void BaseProcessor::announceParameterValues()
{
    if (wrapperType != wrapperType_LV2)
        return;

    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners(parameter->getValue());
}

const std::atomic<float>* BaseProcessor::getEffectiveParameterValue(const char* parameterID) const
{
    const auto index = vary.indexOf(parameterID);

    if (index >= 0 && index < static_cast<int>(effectiveValues.size()))
        return effectiveValues[(size_t)index].get();

    return parameters.getRawParameterValue(parameterID);
}

bool BaseProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();

    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo() && !input.isDisabled() &&
           (input == juce::AudioChannelSet::stereo() || input == juce::AudioChannelSet::mono());
}

Transport BaseProcessor::readTransport()
{
    Transport transport;

    if (auto* host = getPlayHead())
    {
        if (const auto position = host->getPosition())
        {
            if (const auto bpm = position->getBpm())
                transport.bpm = *bpm;

            transport.isPlaying = position->getIsPlaying();

            if (const auto ppq = position->getPpqPosition())
                transport.ppqPosition = *ppq;
        }
    }

    return transport;
}

double BaseProcessor::playbackSampleRate() const
{
    const auto rate = getSampleRate();
    return rate > 0.0 ? rate : preparedSampleRate;
}

void BaseProcessor::stepVary(int numSamples, const Transport& transport, double sampleRate)
{
    vary.step(varyClock, transport, sampleRate, numSamples);

    const auto& offsets = vary.getCurrentOffsets();

    for (size_t i = 0; i < effectiveValues.size(); ++i)
        if (rawValues[i] != nullptr)
            effectiveValues[i]->store(
                vary.apply(static_cast<int>(i), rawValues[i]->load(std::memory_order_relaxed), offsets),
                std::memory_order_relaxed);
}

void BaseProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numChannels = buffer.getNumChannels();
    const auto numInputs = getTotalNumInputChannels();

    if (numInputs == 1 && numChannels > 1)
        buffer.copyFrom(1, 0, buffer, 0, 0, buffer.getNumSamples());
    else
        for (int channel = numInputs; channel < std::min(getTotalNumOutputChannels(), numChannels); ++channel)
            buffer.clear(channel, 0, buffer.getNumSamples());

    if (numChannels < 2)
        return;

    const auto transport = readTransport();
    const auto numSamples = buffer.getNumSamples();
    const auto starts =
        transportWatch.startsHere(transport, numSamples, playbackSampleRate(), isNonRealtime());

    if (!repeatable.load(std::memory_order_relaxed))
    {
        blockTransport = transport;
        blockStep = {true, numSamples};
        stepPpqValid = false;
        stepVary(numSamples, transport, getSampleRate());
        processAudio(buffer, midi);
        return;
    }

    if (starts)
    {
        // Salts keep vary's generator and the effect's apart. The effect starts over after the first
        // step's vary values are in, so it settles to those and not to the ones before the start.
        vary.restart(varyClock, seedFromSongPosition(transport.ppqPosition.value_or(0.0), 1));
        stepPosition = 0;
        stepPpqValid = false;
        restartPending = true;
    }

    processInSteps(buffer, midi, transport);
}

void BaseProcessor::processInSteps(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                                   const Transport& transport)
{
    const auto numSamples = buffer.getNumSamples();
    const auto sampleRate = playbackSampleRate();

    for (int done = 0; done < numSamples;)
    {
        const int length = std::min(numSamples - done, repeatableStepSamples - stepPosition);

        if (stepPosition == 0)
        {
            // The song position of the step's first sample, counted on from the start in whole steps
            // rather than taken from the host block by block: blocks of different sizes report it with
            // different rounding, and a vary division or a grid line must not move by a sample for that.
            blockTransport = transport;
            if (transport.isPlaying && transport.ppqPosition.has_value() && sampleRate > 0.0)
            {
                stepPpq = stepPpqValid
                              ? stepPpq + stepBeats
                              : *transport.ppqPosition + done * tempoOf(transport) / (60.0 * sampleRate);
                stepPpqValid = true;
                stepBeats = repeatableStepSamples * tempoOf(transport) / (60.0 * sampleRate);
                blockTransport.ppqPosition = stepPpq;
            }
            else
                stepPpqValid = false;

            stepVary(repeatableStepSamples, blockTransport, sampleRate);
            blockStep = {true, repeatableStepSamples};

            if (restartPending)
            {
                restartPending = false;
                restartFrom(transport.ppqPosition.value_or(0.0));
            }
        }
        else
            blockStep = {false, repeatableStepSamples};

        // A view of the block's channels from done on: no copy, no allocation.
        juce::AudioBuffer<float> piece(buffer.getArrayOfWritePointers(), buffer.getNumChannels(), done,
                                       length);
        processAudio(piece, midi);

        stepPosition = (stepPosition + length) % repeatableStepSamples;
        done += length;
    }
}

void BaseProcessor::setRepeatable(bool shouldBeRepeatable)
{
    repeatable.store(shouldBeRepeatable);
}

void BaseProcessor::parameterValueChanged(int parameterIndex, float newValue)
{
    if (parameterIndex < 0 || parameterIndex >= static_cast<int>(effectiveValues.size()))
        return;

    auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(getParameters()[parameterIndex]);

    if (ranged == nullptr)
        return;

    const auto plain = ranged->convertFrom0to1(newValue);
    effectiveValues[(size_t)parameterIndex]->store(
        vary.apply(parameterIndex, plain, vary.getCurrentOffsets()), std::memory_order_relaxed);
}

namespace
{
std::atomic<BaseProcessor::EditorMaker> defaultEditor{nullptr};
}

void BaseProcessor::setDefaultEditor(EditorMaker maker)
{
    defaultEditor = maker;
}

juce::AudioProcessorEditor* BaseProcessor::createEditor()
{
    // Effects with an editor of their own override this; the rest get a grid of generic controls.
    const auto maker = defaultEditor.load();
    return maker != nullptr ? maker(*this) : nullptr;
}

} // namespace ambient
