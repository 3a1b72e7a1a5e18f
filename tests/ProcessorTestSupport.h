#pragma once

// Shared by the processor-service tests: the message loop pump, a change-message counter, value
// access by ID and a temporary preset folder.

#include "effect/DirizAzurovaProcessor.h"

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's Linux message loop step (not in its public headers; modal loops are off in this build).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace testing_support
{

// Delivers every message posted so far (change messages, callAsync, async updaters).
inline void pumpMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue(true); ++i)
    {
    }
}

struct ChangeCounter : juce::ChangeListener
{
    explicit ChangeCounter(juce::ChangeBroadcaster& source)
        : broadcaster(source)
    {
        broadcaster.addChangeListener(this);
    }

    ~ChangeCounter() override { broadcaster.removeChangeListener(this); }

    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }

    // Delivers pending messages first.
    int received()
    {
        pumpMessages();
        return count;
    }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};

inline juce::RangedAudioParameter& parameterOf(ambient::BaseProcessor& processor, const juce::String& id)
{
    auto* parameter = processor.parameters.getParameter(id);
    jassert(parameter != nullptr);
    return *parameter;
}

inline float plainOf(ambient::BaseProcessor& processor, const juce::String& id)
{
    return processor.parameters.getRawParameterValue(id)->load();
}

inline void setPlain(ambient::BaseProcessor& processor, const juce::String& id, float plain)
{
    auto& parameter = parameterOf(processor, id);
    parameter.setValueNotifyingHost(parameter.convertTo0to1(plain));
}

// Every ranged parameter's plain value, in parameter order.
inline std::vector<float> allPlainValues(ambient::BaseProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            values.push_back(ranged->convertFrom0to1(ranged->getValue()));
    return values;
}

// A host playing from song position `ppq` at 120 BPM, as a bounce from the song's start does.
class PlayingHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(120.0);
        info.setIsPlaying(true);
        info.setPpqPosition(ppq);
        return info;
    }
    double ppq = 0.0;
};

inline juce::MemoryBlock stateOf(juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    return block;
}

inline void restore(juce::AudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
}

inline std::unique_ptr<juce::XmlElement> xmlOf(const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
}

// A host state blob as the processor writes it: "VC2!", the text length, the text.
inline juce::MemoryBlock stateBlobOf(const juce::String& xml)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out(block, false);
    out.writeInt(0x21324356);
    out.writeInt(static_cast<int>(xml.getNumBytesAsUTF8()));
    out << xml;
    out.writeByte(0);
    return block;
}

// A fresh directory for user presets, removed afterwards.
struct TemporaryPresetFolder
{
    explicit TemporaryPresetFolder(
        const juce::File& base = juce::File::getSpecialLocation(juce::File::tempDirectory))
    {
        root = base.getChildFile("nimbet-presets-" + juce::Uuid().toString());
        root.createDirectory();
        folder = root.getChildFile("Pellucor").getChildFile("Presets").getChildFile("Diriz Azurova");
    }

    ~TemporaryPresetFolder() { root.deleteRecursively(); }

    juce::File root;
    juce::File folder;
};

} // namespace testing_support
