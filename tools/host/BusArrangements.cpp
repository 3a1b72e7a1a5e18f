/*
 * Puts the arrangement question to the module's own VST3 interfaces. moduleAcceptsArrangement
 * translates the JUCE sets to SDK values, gets the component through JUCE's extension visitor and
 * queries it for the audio processor. It then sets the pair, reads it back and puts the earlier
 * arrangement back. The order matters, because the earlier arrangement has to be read before the
 * first set call.
 */
#include "tools/host/BusArrangements.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

namespace nimbet::host
{

namespace
{

namespace Vst = Steinberg::Vst;

// A disabled set gives an optional that holds kEmpty, which differs from nullopt, the answer for
// sets that cannot be asked about.
std::optional<Vst::SpeakerArrangement> toArrangement(const juce::AudioChannelSet& set)
{
    if (set.isDisabled())
        return Vst::SpeakerArr::kEmpty;
    if (set == juce::AudioChannelSet::mono())
        return Vst::SpeakerArr::kMono;
    if (set == juce::AudioChannelSet::stereo())
        return Vst::SpeakerArr::kStereo;
    return std::nullopt;
}

// JUCE calls this overload for VST3 plug-ins only, so component stays null for other formats.
struct ComponentFinder : juce::ExtensionsVisitor
{
    void visitVST3Client(const VST3Client& client) override { component = client.getIComponentPtr(); }

    Vst::IComponent* component = nullptr;
};

// Owns one reference to the module's audio processor interface.
struct ProcessorRef
{
    explicit ProcessorRef(Vst::IComponent* component)
    {
        // A successful queryInterface adds a reference, which the destructor releases.
        void* found = nullptr;

        if (component != nullptr &&
            component->queryInterface(Vst::IAudioProcessor_iid, &found) == Steinberg::kResultOk)
            processor = static_cast<Vst::IAudioProcessor*>(found);
    }

    ~ProcessorRef()
    {
        if (processor != nullptr)
            processor->release();
    }

    // A copy would release the same reference twice.
    ProcessorRef(const ProcessorRef&) = delete;
    ProcessorRef& operator=(const ProcessorRef&) = delete;

    Vst::IAudioProcessor* processor = nullptr;
};

bool arrangementIs(Vst::IAudioProcessor& processor, Vst::BusDirection direction,
                   Vst::SpeakerArrangement expected)
{
    Vst::SpeakerArrangement actual = 0;
    return processor.getBusArrangement(direction, 0, actual) == Steinberg::kResultTrue && actual == expected;
}

} // namespace

std::optional<bool> moduleAcceptsArrangement(juce::AudioPluginInstance& plugin,
                                             const juce::AudioChannelSet& input,
                                             const juce::AudioChannelSet& output)
{
    auto in = toArrangement(input);
    auto out = toArrangement(output);

    if (!in || !out)
        return std::nullopt;

    ComponentFinder finder;
    plugin.getExtensions(finder);
    ProcessorRef ref(finder.component);

    if (ref.processor == nullptr)
        return std::nullopt;

    // Stereo is what gets restored if the module does not report its arrangement.
    Vst::SpeakerArrangement previousIn = Vst::SpeakerArr::kStereo;
    Vst::SpeakerArrangement previousOut = Vst::SpeakerArr::kStereo;
    ref.processor->getBusArrangement(Vst::kInput, 0, previousIn);
    ref.processor->getBusArrangement(Vst::kOutput, 0, previousOut);

    // A module may answer by adjusting its buses, so the result code alone is not enough and the
    // arrangement is read back. The input is not read back when it is disabled.
    const bool accepted = ref.processor->setBusArrangements(&*in, 1, &*out, 1) == Steinberg::kResultTrue &&
                          (input.isDisabled() || arrangementIs(*ref.processor, Vst::kInput, *in)) &&
                          arrangementIs(*ref.processor, Vst::kOutput, *out);

    // Runs after a refusal too, as the attempt may have changed the buses.
    ref.processor->setBusArrangements(&previousIn, 1, &previousOut, 1);
    return accepted;
}

juce::String describeChannelSet(const juce::AudioChannelSet& set)
{
    if (set.isDisabled())
        return "disabled";
    if (set == juce::AudioChannelSet::mono())
        return "mono";
    if (set == juce::AudioChannelSet::stereo())
        return "stereo";
    return set.getDescription();
}

} // namespace nimbet::host
