#pragma once

// The standalone app's settings file (audio device, input mute, window position and the plug-in's
// state) and what the app says when something in it cannot be used. Nothing here may stop the app
// from starting: whatever is unusable is set aside and the defaults take its place.

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>

namespace nimbet::standalone
{

using Report = std::function<void(const juce::String& message)>;

// ~/.config/<application name>.settings, where JUCE's own standalone app keeps it too.
juce::PropertiesFile::Options settingsOptions(const juce::String& applicationName);

// Opens the settings file. A file that cannot be read is renamed to "<name>.unreadable", so that the
// app's next save keeps it for the user to look at, and the app starts from the defaults.
std::unique_ptr<juce::PropertiesFile> openSettings(const juce::PropertiesFile::Options& options,
                                                   const Report& report);

// Removes a stored plug-in state that is not one the plug-in wrote, so that the plug-in starts from its
// defaults and the user is told why.
void dropUnreadablePluginState(juce::PropertiesFile& settings, const Report& report);

// Says when no audio device is open, or when the stored device was not found and another one opened.
void reportAudioDevice(const juce::PropertiesFile& settings, juce::AudioDeviceManager& devices,
                       const Report& report);

} // namespace nimbet::standalone
