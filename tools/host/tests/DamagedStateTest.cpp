// Damaged component states restored through the module as a DAW opening a project does: JUCE's VST3
// wrapper reads a trailer of its own at the end of the state before the plug-in sees the rest, so a
// damaged trailer must neither make it read outside the state nor cost the plug-in its own part.

#include "tools/host/BlockRenderer.h"
#include "tools/host/Vst3HostState.h"
#include "tools/host/tests/HostedPlugin.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

namespace nimbet::host::test
{
namespace
{

// The wrapper's trailer: a zero word, its private data, the private data's length (64 bits, little
// endian) and this identifier, at the very end of the component state.
constexpr char trailerIdentifier[] = "JUCEPrivateData";
constexpr size_t identifierSize = sizeof(trailerIdentifier) - 1;
constexpr size_t lengthSize = sizeof(uint64_t);

size_t lengthOffset(const juce::MemoryBlock& component)
{
    return component.getSize() - identifierSize - lengthSize;
}

uint64_t trailerLength(const juce::MemoryBlock& component)
{
    uint64_t length = 0;
    std::memcpy(&length, static_cast<const char*>(component.getData()) + lengthOffset(component), lengthSize);
    return juce::ByteOrder::swapIfBigEndian(length);
}

juce::MemoryBlock withTrailerLength(juce::MemoryBlock component, uint64_t length)
{
    length = juce::ByteOrder::swapIfBigEndian(length);
    std::memcpy(static_cast<char*>(component.getData()) + lengthOffset(component), &length, lengthSize);
    return component;
}

// Where the plug-in's own part ends and the wrapper's trailer (zero word first) begins.
size_t trailerStart(const juce::MemoryBlock& component)
{
    return lengthOffset(component) - static_cast<size_t>(trailerLength(component)) - lengthSize;
}

juce::MemoryBlock slice(const juce::MemoryBlock& block, size_t from, size_t to)
{
    return {static_cast<const char*>(block.getData()) + from, to - from};
}

struct DamagedTrailer
{
    const char* name;
    std::function<juce::MemoryBlock(const juce::MemoryBlock& component)> damage;
    bool pluginPartLoads; // otherwise the plug-in keeps the state it had
    bool bypassFromState; // otherwise the bypass the plug-in had stays
};

void PrintTo(const DamagedTrailer& c, std::ostream* out)
{
    *out << c.name;
}

const DamagedTrailer damagedTrailers[] = {
    {"the length's top byte changed to 0x2f",
     [](const juce::MemoryBlock& c)
     {
         auto damaged = c;
         damaged[lengthOffset(c) + lengthSize - 1] = 0x2f;
         return damaged;
     },
     true, false},
    {"length 2^63 + 5", [](const auto& c) { return withTrailerLength(c, (uint64_t{1} << 63) + 5); }, true,
     false},
    {"length 2^64 - 1",
     [](const auto& c) { return withTrailerLength(c, std::numeric_limits<uint64_t>::max()); }, true, false},
    {"length exactly the state's size", [](const auto& c) { return withTrailerLength(c, c.getSize()); }, true,
     false},
    {"length 0", [](const auto& c) { return withTrailerLength(c, 0); }, true, false},
    {"length 1", [](const auto& c) { return withTrailerLength(c, 1); }, true, false},
    {"private data scrambled, length intact",
     [](const juce::MemoryBlock& c)
     {
         auto damaged = c;
         juce::Random random(7);
         for (auto i = trailerStart(c) + lengthSize; i < lengthOffset(c); ++i)
             damaged[i] = static_cast<char>(random.nextInt(256));
         return damaged;
     },
     true, false},
    {"the state cut inside the identifier",
     [](const juce::MemoryBlock& c) { return slice(c, 0, c.getSize() - 4); }, true, false},
    {"the last byte opening a multi-byte UTF-8 sequence",
     [](const juce::MemoryBlock& c)
     {
         auto damaged = c;
         damaged[c.getSize() - 1] = static_cast<char>(0xf0);
         return damaged;
     },
     true, false},
    {"only a length and the identifier",
     [](const juce::MemoryBlock& c) { return withTrailerLength(slice(c, lengthOffset(c), c.getSize()), 0); },
     false, false},
    {"the wrapper's whole trailer and nothing of the plug-in's",
     [](const juce::MemoryBlock& c) { return slice(c, trailerStart(c), c.getSize()); }, false, true},
};

class DamagedTrailerTest : public HostedPluginTest, public testing::WithParamInterface<DamagedTrailer>
{
};

juce::MemoryBlock hostStateOf(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation(block);
    return block;
}

TEST_P(DamagedTrailerTest, RestoreReturnsKeepsThePluginWorkingAndLoadsWhatIsIntact)
{
    // A stored sound that differs from a fresh instance in program, parameters and bypass.
    plugin().setCurrentProgram(5);
    parameterNamed("Feedback").setValueNotifyingHost(0.8f);
    const auto stored = hostStateOf(plugin());
    const auto component = componentStateOfVst3State(stored);
    ASSERT_GT(component.getSize(), identifierSize + lengthSize);
    ASSERT_EQ(
        std::memcmp(static_cast<const char*>(component.getData()) + component.getSize() - identifierSize,
                    trailerIdentifier, identifierSize),
        0)
        << "the wrapper no longer ends its state with its trailer";
    const auto storedTree = pluginTreeOfVst3State(stored);
    ASSERT_NE(storedTree, nullptr);

    auto restoring = loadPlugin(builtBundle());
    ASSERT_NE(restoring.instance, nullptr) << restoring.error;
    auto& plugin = *restoring.instance;
    auto* bypass = plugin.getBypassParameter();
    ASSERT_NE(bypass, nullptr);
    bypass->setValueNotifyingHost(1.0f);
    const auto freshTree = pluginTreeOfVst3State(hostStateOf(plugin));

    const auto damaged = vst3StateWithComponentState(stored, GetParam().damage(component));
    plugin.setStateInformation(damaged.getData(), static_cast<int>(damaged.getSize()));

    const auto after = pluginTreeOfVst3State(hostStateOf(plugin));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->toString(), (GetParam().pluginPartLoads ? storedTree : freshTree)->toString());
    EXPECT_EQ(bypass->getValue(), GetParam().bypassFromState ? 0.0f : 1.0f);

    bypass->setValueNotifyingHost(0.0f);
    EXPECT_TRUE(rendersFiniteAudio(plugin));
}

INSTANTIATE_TEST_SUITE_P(Vst3State, DamagedTrailerTest, testing::ValuesIn(damagedTrailers),
                         [](const auto& caseInfo)
                         {
                             std::string name = caseInfo.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

} // namespace
} // namespace nimbet::host::test
