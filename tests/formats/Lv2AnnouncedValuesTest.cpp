// What an LV2 host that knows the plug-in's parameters only as patch properties (Ardour) is told about
// their values: a small host on lilv, as Linux hosts are, reads the patch:Set messages the plug-in
// writes to its output port after instantiation and after a state restore.

#include "tests/formats/HostedFormats.h"
#include "tests/support/ExpectedParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <lilv/lilv.h>

// LV2's atom helpers declare variables in parentheses, which GCC warns about wherever they expand.
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace nimbet::formats::test
{
using namespace nimbet::test;
namespace
{

// Serves as the announced maximum block length, the length of each run and the size of the audio
// buffers; these must agree, or the plug-in could run past a buffer.
constexpr int announcingBlockSize = 256;

// Gives each URI a number that stays the same for the life of the map, as the LV2 URID feature
// requires. Host and plug-in share one map, so the numbers inside atoms mean the same on both
// sides.
class UridMap
{
public:
    LV2_URID map(const char* uri)
    {
        // Numbering starts at 1 because LV2 reserves 0 for "no URID". The first URI gets 1, the
        // second 2; asking for the first again returns 1, since emplace leaves an existing entry
        // alone and the new number is discarded.
        const auto [it, added] = ids.emplace(uri, static_cast<LV2_URID>(ids.size() + 1));
        juce::ignoreUnused(added);
        return it->second;
    }

    // The handle is this object's own address, so a map must not be copied or moved once its
    // feature has been handed out. The lambda captures nothing, which lets it convert to the plain
    // C function pointer LV2 expects.
    LV2_URID_Map feature{this, [](LV2_URID_Map_Handle handle, const char* uri)
                         { return static_cast<UridMap*>(handle)->map(uri); }};

private:
    std::map<std::string, LV2_URID> ids;
};

// One instance of the built bundle, its audio ports on silence and its atom ports on buffers of
// our own; what it writes to its output sequence is read back as property: value.
class LilvHost
{
public:
    LilvHost()
    {
        // A bundle URI has to end in a slash, or the relative file names in its manifest would
        // resolve against the parent folder.
        const auto bundle = juce::File::addTrailingSeparator(juce::File(NIMBET_LV2_BUNDLE).getFullPathName());
        LilvNode* bundleUri = lilv_new_file_uri(world, nullptr, bundle.toRawUTF8());
        // Only this bundle is loaded, not the whole LV2 path, so an installed copy with the same
        // URI cannot be picked instead.
        lilv_world_load_bundle(world, bundleUri);
        lilv_node_free(bundleUri);

        LilvNode* uri = lilv_new_uri(world, pluginUri.toRawUTF8());
        plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
        lilv_node_free(uri);

        if (plugin == nullptr)
            return;

        // The option below stores the address of maxBlock, not its value, so the number has to
        // live in a member. The all-zero second entry ends the option array.
        maxBlock = announcingBlockSize;
        options = {{LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
                    urids.map(LV2_ATOM__Int), &maxBlock},
                   {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
        features = {{LV2_URID__map, &urids.feature},
                    {LV2_BUF_SIZE__boundedBlockLength, nullptr},
                    {LV2_OPTIONS__options, options.data()}};

        // The list is filled after the features vector has its final size, because it points at
        // the vector's elements. LV2 expects the list to end with a null pointer.
        for (auto& feature : features)
            featureList.push_back(&feature);
        featureList.push_back(nullptr);

        instance = lilv_plugin_instantiate(plugin, sampleRate, featureList.data());

        if (instance != nullptr)
            connectPorts();
    }

    ~LilvHost()
    {
        if (instance != nullptr)
        {
            lilv_instance_deactivate(instance);
            lilv_instance_free(instance);
        }

        // The world owns the plug-in description the instance was made from, so it goes last.
        lilv_world_free(world);
    }

    bool isReady() const { return instance != nullptr; }

    void activate() { lilv_instance_activate(instance); }

    // Runs one block and returns the patch:Set messages it wrote: property URI -> value.
    std::map<juce::String, float> runBlock()
    {
        auto* in = reinterpret_cast<LV2_Atom_Sequence*>(input.data());
        // An empty sequence: the size counts the body alone, without the atom header, and no
        // events follow it.
        in->atom = {sizeof(LV2_Atom_Sequence_Body), urids.map(LV2_ATOM__Sequence)};
        in->body = {0, 0};

        auto* out = reinterpret_cast<LV2_Atom_Sequence*>(output.data());
        // Before a run, an output atom port carries its free capacity as size and Chunk as type:
        // 65536 - 8 = 65528 bytes. The plug-in overwrites both with its own sequence, so they must
        // be set again for every block.
        out->atom = {static_cast<uint32_t>(output.size() - sizeof(LV2_Atom)), urids.map(LV2_ATOM__Chunk)};

        lilv_instance_run(instance, announcingBlockSize);

        std::map<juce::String, float> told;
        const auto patchSet = urids.map(LV2_PATCH__Set);
        const auto property = urids.map(LV2_PATCH__property);
        const auto value = urids.map(LV2_PATCH__value);
        const auto floatType = urids.map(LV2_ATOM__Float);

        LV2_ATOM_SEQUENCE_FOREACH(out, event)
        {
            const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);

            // The type is tested first because otype exists only in an object atom; for other
            // events those bytes mean something else.
            if (event->body.type != urids.map(LV2_ATOM__Object) || object->body.otype != patchSet)
                continue;

            const LV2_Atom* key = nullptr;
            const LV2_Atom* number = nullptr;
            // The zero ends the list of key and pointer pairs. A property the message lacks leaves
            // its pointer null, and the check below drops such messages.
            lv2_atom_object_get(object, property, &key, value, &number, 0);

            // Values of other types are ignored, so only float messages count as announced. If one
            // property is sent twice in a block, the later value stays.
            if (key != nullptr && number != nullptr && number->type == floatType)
                told[uriOf(reinterpret_cast<const LV2_Atom_URID*>(key)->body)] =
                    reinterpret_cast<const LV2_Atom_Float*>(number)->body;
        }

        return told;
    }

    // Restores a state holding the plug-in's own blob, as a host does when it reopens a session.
    bool restore(const juce::MemoryBlock& blob)
    {
        const auto* state = static_cast<const LV2_State_Interface*>(
            lilv_instance_get_extension_data(instance, LV2_STATE__interface));

        // No state interface means nothing can be restored, which the caller sees as a failed
        // restore.
        if (state == nullptr)
            return false;

        // Kept in a member because retrieve hands the plug-in a pointer into this text, which must
        // stay valid throughout the restore call.
        restoredText = blob.toBase64Encoding();
        stateKey = urids.map((pluginUri + ":StateString").toRawUTF8());
        stringType = urids.map(LV2_ATOM__String);

        // A C callback cannot capture, so the host travels as the handle. That is also why the
        // three members it reads are set before restore is called.
        const auto retrieve = [](LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type,
                                 uint32_t* flags) -> const void*
        {
            auto& self = *static_cast<LilvHost*>(handle);

            // Null tells the plug-in that the state holds nothing under that key; the blob is the
            // only entry here.
            if (key != self.stateKey)
                return nullptr;

            *size = self.restoredText.getNumBytesAsUTF8() + 1;
            *type = self.stringType;
            *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
            // The size reported with it includes the terminating zero, as an LV2 string atom
            // requires.
            return self.restoredText.toRawUTF8();
        };

        return state->restore(instance->lv2_handle, retrieve, this, 0, featureList.data()) ==
               LV2_STATE_SUCCESS;
    }

private:
    // Turns an id back into the short parameter name, such as "count" for the plug-in's URI
    // followed by ":count". Any other property gets a descriptive text as its key, so it shows up
    // as an extra entry and breaks the count in expectTold.
    juce::String uriOf(LV2_URID id)
    {
        for (const auto& parameter : expectedParameters)
            if (urids.map((pluginUri + ":" + parameter.id).toRawUTF8()) == id)
                return parameter.id;

        return "unknown property " + juce::String(id);
    }

    void connectPorts()
    {
        LilvNode* audioPort = lilv_new_uri(world, LV2_CORE__AudioPort);
        LilvNode* atomPort = lilv_new_uri(world, LV2_ATOM__AtomPort);
        LilvNode* inputPort = lilv_new_uri(world, LV2_CORE__InputPort);

        // Every port needs a buffer before the first run. Audio inputs share one silent buffer,
        // and audio outputs share another whose content is never read.
        for (uint32_t i = 0; i < lilv_plugin_get_num_ports(plugin); ++i)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
            const bool isInput = lilv_port_is_a(plugin, port, inputPort);

            if (lilv_port_is_a(plugin, port, audioPort))
                lilv_instance_connect_port(instance, i, isInput ? silence.data() : sink.data());
            else if (lilv_port_is_a(plugin, port, atomPort))
                lilv_instance_connect_port(instance, i, isInput ? input.data() : output.data());
            else
                lilv_instance_connect_port(instance, i, &controls[i % controls.size()]);
        }

        for (auto* node : {audioPort, atomPort, inputPort})
            lilv_node_free(node);

        // Connecting a port only passes an address, so filling the values afterwards is early
        // enough as long as no block has run.
        controls.fill(1.0f); // "enabled" on; the others are outputs
    }

public:
    // Used by the retrieve callback during restore; they hold nothing useful before that call.
    LV2_URID stateKey = 0;
    LV2_URID stringType = 0;
    juce::String restoredText;

private:
    LilvWorld* world = lilv_world_new();
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    UridMap urids;
    int32_t maxBlock = 0;
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> features;
    std::vector<const LV2_Feature*> featureList;
    std::vector<float> silence = std::vector<float>(announcingBlockSize, 0.0f);
    std::vector<float> sink = std::vector<float>(announcingBlockSize, 0.0f);
    std::array<float, 16> controls{};
    // Atoms must start on a 64-bit boundary, which a plain byte array does not promise. Each
    // buffer holds 65536 bytes.
    alignas(8) std::array<uint8_t, 1 << 16> input{};
    alignas(8) std::array<uint8_t, 1 << 16> output{};
};

std::map<juce::String, float> defaultValues()
{
    std::map<juce::String, float> values;

    for (const auto& parameter : expectedParameters)
        values[parameter.id] = parameter.defaultValue;

    return values;
}

// The size comparison catches properties nobody expected, and the loop catches missing or wrong
// ones. The assertion inside leaves only this helper, so later ids go unchecked after the first
// missing one.
void expectTold(const std::map<juce::String, float>& told, const std::map<juce::String, float>& expected)
{
    EXPECT_EQ(told.size(), expected.size());

    for (const auto& [id, value] : expected)
    {
        const auto it = told.find(id);
        ASSERT_NE(it, told.end()) << id << " was never announced";
        EXPECT_NEAR(it->second, value, 1.0e-4) << id;
    }
}

TEST(Lv2AnnouncedValues, AfterInstantiationTheHostIsToldEveryValueInPlainUnits)
{
    LilvHost host;
    ASSERT_TRUE(host.isReady());
    host.activate();

    expectTold(host.runBlock(), defaultValues());
    // The first block must have used up the announcements; repeating them would flood the host
    // with unchanged values.
    EXPECT_TRUE(host.runBlock().empty()) << "told once, not with every block";
}

TEST(Lv2AnnouncedValues, AfterARestoreTheHostIsToldEveryValueIncludingThoseThatDidNotMove)
{
    LilvHost host;
    ASSERT_TRUE(host.isReady());
    host.activate();
    // Takes away the messages due after instantiation, so what the later block reports can only
    // come from the restore.
    host.runBlock();

    // Count and Density move; every other parameter is restored to the default it already had.
    juce::XmlElement tree("PARAMS");
    auto expected = defaultValues();

    // The tree names 3 of the 22 parameters, with values in plain units. The other 19 keep their
    // defaults in the expected map and must be announced all the same.
    for (const auto& [id, value] :
         std::map<juce::String, float>{{"count", 3.0f}, {"density", 40.0f}, {"freeze", 1.0f}})
    {
        auto* child = tree.createNewChildElement("PARAM");
        child->setAttribute("id", id);
        child->setAttribute("value", value);
        expected[id] = value;
    }

    juce::MemoryBlock blob;
    // Wraps the XML in JUCE's binary form with its header, the form that getXmlFromBinary reads
    // back.
    juce::AudioProcessor::copyXmlToBinary(tree, blob);
    ASSERT_TRUE(host.restore(blob));

    expectTold(host.runBlock(), expected);
}

} // namespace
} // namespace nimbet::formats::test
