// The LV2's state through JUCE's LV2 host: saved and restored in a fresh instance, and exchanged with
// the VST3 in both directions, since both carry the same tree.

#include "tests/formats/HostedFormats.h"
#include "tests/formats/PluginStates.h"
#include "tests/support/ExpectedParameters.h"
#include "tools/host/BlockRenderer.h"
#include "tools/host/ParameterLookup.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>

namespace nimbet::formats::test
{
using namespace nimbet::test;
namespace
{

// What only the plug-in's own controls set (preset name, Random amount, vary ranges and rate) is
// written into its tree directly, as those controls would leave it.
void addEditorOnlyState(juce::XmlElement& tree)
{
    tree.setAttribute("presetName", "Hosted Sound");
    tree.setAttribute("randomAmount", 0.7);
    // The tree must already have a VARY child: getChildByName gives null when there is none, so
    // callers pass a tree read from a real instance, not an empty one.
    tree.getChildByName("VARY")->setAttribute("size", 0.25);
    tree.getChildByName("VARY")->setAttribute("voidMix", 0.5);
    tree.getChildByName("VARY")->setAttribute("vx_rate", 4);
}

// Every effect parameter moved off its default, from the host.
void moveEveryParameter(juce::AudioPluginInstance& plugin)
{
    int step = 0;

    for (const auto& expected : expectedParameters)
    {
        auto* parameter = host::findParameter(plugin, expected.id);
        ASSERT_NE(parameter, nullptr) << expected.id;
        // The values run from 0.1 in steps of 0.037 and start over after twenty parameters: the
        // second gets 0.137, the twentieth 0.803, the twenty-first 0.1 again. Neighbours therefore
        // differ, so values swapped between two of them show up, and none sits at either end of
        // its range.
        parameter->setValueNotifyingHost(0.1f + 0.037f * static_cast<float>(step++ % 20));
    }
}

// The plain values a host shows for the effect's parameters, by ID. JUCE's LV2 host maps its 0..1
// range straight onto the plain range the bundle declares.
std::map<juce::String, double> hostedPlainValues(juce::AudioPluginInstance& plugin)
{
    // With a plain range of 0 to 100, a host value of 0.137 comes out as 13.7, which can be
    // compared directly with what storedPlainValues reads from the tree.
    std::map<juce::String, double> values;

    for (const auto& expected : expectedParameters)
        values[expected.id] = expected.minimum + host::findParameter(plugin, expected.id)->getValue() *
                                                     (expected.maximum - expected.minimum);

    return values;
}

// The same map as hostedPlainValues, but read from the saved tree: the PARAM elements directly
// under the root, by their "id". A missing "value" would read as 0, and of two elements with one
// ID the later would win.
std::map<juce::String, double> storedPlainValues(const juce::XmlElement& tree)
{
    std::map<juce::String, double> values;

    for (auto* parameter : tree.getChildWithTagNameIterator("PARAM"))
        values[parameter->getStringAttribute("id")] = parameter->getDoubleAttribute("value");

    return values;
}

// Owns the loaded plug-in for the length of a test and lets the helpers take it as *instance. The
// dereference does not check for a failed load, so each test asserts on loaded.instance first.
struct Instance
{
    host::LoadedPlugin loaded;
    juce::AudioPluginInstance& operator*() { return *loaded.instance; }
};

Instance freshLv2()
{
    auto loaded = loadLv2();
    // GoogleTest's ASSERT macros return without a value and so cannot be used in a function that
    // returns one. A failed load is recorded here, and the caller's own ASSERT_NE stops the test.
    EXPECT_NE(loaded.instance, nullptr) << loaded.error;
    return {std::move(loaded)};
}

Instance freshVst3()
{
    auto loaded = loadVst3();
    EXPECT_NE(loaded.instance, nullptr) << loaded.error;
    return {std::move(loaded)};
}

TEST(Lv2State, SavedAndRestoredInAFreshInstanceKeepsEverything)
{
    auto first = freshLv2();
    ASSERT_NE(first.loaded.instance, nullptr);
    // Preparing comes before the program and the values, because JUCE's LV2 host makes a fresh
    // instance when it prepares one.
    ASSERT_TRUE(host::prepareForInput(*first, 2, sampleRate, blockSize).isEmpty());
    selectProgram(*first, "Minor Lantern");
    moveEveryParameter(*first);
    // The host's changes travel to the plug-in with a processed block; a state taken before it
    // could still lack them.
    runOneBlock(*first);

    auto tree = pluginTreeOfLv2State(stateOf(*first));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getIntAttribute("preset"), 5); // Minor Lantern is the effect's program 5
    addEditorOnlyState(*tree);
    // The instance's own state serves as the wrapping, and only the plug-in's tree inside it is
    // replaced by the edited one.
    const auto saved = lv2StateWithPluginTree(stateOf(*first), *tree);

    auto second = freshLv2();
    ASSERT_NE(second.loaded.instance, nullptr);
    (*second).setStateInformation(saved.getData(), (int)saved.getSize());

    const auto restored = pluginTreeOfLv2State(stateOf(*second));
    ASSERT_NE(restored, nullptr);
    // Comparing the text covers the whole tree, including the attributes that are no host
    // parameters, such as presetName and those under VARY.
    EXPECT_EQ(restored->toString(), tree->toString());

    // The host learns the restored values from the plug-in once it plays.
    ASSERT_TRUE(host::prepareForInput(*second, 2, sampleRate, blockSize).isEmpty());
    runOneBlock(*second);
    const auto stored = storedPlainValues(*tree);

    // at() throws for a parameter that has no PARAM element, so a missing one fails the test too.
    // The tolerance leaves room for the trip through the host's 0..1 float.
    for (const auto& [id, value] : hostedPlainValues(*second))
        EXPECT_NEAR(value, stored.at(id), 1.0e-3) << id;
}

TEST(Lv2State, Vst3StateLoadsInTheLv2AndTheLv2StateInTheVst3)
{
    auto vst3 = freshVst3();
    ASSERT_NE(vst3.loaded.instance, nullptr);
    selectProgram(*vst3, "Backwards Fog");
    moveEveryParameter(*vst3);
    // This tree is the reference for the rest of the test: what matters is that it arrives
    // unchanged, not which values it holds.
    auto fromVst3 = pluginTreeOfVst3State(stateOf(*vst3));
    ASSERT_NE(fromVst3, nullptr);
    addEditorOnlyState(*fromVst3);

    auto lv2 = freshLv2();
    ASSERT_NE(lv2.loaded.instance, nullptr);
    // A state in the LV2 host's own format, with the VST3's tree put inside.
    const auto lv2State = lv2StateWithPluginTree(stateOf(*lv2), *fromVst3);
    (*lv2).setStateInformation(lv2State.getData(), (int)lv2State.getSize());
    const auto inLv2 = pluginTreeOfLv2State(stateOf(*lv2));
    ASSERT_NE(inLv2, nullptr);
    EXPECT_EQ(inLv2->toString(), fromVst3->toString());

    // And back, after a change made in the LV2 host.
    ASSERT_TRUE(host::prepareForInput(*lv2, 2, sampleRate, blockSize).isEmpty());
    setParameter(*lv2, "voidTone", "12");
    runOneBlock(*lv2);
    const auto fromLv2 = pluginTreeOfLv2State(stateOf(*lv2));
    ASSERT_NE(fromLv2, nullptr);
    EXPECT_EQ(fromLv2->getStringAttribute("presetName"), "Hosted Sound");

    auto otherVst3 = freshVst3();
    ASSERT_NE(otherVst3.loaded.instance, nullptr);
    const auto vst3State = vst3StateWithPluginTree(stateOf(*otherVst3), *fromLv2);
    (*otherVst3).setStateInformation(vst3State.getData(), (int)vst3State.getSize());
    const auto inVst3 = pluginTreeOfVst3State(stateOf(*otherVst3));
    ASSERT_NE(inVst3, nullptr);
    EXPECT_EQ(inVst3->toString(), fromLv2->toString());
    // The trees would also match if the LV2 had lost the change before saving; this shows that the
    // 12 set there really came across.
    EXPECT_EQ(host::findParameter(*otherVst3, "voidTone")->getCurrentValueAsText(), "12.0 %");
}

TEST(Lv2State, UnreadableStateChangesNothing)
{
    auto lv2 = freshLv2();
    ASSERT_NE(lv2.loaded.instance, nullptr);
    selectProgram(*lv2, "Glass Pollen");
    const auto before = pluginTreeOfLv2State(stateOf(*lv2));
    ASSERT_NE(before, nullptr);

    // Well-formed XML with a foreign root name and one altered value: a plug-in that read the
    // parameters without looking at the root would take that value over.
    auto wrongRoot = std::make_unique<juce::XmlElement>(*before);
    wrongRoot->setTagName("SOMETHING");
    wrongRoot->getChildElement(0)->setAttribute("value", 1.0);
    // 18 is the length of the text without its closing zero.
    juce::MemoryBlock notAState("not a state at all", 18);

    // Both damaged states are built before the first is loaded, so each is wrapped in the state of
    // the undamaged instance.
    for (const auto& damaged : {lv2StateWithPluginTree(stateOf(*lv2), *wrongRoot),
                                lv2StateWithPluginBytes(stateOf(*lv2), notAState)})
    {
        (*lv2).setStateInformation(damaged.getData(), (int)damaged.getSize());
        const auto after = pluginTreeOfLv2State(stateOf(*lv2));
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->toString(), before->toString());
    }
}

// JUCE's LV2 wrapper takes its state from the host as a base-64 string, decodes it and hands the
// bytes to the plug-in by their decoded size: a damaged or cut string must neither crash nor cost
// the plug-in what is intact, whatever the bytes then claim about their own length.
struct DamagedStateString
{
    const char* name;
    // Gets the stored string and the bytes it decodes to; a case damages whichever it is about and
    // returns the string to restore.
    std::function<juce::String(const juce::String& text, const juce::MemoryBlock& bytes)> damage;
    bool pluginPartLoads; // otherwise the plug-in keeps the state it had
};

// GoogleTest finds this by argument lookup and shows the case's name in its messages instead of
// the struct's raw bytes.
void PrintTo(const DamagedStateString& c, std::ostream* out)
{
    *out << c.name;
}

// Encodes the bytes from "from" up to but not including "to", which must lie within the block.
// JUCE writes the byte count in front of the encoded text, so the count fits the shortened data;
// cutting the string itself leaves the old count in place.
juce::String base64Of(const juce::MemoryBlock& bytes, size_t from, size_t to)
{
    return juce::MemoryBlock(static_cast<const char*>(bytes.getData()) + from, to - from).toBase64Encoding();
}

const DamagedStateString damagedStateStrings[] = {
    {"empty", [](const auto&, const auto&) { return juce::String(); }, false},
    {"cut to three characters", [](const juce::String& text, const auto&) { return text.substring(0, 3); },
     false},
    {"cut in half",
     [](const juce::String& text, const auto&) { return text.substring(0, text.length() / 2); }, false},
    {"not base 64", [](const auto&, const auto&) { return juce::String("not a state: words, *and* marks!"); },
     false},
    {"characters outside ASCII", [](const juce::String& text, const auto&) { return "\u00e9\u4e2d" + text; },
     false},
    {"a megabyte of one letter",
     [](const auto&, const auto&) { return juce::String::repeatedString("A", 1 << 20); }, false},
    {"decoded bytes cut inside the XML",
     [](const auto&, const juce::MemoryBlock& bytes) { return base64Of(bytes, 0, bytes.getSize() / 2); },
     false},
    {"decoded bytes without their closing zero",
     [](const auto&, const juce::MemoryBlock& bytes) { return base64Of(bytes, 0, bytes.getSize() - 1); },
     true},
    {"decoded length field claiming 2 GB",
     [](const auto&, const juce::MemoryBlock& bytes)
     {
         // The length field is the four bytes from offset 4, little-endian on every machine. It
         // now claims 2147483647 bytes while the data keeps its true size, and the case expects
         // the tree to load all the same.
         auto damaged = bytes;
         const uint32_t claimed = juce::ByteOrder::swapIfBigEndian(uint32_t{0x7fffffff});
         damaged.copyFrom(&claimed, 4, sizeof(claimed));
         return damaged.toBase64Encoding();
     },
     true},
};

class DamagedLv2StateTest : public testing::TestWithParam<DamagedStateString>
{
};

TEST_P(DamagedLv2StateTest, RestoreReturnsKeepsThePluginWorkingAndLoadsWhatIsIntact)
{
    auto storing = freshLv2();
    ASSERT_NE(storing.loaded.instance, nullptr);
    selectProgram(*storing, "Glass Pollen");
    const auto stored = stateOf(*storing);
    const auto storedTree = pluginTreeOfLv2State(stored);
    ASSERT_NE(storedTree, nullptr);
    juce::MemoryBlock bytes;
    ASSERT_TRUE(bytes.fromBase64Encoding(stateStringOfLv2State(stored)));

    // A second instance, left at its starting state, so that a refused restore (freshTree) can be
    // told from one that loaded (storedTree).
    auto restoring = freshLv2();
    ASSERT_NE(restoring.loaded.instance, nullptr);
    const auto freshTree = pluginTreeOfLv2State(stateOf(*restoring));
    ASSERT_NE(freshTree, nullptr);

    const auto damaged =
        lv2StateWithStateString(stored, GetParam().damage(stateStringOfLv2State(stored), bytes));
    (*restoring).setStateInformation(damaged.getData(), static_cast<int>(damaged.getSize()));

    const auto after = pluginTreeOfLv2State(stateOf(*restoring));
    ASSERT_NE(after, nullptr);
    // A refused string must leave exactly the tree from before, with nothing half loaded.
    EXPECT_EQ(after->toString(), (GetParam().pluginPartLoads ? storedTree : freshTree)->toString());
    EXPECT_TRUE(host::rendersFiniteAudio(*restoring));
}

INSTANTIATE_TEST_SUITE_P(Lv2State, DamagedLv2StateTest, testing::ValuesIn(damagedStateStrings),
                         [](const auto& caseInfo)
                         {
                             std::string name = caseInfo.param.name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and they must be unique: "not base 64" becomes
                             // "not_base_64". The cast is needed because isalnum is undefined for
                             // negative char values.
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

} // namespace
} // namespace nimbet::formats::test
