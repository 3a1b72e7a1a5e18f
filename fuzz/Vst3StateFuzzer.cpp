// libFuzzer target: arbitrary bytes as the component state a VST3 host hands back when it opens a
// project, restored through JUCE's VST3 wrapper (which first reads a trailer of its own at the end
// of the state) into the plug-in. The wrapper is compiled into this program from the same patched
// source as the module and driven only through the SDK's interfaces, as a host drives it. After
// every input the plug-in must render finite audio and store a state it can read back.

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();

namespace
{

using namespace Steinberg;

constexpr int blockSize = 64;
constexpr double sampleRate = 48000.0;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// One instance of the effect as a host holds it: created from the module's factory, initialised,
// stereo buses, processing at 48 kHz. It lives for the whole run, like a plug-in in a long session.
class HostedComponent
{
public:
    static HostedComponent& get()
    {
        static HostedComponent hosted;
        return hosted;
    }

    void restore(const uint8_t* data, size_t size)
    {
        // The stream only reads: the cast is for the SDK's constructor, which takes either direction.
        MemoryStream stream(const_cast<uint8_t*>(data), static_cast<TSize>(size));
        component->setState(&stream);
    }

    void restoreBaseline() { restore(baseline.data(), baseline.size()); }

    std::vector<uint8_t> store()
    {
        MemoryStream stream;
        if (component->getState(&stream) != kResultOk)
            fail("state cannot be stored");

        const auto* begin = reinterpret_cast<const uint8_t*>(stream.getData());
        return {begin, begin + stream.getSize()};
    }

    void checkWorking()
    {
        std::array<std::array<float, blockSize>, 2> in{}, out{};
        std::array<float*, 2> inChannels{in[0].data(), in[1].data()};
        std::array<float*, 2> outChannels{out[0].data(), out[1].data()};

        for (int i = 0; i < blockSize; ++i)
            in[0][(size_t)i] = in[1][(size_t)i] = 0.5f * std::sin(0.05f * static_cast<float>(i));

        Vst::AudioBusBuffers inputs{};
        inputs.numChannels = 2;
        inputs.channelBuffers32 = inChannels.data();
        Vst::AudioBusBuffers outputs{};
        outputs.numChannels = 2;
        outputs.channelBuffers32 = outChannels.data();

        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = blockSize;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inputs;
        data.outputs = &outputs;

        if (processor->process(data) != kResultOk)
            fail("process refused");

        for (const auto& channel : out)
            if (!std::all_of(channel.begin(), channel.end(), [](float x) { return std::isfinite(x); }))
                fail("audio not finite");

        // Whatever was applied must store again, with the plug-in's own part first.
        const auto stored = store();
        if (juce::AudioProcessor::getXmlFromBinary(stored.data(), static_cast<int>(stored.size())) == nullptr)
            fail("stored state has no readable plug-in part");
    }

private:
    HostedComponent()
    {
        auto* factory = GetPluginFactory();

        for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
        {
            PClassInfo info;
            if (factory->getClassInfo(i, &info) == kResultOk &&
                std::strcmp(info.category, kVstAudioEffectClass) == 0)
                factory->createInstance(info.cid, Vst::IComponent::iid, reinterpret_cast<void**>(&component));
        }

        if (component == nullptr || component->initialize(nullptr) != kResultOk ||
            component->queryInterface(Vst::IAudioProcessor::iid, reinterpret_cast<void**>(&processor)) !=
                kResultOk)
            fail("the module's component cannot be created");

        Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, blockSize, sampleRate};

        if (processor->setBusArrangements(&stereo, 1, &stereo, 1) != kResultOk ||
            processor->setupProcessing(setup) != kResultOk || component->setActive(true) != kResultOk)
            fail("the component cannot be set up for stereo processing");

        processor->setProcessing(true);
        baseline = store();
    }

    Vst::IComponent* component = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    std::vector<uint8_t> baseline;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& hosted = HostedComponent::get();

    hosted.restoreBaseline();
    hosted.restore(data, std::min<size_t>(size, 1u << 24));
    hosted.checkWorking();
    return 0;
}
