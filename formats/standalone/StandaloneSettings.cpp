/*
 * Locates and opens the settings file, then checks its content in two steps around the creation of
 * the window. The stored plug-in state is tested before the window's holder can load it; the
 * stored audio device is compared afterwards with the one that opened. Problems go to the user
 * through the caller's Report, and each function then returns normally.
 */
#include "formats/standalone/StandaloneSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace nimbet::standalone
{

namespace
{

// Keys of JUCE's StandalonePluginHolder.
constexpr const char* pluginStateKey = "filterState";
constexpr const char* audioSetupKey = "audioSetup";

constexpr const char* pluginStateTag = "PARAMS";

} // namespace

juce::PropertiesFile::Options settingsOptions(const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = ".settings";
    options.folderName = "~/.config";
    options.osxLibrarySubFolder = "Application Support";
    return options;
}

std::unique_ptr<juce::PropertiesFile> openSettings(const juce::PropertiesFile::Options& options,
                                                   const Report& report)
{
    auto settings = std::make_unique<juce::PropertiesFile>(options);

    // A file that does not exist yet counts as valid, so a first start passes here without a
    // report.
    if (settings->isValidFile())
        return settings;

    const auto file = settings->getFile();
    const auto kept = file.getSiblingFile(file.getFileName() + ".unreadable");
    // Only the latest unreadable file is kept: an older one is deleted to free the name.
    kept.deleteRecursively();

    if (file.moveFileTo(kept))
        report("the settings in " + file.getFullPathName() + " cannot be read; they were moved to " +
               kept.getFullPathName() + " and the app starts with its defaults");
    else
        report("the settings in " + file.getFullPathName() +
               " cannot be read; the app starts with its defaults and will write new ones there");

    return settings;
}

void dropUnreadablePluginState(juce::PropertiesFile& settings, const Report& report)
{
    const auto text = settings.getValue(pluginStateKey);

    if (text.isEmpty())
        return;

    // Text becomes bytes, then XML. Failed base64, an empty block and bytes without JUCE's XML
    // header all end in a null tree.
    juce::MemoryBlock state;
    const bool decoded = state.fromBase64Encoding(text) && state.getSize() > 0;
    const auto tree =
        decoded ? juce::AudioProcessor::getXmlFromBinary(state.getData(), (int)state.getSize()) : nullptr;

    if (tree != nullptr && tree->getTagName().equalsIgnoreCase(pluginStateTag))
        return;

    // Has to happen before the window is built on these settings, because its holder reads this
    // key then.
    settings.removeValue(pluginStateKey);
    report("the effect's stored settings in " + settings.getFile().getFullPathName() +
           " cannot be read; the effect starts from its defaults");
}

void reportAudioDevice(const juce::PropertiesFile& settings, juce::AudioDeviceManager& devices,
                       const Report& report)
{
    auto* device = devices.getCurrentAudioDevice();

    if (device == nullptr)
    {
        report("no audio device could be opened; choose one under Options > Audio/MIDI Settings");
        return;
    }

    const auto stored = settings.getXmlValue(audioSetupKey);

    if (stored == nullptr)
        return;

    // Only the output name is compared; a setup that names no output gives an empty string and no
    // message.
    const auto wanted = stored->getStringAttribute("audioOutputDeviceName");

    if (wanted.isNotEmpty() && wanted != devices.getAudioDeviceSetup().outputDeviceName)
        report("the stored audio device \"" + wanted + "\" is not available; playing through \"" +
               device->getName() + "\" instead");
}

} // namespace nimbet::standalone
