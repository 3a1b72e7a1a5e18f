// The "Tessival Nimbet" application: JUCE's standalone wrapper window (the effect's editor, an
// Options menu with the audio device settings and the input mute) around the same plug-in the VST3
// and the LV2 carry. This class only adds what JUCE's default app leaves out: it says what it could
// not use of its settings file instead of dropping it silently, it saves the effect's state on every
// way out (window closed, Ctrl+C, SIGTERM), and it keeps the input muted until the user unmutes it,
// so that a laptop's microphone cannot howl through its speakers.

#include "formats/standalone/QuitSignal.h"
#include "formats/standalone/StandaloneSettings.h"

#include <AppIconData.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

// After the module headers it builds on, as JUCE's own standalone app includes it.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <iostream>

namespace nimbet::standalone
{

class StandaloneApp final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override
    {
        // First, before there is a window to see: a session manager that stops the app as soon as its
        // window shows must reach a handler that saves, not the default action that kills it.
        quitOnTerminationSignal([this] { systemRequestedQuit(); });

        const auto report = [name = getApplicationName()](const juce::String& message)
        { std::cerr << name << ": " << message << std::endl; };

        settings = openSettings(settingsOptions(getApplicationName()), report);
        dropUnreadablePluginState(*settings, report);

        // JUCE's holder mutes the input unless the settings say the user unmuted it.
        const auto background =
            juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
        window = std::make_unique<juce::StandaloneFilterWindow>(getApplicationName(), background,
                                                                settings.get(), false);

        reportAudioDevice(*settings, window->getDeviceManager(), report);
        window->setIcon(juce::ImageCache::getFromMemory(AppIconData::tessivalnimbet256_png,
                                                        AppIconData::tessivalnimbet256_pngSize));
        window->setVisible(true);
    }

    void shutdown() override
    {
        if (window != nullptr)
            window->pluginHolder->savePluginState();

        // The window's holder writes the audio setup and the window position as it goes.
        window = nullptr;
        settings->saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        // An open dialog (audio settings, file chooser) is closed first; the quit is then retried.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            juce::Timer::callAfterDelay(100,
                                        []
                                        {
                                            if (auto* app = JUCEApplicationBase::getInstance())
                                                app->systemRequestedQuit();
                                        });
        else
            quit();
    }

private:
    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
};

} // namespace nimbet::standalone

START_JUCE_APPLICATION(nimbet::standalone::StandaloneApp)
