// The editor as a user meets it in a DAW during playback: opened into a window, shown, closed and
// deleted again and again while the engine keeps calling the plug-in from its audio thread.

#include "tests/RequiredEnvironment.h"
#include "tools/host/BlockRenderer.h"
#include "tools/host/tests/HostedPlugin.h"
#include "tools/render/DemoPhrase.h"

#include <atomic>

namespace juce
{
// JUCE's Linux message loop step (not in its public headers).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace nimbet::host::test
{
namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int openings = 15;
constexpr int shownMs = 120;

void pumpMessages(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}

bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty() &&
           juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

// The demo phrase, looped, at about the pace a sound card asks for it. Stops itself when it goes
// out of scope, which must happen before the plug-in is released.
class AudioThread : public juce::Thread
{
public:
    explicit AudioThread(juce::AudioPluginInstance& pluginToPlay)
        : juce::Thread("test audio")
        , plugin(pluginToPlay)
    {
    }

    ~AudioThread() override { stopThread(5000); }

    void run() override
    {
        juce::AudioBuffer<float> block(2, blockSize);
        juce::MidiBuffer midi;

        while (!threadShouldExit())
        {
            phrase.fill(block);
            plugin.processBlock(block, midi);
            if (!render::allFinite(block))
                nonFinite = true;
            ++blocks;
            juce::Thread::sleep(5);
        }
    }

    std::atomic<int> blocks{0};
    std::atomic<bool> nonFinite{false};

private:
    juce::AudioPluginInstance& plugin;
    render::LoopedPhrase phrase{sampleRate};
};

} // namespace

using EditorWindow = HostedPluginTest;

TEST_F(EditorWindow, OpensAndClosesRepeatedlyWhileAudioRuns)
{
    NIMBET_REQUIRE_OR_SKIP(hasDisplay(), "needs a display with a window manager (xvfb-run with openbox)");

    const auto error = prepareForInput(plugin(), 2, sampleRate, blockSize);
    ASSERT_TRUE(error.isEmpty()) << error;

    {
        AudioThread audio(plugin());
        audio.startThread();

        for (int opening = 0; opening < openings; ++opening)
        {
            SCOPED_TRACE("opening " + std::to_string(opening));
            std::unique_ptr<juce::AudioProcessorEditor> editor(plugin().createEditorIfNeeded());
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(plugin().getActiveEditor(), editor.get());
            // The size the plug-in asks the host for; the display under test runs at scale 1.
            // (Once shown, the window manager may have its own say about the window's size.)
            EXPECT_EQ(editor->getWidth(), 688);
            EXPECT_EQ(editor->getHeight(), 472);

            {
                juce::DocumentWindow window("Tessival Nimbet", juce::Colours::black,
                                            juce::DocumentWindow::closeButton);
                window.setUsingNativeTitleBar(true);
                window.setContentNonOwned(editor.get(), true);
                window.setTopLeftPosition(40, 40);
                window.setVisible(true);
                pumpMessages(shownMs);

                EXPECT_TRUE(window.isOnDesktop());
                window.clearContentComponent();
            }

            editor.reset();
            EXPECT_EQ(plugin().getActiveEditor(), nullptr);
            pumpMessages(10);
        }

        const int blocksBefore = audio.blocks;
        pumpMessages(100);
        EXPECT_GT(audio.blocks.load(), blocksBefore) << "the audio thread stalled";
        EXPECT_FALSE(audio.nonFinite.load());
    }

    plugin().releaseResources();
}

} // namespace nimbet::host::test
