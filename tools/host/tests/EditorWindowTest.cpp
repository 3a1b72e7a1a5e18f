// The editor as a user meets it in a DAW during playback: opened into a window, shown, closed and
// deleted again and again while the engine keeps calling the plug-in from its audio thread.

#include "tests/RequiredEnvironment.h"
#include "tests/support/EditorPlaces.h"
#include "tests/support/RealInput.h"
#include "tools/host/BlockRenderer.h"
#include "tools/host/ParameterLookup.h"
#include "tools/host/tests/HostedPlugin.h"
#include "tools/render/DemoPhrase.h"

#include <atomic>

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

namespace
{
// The windows on the screen, by X id: the plug-in's own windows (its menus) belong to another copy of
// JUCE inside the module, which this host cannot ask, so they are found as a user's tools find them.
juce::StringArray visibleWindows()
{
    auto windows = juce::StringArray::fromLines(
        juce::String(nimbet::test::runShell("xdotool search --onlyvisible --name '.*' 2>/dev/null").output));
    windows.removeEmptyStrings();
    return windows;
}

juce::Rectangle<int> windowGeometry(const juce::String& id)
{
    // "Position: 265,244 (screen: 0)" and "Geometry: 210x94"
    const auto text =
        juce::String(nimbet::test::runShell("xdotool getwindowgeometry " + id.toStdString()).output);
    const auto position =
        text.fromFirstOccurrenceOf("Position: ", false, false).upToFirstOccurrenceOf(" ", false, false);
    const auto size =
        text.fromFirstOccurrenceOf("Geometry: ", false, false).upToFirstOccurrenceOf("\n", false, false);
    return {position.upToFirstOccurrenceOf(",", false, false).getIntValue(),
            position.fromFirstOccurrenceOf(",", false, false).getIntValue(),
            size.upToFirstOccurrenceOf("x", false, false).getIntValue(),
            size.fromFirstOccurrenceOf("x", false, false).getIntValue()};
}
} // namespace

// In a host the editor is a child of the host's window, which has the input focus; the plug-in's menu is
// a window of its own. "Type a value..." chosen there with the mouse must still give the box the keys.
// Clicks and types through the X server, so it runs alone (see CMakeLists.txt).
using EditorWindowRealInput = HostedPluginTest;

TEST_F(EditorWindowRealInput, TypeAValueChosenWithTheMouseTakesTheKeys)
{
    using namespace nimbet::test;
    NIMBET_REQUIRE_OR_SKIP(hasDisplay() && haveXdotool(),
                           "needs a display with a window manager (xvfb-run with openbox) and xdotool");
    ASSERT_TRUE(prepareForInput(plugin(), 2, sampleRate, blockSize).isEmpty());

    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin().createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    juce::DocumentWindow window("Tessival Nimbet", juce::Colours::black, juce::DocumentWindow::closeButton);
    window.setUsingNativeTitleBar(true);
    window.setContentNonOwned(editor.get(), true);
    window.setTopLeftPosition(40, 40);
    window.setVisible(true);
    window.toFront(true);
    ASSERT_TRUE(pumpUntil([&] { return window.getPeer() != nullptr && window.getPeer()->isFocused(); }));
    pumpMessages(300);

    auto* size = findParameter(plugin(), "size");
    ASSERT_NE(size, nullptr);
    const auto dial = editor->getScreenPosition() + juce::Point<int>(sizeDialCentre.x, sizeDialCentre.y);

    // Under Xvfb and openbox about one synthetic menu click in ten leaves the box without the keys
    // (not met by hand, and not made rarer by waiting longer), so the whole gesture gets three tries;
    // a box that never takes the keys still fails.
    constexpr int tries = 3;
    int attempt = 1;
    for (;; ++attempt)
    {
        const auto before = visibleWindows();
        ASSERT_TRUE(clickAt(dial, 3));

        juce::String menu;
        ASSERT_TRUE(pumpUntil(
            [&]
            {
                for (const auto& id : visibleWindows())
                    if (!before.contains(id))
                        menu = id;
                return menu.isNotEmpty();
            }))
            << "the knob's menu did not open";

        // Its first item is "Type a value..."; a menu takes no choice in its first quarter second. As a
        // hand does: onto the item, which lights up, then the click.
        pumpMessages(300);
        const auto menuArea = windowGeometry(menu);
        const juce::Point<int> firstItem{menuArea.getCentreX(), menuArea.getY() + 12};
        ASSERT_TRUE(xdotool(moveTo(firstItem)));
        pumpMessages(200);
        ASSERT_TRUE(clickAt(firstItem));
        // The box opens some time after the menu closes; keys sent before it holds the focus are lost.
        ASSERT_TRUE(pumpUntil([&] { return !visibleWindows().contains(menu); })) << "the menu stayed open";
        pumpMessages(500);
        ASSERT_TRUE(typeText("250") && pressKey("Return"));

        if (pumpUntil([&] { return size->getCurrentValueAsText() == "250 ms"; }) || attempt == tries)
            break;
        ASSERT_TRUE(pressKey("Escape"));
        pumpMessages(300);
    }

    RecordProperty("attempts", attempt);
    EXPECT_EQ(size->getCurrentValueAsText(), "250 ms")
        << "the keys did not reach the box in " << tries << " tries";

    parkPointer();
    window.clearContentComponent();
    editor.reset();
    plugin().releaseResources();
}

} // namespace nimbet::host::test
