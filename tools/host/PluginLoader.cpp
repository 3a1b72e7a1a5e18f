/*
 * Loads a plug-in bundle by its extension: .lv2 goes to loadLv2Plugin, and the rest is treated as
 * VST3 here. The VST3 path first checks the folder's shape on disk, then lets JUCE scan the bundle
 * and create an instance from the first description found. The dynamic loader is asked for a
 * reason only once the scan has come back empty.
 */
#include "tools/host/PluginLoader.h"

#include "tools/host/Lv2PluginLoader.h"

#include <dlfcn.h>
#include <sys/utsname.h>

namespace nimbet::host
{

// On an x86_64 machine, Foo.vst3 gives Foo.vst3/Contents/x86_64-linux/Foo.so. The path is only
// composed, so callers must check that the file exists.
juce::File moduleBinaryOf(const juce::File& bundle)
{
    utsname names{};
    const juce::String machine = uname(&names) == 0 ? juce::String(names.machine) : juce::String("x86_64");
    return bundle.getChildFile("Contents")
        .getChildFile(machine + "-linux")
        .getChildFile(bundle.getFileNameWithoutExtension() + ".so");
}

namespace
{

// JUCE only says "could not load"; the dynamic loader knows why (missing symbol, wrong
// architecture, not an ELF file), so ask it first.
juce::String dynamicLoaderComplaint(const juce::File& binary)
{
    void* handle = dlopen(binary.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_LOCAL);

    if (handle == nullptr)
    {
        const char* reason = dlerror();
        return reason != nullptr ? juce::String(reason) : juce::String("unknown reason");
    }

    // A VST3 host enters a module through GetPluginFactory, so a library without it loads but is
    // no plug-in. The lookup needs the handle and must come before dlclose.
    const bool hasFactory = dlsym(handle, "GetPluginFactory") != nullptr;
    dlclose(handle);
    return hasFactory ? juce::String() : juce::String("it exports no GetPluginFactory");
}

// Returns an empty string when the bundle passes. Existence is tested first, so that a mistyped
// path is not reported as a wrong kind of file.
juce::String checkBundle(const juce::File& bundle)
{
    const auto path = bundle.getFullPathName();

    if (!bundle.exists())
        return "no such plug-in: " + path;

    if (!bundle.hasFileExtension(".vst3") || !bundle.isDirectory())
        return "not a VST3 bundle (a folder whose name ends in .vst3): " + path;

    const auto binary = moduleBinaryOf(bundle);

    if (!binary.existsAsFile())
        return "the bundle holds no module for this machine (expected " + binary.getFullPathName() + ")";

    return {};
}

} // namespace

LoadedPlugin loadPlugin(const juce::File& bundle, double sampleRate, int blockSize)
{
    if (bundle.hasFileExtension(".lv2"))
        return loadLv2Plugin(bundle, sampleRate, blockSize);

    LoadedPlugin result;

    if (result.error = checkBundle(bundle); result.error.isNotEmpty())
        return result;

    // This format object lives only for the call, and result.format stays null for a VST3.
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, bundle.getFullPathName());

    if (found.isEmpty())
    {
        const auto binary = moduleBinaryOf(bundle);
        const auto complaint = dynamicLoaderComplaint(binary);
        result.error = complaint.isNotEmpty()
                           ? "cannot load " + binary.getFullPathName() + ": " + complaint
                           : "the module loads but offers no plug-in: " + bundle.getFullPathName();
        return result;
    }

    result.description = *found.getFirst();
    juce::String error;
    result.instance = format.createInstanceFromDescription(result.description, sampleRate, blockSize, error);

    // The description stays filled in even when creation fails, so callers must test instance or
    // error, not the description.
    if (result.instance == nullptr)
        result.error = "the plug-in \"" + result.description.name + "\" could not be created" +
                       (error.isNotEmpty() ? ": " + error : juce::String());

    return result;
}

} // namespace nimbet::host
