/*
 * Connects a host to an effect's audio code. Each block gets its channels put in order and is
 * handed with the host's transport to the stepper, which calls back through Steps to reseed, to
 * update the effective values and to run processAudio on the whole block or on pieces of it.
 * Parameter changes take another path: the processor listens to its own parameters and passes
 * their plain values to the effective values.
 */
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
    // Init always takes index 0, so the first program the effect supplies is at index 1.
    programs.push_back({"Init", {}});
    for (auto& program : effectPrograms)
        programs.push_back(std::move(program));

    excludeFromRandom({"output", "gain", "volume", "mix"});

    parameters.state.setProperty(state::randomAmount, static_cast<double>(state::defaultRandomAmount),
                                 nullptr);

    // Built before the listeners are attached below, since parameterValueChanged writes into it as
    // soon as a parameter moves.
    effective.build(*this, parameters);

    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            ranged->addListener(this);

    // A new instance plays the Init program.
    rememberLoadedSound();

    // The weak reference's shared pointer is made on first use; making it here keeps a host thread
    // that restores state from making it while another thread does.
    juce::WeakReference<BaseProcessor> firstReference(this);
}

BaseProcessor::~BaseProcessor()
{
    // The listeners go before the members do, because a late change would reach effective through
    // parameterValueChanged.
    for (auto* parameter : getParameters())
        parameter->removeListener(this);
}

const juce::String BaseProcessor::getName() const
{
    // The build's product name, the one the plug-in's formats are named after.
    return JucePlugin_Name;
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
    return effective.pointerFor(parameterID, parameters);
}

bool BaseProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();

    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo() && !input.isDisabled() &&
           (input == juce::AudioChannelSet::stereo() || input == juce::AudioChannelSet::mono());
}

// Whatever the host leaves out, from a single field to the whole play head, keeps the default a
// new Transport has. JUCE allows the play head to be asked only during processBlock, so this is
// called from there.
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

void BaseProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numChannels = buffer.getNumChannels();
    const auto numInputs = getTotalNumInputChannels();

    // A mono input is copied to the second channel, so the effect gets the same signal on both
    // sides. Otherwise output channels without an input are cleared, as JUCE does not promise that
    // they arrive silent.
    if (numInputs == 1 && numChannels > 1)
        buffer.copyFrom(1, 0, buffer, 0, 0, buffer.getNumSamples());
    else
        for (int channel = numInputs; channel < std::min(getTotalNumOutputChannels(), numChannels); ++channel)
            buffer.clear(channel, 0, buffer.getNumSamples());

    // processAudio is promised at least two channels; a narrower block also bypasses the stepper,
    // so no step advances.
    if (numChannels < 2)
        return;

    // Set before the stepper runs because processPiece reads both pointers; they are good only for
    // this call, as the host owns the buffers.
    steps.buffer = &buffer;
    steps.midi = &midi;
    stepper.process(buffer.getNumSamples(), readTransport(), repeatable.load(std::memory_order_relaxed),
                    isNonRealtime(), getSampleRate(), steps);
}

// The stepper calls this ahead of the first beginStep, so that step's vary values already come
// from the new seed.
void BaseProcessor::Steps::startAgain(double ppq)
{
    // Salts keep vary's generator and the effect's apart.
    processor.effective.restart(seedFromSongPosition(ppq, 1));
}

void BaseProcessor::Steps::beginStep(const Transport& transport, int stepSamples, double sampleRate)
{
    processor.effective.step(stepSamples, transport, sampleRate);
}

void BaseProcessor::Steps::processPiece(int offset, int length)
{
    // Must be set before processAudio, which may ask for it. A 100-sample block cut at a fresh
    // 64-sample step gives {0, 100} and then {64, 100}.
    processor.currentPiece = {offset, buffer->getNumSamples()};
    if (offset == 0 && length == buffer->getNumSamples())
    {
        processor.processAudio(*buffer, *midi);
        return;
    }

    // A view of the block's channels from offset on: no copy, no allocation.
    juce::AudioBuffer<float> piece(buffer->getArrayOfWritePointers(), buffer->getNumChannels(), offset,
                                   length);
    processor.processAudio(piece, *midi);
}

void BaseProcessor::setRepeatable(bool shouldBeRepeatable)
{
    repeatable.store(shouldBeRepeatable);
}

void BaseProcessor::parameterValueChanged(int parameterIndex, float newValue)
{
    if (parameterIndex < 0 || parameterIndex >= getParameters().size())
        return;

    // JUCE reports the normalised value while effective takes the plain one: on a linear range of
    // 0 to 200, 0.25 is passed on as 50.
    if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(getParameters()[parameterIndex]))
        effective.parameterChanged(parameterIndex, ranged->convertFrom0to1(newValue));
}

namespace
{
// One maker shared by all processors in the process, atomic so that setting it and createEditor
// may happen on different threads. Until it is set, createEditor returns null.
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
