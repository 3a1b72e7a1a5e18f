/*
 * Turns one LV2 bundle folder into a live JUCE instance in two passes. First readBundle opens the
 * folder in a lilv world of its own and copies out the plug-in's URI, binary path, version and
 * program numbers; then loadLv2Plugin has JUCE's LV2 format search the parent folder and create
 * the instance by that URI. A URI does not tell which copy was taken, so a final check asks the
 * dynamic loader whether this bundle's binary is in the process. A step that fails returns early
 * with an error text and no instance.
 */
#include "tools/host/Lv2PluginLoader.h"

#include <lilv/lilv.h>
#include <lv2/presets/presets.h>

#include <dlfcn.h>

namespace nimbet::host
{

namespace
{

// Holds plain JUCE copies, so it outlives the lilv world it was read from. When error is set, the
// other fields keep their defaults.
struct BundleContents
{
    juce::String pluginUri;
    juce::File binary;
    std::map<juce::String, int> programNumbers; // preset label: the program it loads
    juce::String version; // the release the bundle declares ("1.0.0"); JUCE's host reads none
    juce::String error;
};

// doap:release [ doap:revision "1.0.0" ], as JUCE's LV2 plug-ins declare their version.
juce::String versionOf(LilvWorld* world, const LilvPlugin* plugin)
{
    LilvNode* release = lilv_new_uri(world, "http://usefulinc.com/ns/doap#release");
    LilvNode* revision = lilv_new_uri(world, "http://usefulinc.com/ns/doap#revision");
    juce::String version;

    // The version sits two hops away: the plug-in points to a release node, and that node holds
    // the revision. The first non-empty string wins; an unquoted 1.0 is a number in Turtle, not a
    // string, and is passed over.
    if (LilvNodes* releases = lilv_plugin_get_value(plugin, release))
    {
        LILV_FOREACH(nodes, i, releases)
        if (LilvNode* text = lilv_world_get(world, lilv_nodes_get(releases, i), revision, nullptr))
        {
            if (version.isEmpty() && lilv_node_is_string(text))
                version = juce::String::fromUTF8(lilv_node_as_string(text));
            lilv_node_free(text);
        }

        lilv_nodes_free(releases);
    }

    lilv_node_free(revision);
    lilv_node_free(release);
    return version;
}

// JUCE's LV2 plug-ins write one preset per program, <URI>:preset<n> for program n - 1. (Each preset's
// state also holds the index, but as an xsd:int literal, a datatype lilv cannot read back.)
std::map<juce::String, int> programNumbersOf(LilvWorld* world, const LilvPlugin* plugin)
{
    std::map<juce::String, int> numbers;
    const auto prefix = juce::String(lilv_node_as_uri(lilv_plugin_get_uri(plugin))) + ":preset";
    LilvNode* presetClass = lilv_new_uri(world, LV2_PRESETS__Preset);
    LilvNode* label = lilv_new_uri(world, LILV_NS_RDFS "label");
    LilvNodes* presets = lilv_plugin_get_related(plugin, presetClass);

    LILV_FOREACH(nodes, i, presets)
    {
        const LilvNode* preset = lilv_nodes_get(presets, i);
        const auto uri = juce::String::fromUTF8(lilv_node_as_uri(preset));
        // With the plug-in <urn:a>, the preset <urn:a:preset12> leaves the suffix "12" and so gets
        // program number 11.
        const auto suffix = uri.fromFirstOccurrenceOf(prefix, false, false);

        if (LilvNode* name = lilv_world_get(world, preset, label, nullptr))
        {
            // The suffix must be checked for emptiness too, since containsOnly accepts an empty
            // string. Two presets with the same label share one map entry, and the one visited
            // later wins.
            if (uri.startsWith(prefix) && suffix.containsOnly("0123456789") && suffix.isNotEmpty())
                numbers[juce::String::fromUTF8(lilv_node_as_string(name))] = suffix.getIntValue() - 1;

            // lilv_world_get hands over a node of its own, which must be freed here; preset is
            // only borrowed from the collection.
            lilv_node_free(name);
        }
    }

    lilv_nodes_free(presets);
    lilv_node_free(presetClass);
    lilv_node_free(label);
    return numbers;
}

// What the bundle itself declares, read with a world of its own: JUCE's LV2 format only answers by
// URI, and its world also holds every plug-in on the user's LV2 path.
BundleContents readBundle(const juce::File& bundle)
{
    BundleContents contents;
    LilvWorld* world = lilv_world_new();
    // lilv wants a bundle's URI with its trailing slash; without it the manifest inside the folder
    // would not be resolved.
    const auto path = juce::File::addTrailingSeparator(bundle.getFullPathName());
    LilvNode* bundleUri = lilv_new_file_uri(world, nullptr, path.toRawUTF8());
    lilv_world_load_bundle(world, bundleUri);

    const LilvPlugins* plugins = lilv_world_get_all_plugins(world);
    const auto count = lilv_plugins_size(plugins);

    if (count != 1)
    {
        contents.error = count == 0 ? "the bundle declares no plug-in (is its manifest.ttl there?): " + path
                                    : "the bundle declares " + juce::String((int)count) +
                                          " plug-ins; expected one: " + path;
    }
    else
    {
        // The plug-in and its collection belong to the world, so neither is freed here, and
        // neither may be used once the world is gone.
        const LilvPlugin* plugin = lilv_plugins_get(plugins, lilv_plugins_begin(plugins));
        contents.pluginUri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
        contents.programNumbers = programNumbersOf(world, plugin);
        contents.version = versionOf(world, plugin);

        // The parsed path is allocated by lilv and goes back through lilv_free. If the URI is not
        // a file URI, binary stays a default File, which loadLv2Plugin then reports as missing.
        if (char* file = lilv_file_uri_parse(lilv_node_as_uri(lilv_plugin_get_library_uri(plugin)), nullptr))
        {
            contents.binary = juce::File(juce::CharPointer_UTF8(file));
            lilv_free(file);
        }
    }

    lilv_node_free(bundleUri);
    lilv_world_free(world);
    return contents;
}

// True when the process has this very file mapped, whichever name it was opened under.
bool isLoaded(const juce::File& binary)
{
    // RTLD_NOLOAD loads nothing: a handle comes back only if the file is already in the process.
    // That handle still adds a reference, which the dlclose below gives back.
    void* handle = dlopen(binary.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD);

    if (handle == nullptr)
        return false;

    dlclose(handle);
    return true;
}

// Opens the binary only to learn why it fails. An empty result means the dynamic loader accepts
// the file, so the cause lies elsewhere.
juce::String dynamicLoaderComplaint(const juce::File& binary)
{
    void* handle = dlopen(binary.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_LOCAL);

    if (handle == nullptr)
    {
        const char* reason = dlerror();
        return reason != nullptr ? juce::String(reason) : juce::String("unknown reason");
    }

    dlclose(handle);
    return {};
}

} // namespace

LoadedPlugin loadLv2Plugin(const juce::File& bundle, double sampleRate, int blockSize)
{
    LoadedPlugin result;

    if (!bundle.isDirectory())
    {
        result.error = (bundle.exists() ? "not an LV2 bundle (a folder whose name ends in .lv2): "
                                        : "no such plug-in: ") +
                       bundle.getFullPathName();
        return result;
    }

    const auto contents = readBundle(bundle);

    if (contents.error.isNotEmpty())
    {
        result.error = contents.error;
        return result;
    }

    if (!contents.binary.existsAsFile())
    {
        result.error = "the bundle's binary is missing: " + contents.binary.getFullPathName();
        return result;
    }

    auto format = std::make_shared<juce::LV2PluginFormat>();
    // A search path names folders that hold bundles, not a bundle itself: for /a/b/X.lv2 it is
    // /a/b.
    format->searchPathsForPlugins(juce::FileSearchPath(bundle.getParentDirectory().getFullPathName()), false);

    juce::OwnedArray<juce::PluginDescription> found;
    // JUCE's LV2 format identifies a plug-in by its URI, so the URI goes where other formats take
    // a file path.
    format->findAllTypesForFile(found, contents.pluginUri);

    if (found.isEmpty())
    {
        result.error = "JUCE's LV2 host does not find <" + contents.pluginUri + "> in " +
                       bundle.getParentDirectory().getFullPathName();
        return result;
    }

    result.description = *found.getFirst();
    if (result.description.version.isEmpty())
        result.description.version = contents.version;
    juce::String error;
    result.instance = format->createInstanceFromDescription(result.description, sampleRate, blockSize, error);

    if (result.instance == nullptr)
    {
        // The dynamic loader's reason comes first as the more precise one, then JUCE's own error;
        // with neither, the message ends after "could not be created".
        const auto complaint = dynamicLoaderComplaint(contents.binary);
        result.error =
            "the plug-in <" + contents.pluginUri + "> could not be created" +
            (complaint.isNotEmpty() ? ": cannot load " + contents.binary.getFullPathName() + ": " + complaint
             : error.isNotEmpty()   ? ": " + error
                                    : juce::String());
        return result;
    }

    // An LV2 host takes the first bundle on its path that declares a URI, and ~/.lv2 comes first.
    if (!isLoaded(contents.binary))
    {
        // The instance has to go while the local format still exists, because result outlives that
        // format on this return. It also keeps the rule that a result with an error carries no
        // instance.
        result.instance.reset();
        result.error = "another copy of <" + contents.pluginUri + "> (in ~/.lv2 or a system LV2 folder) " +
                       "was loaded instead of " + bundle.getFullPathName() +
                       "; remove that copy or load it instead";
        return result;
    }

    // The format travels with the instance; in LoadedPlugin it is declared before the instance, so
    // it is destroyed after it.
    result.format = std::move(format);
    result.programNumbers = contents.programNumbers;
    return result;
}

} // namespace nimbet::host
