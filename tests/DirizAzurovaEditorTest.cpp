// The effect's own window: its size and the size it reopens at, the monitor in its strip, the
// pitch-mode chips, the Density knob that follows the engine, the note knobs that Sync shows, and the
// tooltips.
#include "effect/DirizAzurovaEditor.h"
#include "effect/DirizAzurovaProcessor.h"
#include "effect/GrainMonitor.h"
#include "effect/GrainMonitorHelp.h"
#include "framework/editor/Knob.h"
#include "tests/EditorTestSupport.h"
#include "tests/ProcessorTestSupport.h"
#include "tests/support/EditorPlaces.h"
#include "toolkit/ChoiceButtons.h"
#include "toolkit/HelpBar.h"
#include "toolkit/Palette.h"
#include "toolkit/PropertyKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>

using namespace diriz_azurova;
using testing_support::stateOf;
using testing_support::xmlOf;

namespace
{
// Opens up the editor's timer callback so that a test can run it by hand at a chosen moment. The
// inherited constructors keep construction the same as for the real editor.
struct TickableEditor : DirizAzurovaEditor
{
    using DirizAzurovaEditor::DirizAzurovaEditor;
    // Calls the callback directly, so tests that change a parameter and then check a knob need
    // neither a running message loop nor a wait.
    void tick() { timerCallback(); }
};

// Takes the engine as a plain value: 1 is the Density engine, and 0 is one in which the Density
// knobs are disabled.
void setEngine(DirizAzurovaProcessor& processor, float plain)
{
    auto* engine = processor.parameters.getParameter("engine");
    // setValueNotifyingHost expects a normalised value from 0 to 1, so the plain one is converted
    // through the parameter's own range first.
    engine->setValueNotifyingHost(engine->convertTo0to1(plain));
}
} // namespace

TEST(DirizAzurovaEditor, IsTheProcessorsEditorAtItsDesignSize)
{
    DirizAzurovaProcessor processor;
    // createEditor hands ownership to the caller. The editor is declared after the processor here
    // and in the other tests, so it is destroyed first, while the processor it refers to still
    // exists.
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
    auto* own = dynamic_cast<DirizAzurovaEditor*>(editor.get());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getDesignWidth(), 688);
    EXPECT_EQ(own->getDesignHeight(), 472);
}

TEST(DirizAzurovaEditor, MonitorSitsInThePositionsCellWithItsHelp)
{
    DirizAzurovaProcessor processor;
    TickableEditor editor(processor);
    // componentFor looks a control up by its parameter ID. The cast checks that the cell of
    // "positions" holds the monitor and not an ordinary knob.
    auto* monitor = dynamic_cast<GrainMonitor*>(editor.componentFor("positions"));
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->getParentComponent(), &editor);
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_FALSE(monitor->getBounds().isEmpty());
    EXPECT_EQ(monitor->getProperties()[vx::keys::vxHelpName].toString(), "Grain field");
    // In the user's language: Italian on an Italian system, English elsewhere.
    EXPECT_EQ(monitor->getProperties()[vx::keys::vxHelpText].toString(),
              grainMonitorHelp(juce::SystemStats::getUserLanguage()).barText);
}

TEST(DirizAzurovaEditorOnDisplay, ScreenReadersFindTheMonitorAndTheKeyboardPassesIt)
{
    DirizAzurovaProcessor processor;
    TickableEditor editor(processor);
    auto* monitor = editor.componentFor("positions");
    ASSERT_NE(monitor, nullptr);

    editor.addToDesktop(0); // accessibility handlers exist only for components in a window
    auto* handler = monitor->getAccessibilityHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::image);
    EXPECT_EQ(handler->getTitle(), "Grain monitor");
    // The whole explanation, of which the help bar shows a shorter form.
    EXPECT_EQ(handler->getDescription(), grainMonitorHelp(juce::SystemStats::getUserLanguage()).description);
    EXPECT_FALSE(handler->getCurrentState().isIgnored());

    EXPECT_FALSE(monitor->getWantsKeyboardFocus());
    // The traverser lists what the Tab key would visit inside the editor, so the monitor must be
    // missing from it. The later check that the list isn't empty keeps this from passing merely
    // because nothing was found.
    const auto focusable = editor.createKeyboardFocusTraverser()->getAllComponents(&editor);
    EXPECT_EQ(std::find(focusable.begin(), focusable.end(), monitor), focusable.end());
    EXPECT_FALSE(focusable.empty()) << "the controls around it still take the keyboard";
}

TEST(DirizAzurovaEditor, PitchModeChipsShowShortTextsAndFullNamesAsTooltips)
{
    DirizAzurovaProcessor processor;
    TickableEditor editor(processor);
    auto* chips = dynamic_cast<vx::ChoiceButtons*>(editor.componentFor("pitchMode"));
    ASSERT_NE(chips, nullptr);
    // Has to be an ASSERT: the loop below indexes five buttons, and with fewer of them it would go
    // on to dereference ones that don't exist.
    ASSERT_EQ(chips->getNumButtons(), 5);
    const char* texts[] = {"Chr", "Oct", "5th", "Min", "Maj"};
    const char* names[] = {"Chromatic", "Octaves", "Fifths", "Minor", "Major"};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(chips->getButton(i).getButtonText(), texts[i]);
        EXPECT_EQ(chips->getButton(i).getTooltip(), names[i]);

        // The help bar names the chip as it reads and explains it by the full name, once.
        const auto help = vx::describeHover(&chips->getButton(i), &editor);
        EXPECT_EQ(help.name, texts[i]);
        EXPECT_EQ(help.text, names[i]);
    }
}

TEST(DirizAzurovaEditor, DensityKnobIsEnabledOnlyInTheDensityEngineAndStaysInItsCell)
{
    DirizAzurovaProcessor processor;
    // Set before the editor is built, so the first check covers the state the constructor leaves,
    // with no tick. The later switches go through the timer callback.
    setEngine(processor, 0.0f);
    TickableEditor editor(processor);
    auto* density = editor.componentFor("density");
    ASSERT_NE(density, nullptr);
    // Kept from before the switches, to show at the end that disabling the knob neither hides nor
    // moves it.
    const auto cell = density->getBounds();
    EXPECT_FALSE(density->isEnabled());

    setEngine(processor, 1.0f);
    editor.tick();
    EXPECT_TRUE(density->isEnabled());

    setEngine(processor, 0.0f);
    editor.tick();
    EXPECT_FALSE(density->isEnabled());
    EXPECT_TRUE(density->isVisible());
    EXPECT_EQ(density->getBounds(), cell);
}

TEST(DirizAzurovaEditor, SyncShowsTheNoteKnobsInThePlacesOfSizeAndDensity)
{
    DirizAzurovaProcessor processor;
    // Starts in the Density engine, so that densityNote can be expected enabled once Sync is on.
    // Switching the engine further down then changes that alone.
    setEngine(processor, 1.0f);
    TickableEditor editor(processor);
    auto* sync = processor.parameters.getParameter("sync");

    // One knob a place, the one that acts on the sound; the other waits hidden in the same bounds.
    const std::pair<const char*, const char*> places[] = {{"size", "sizeNote"}, {"density", "densityNote"}};
    // Checks both places for one state of Sync. The ASSERT inside leaves only this lambda, not the
    // test, and compiles because the lambda returns void.
    auto expectShown = [&](bool synced)
    {
        for (const auto& [freeID, noteID] : places)
        {
            auto* freeKnob = editor.componentFor(freeID);
            auto* noteKnob = editor.componentFor(noteID);
            ASSERT_TRUE(freeKnob != nullptr && noteKnob != nullptr);
            // Equal bounds matter as much as visibility: if one knob of a pair were laid out
            // elsewhere, toggling Sync would make the control jump.
            EXPECT_EQ(freeKnob->getBounds(), noteKnob->getBounds()) << noteID;
            EXPECT_EQ(freeKnob->isVisible(), !synced) << freeID;
            EXPECT_EQ(noteKnob->isVisible(), synced) << noteID;
        }
    };
    expectShown(false);
    // The value is normalised, so 1.0 is Sync on and 0.0 is Sync off.
    sync->setValueNotifyingHost(1.0f);
    editor.tick();
    expectShown(true);
    EXPECT_TRUE(editor.componentFor("densityNote")->isEnabled());

    // The note grid is the Density engine's, as the Density knob is.
    setEngine(processor, 0.0f);
    editor.tick();
    EXPECT_FALSE(editor.componentFor("densityNote")->isEnabled());

    sync->setValueNotifyingHost(0.0f);
    editor.tick();
    expectShown(false);
}

// The host-level tests click the Size knob from outside the plug-in, where the editor puts it.
TEST(DirizAzurovaEditor, SizeDialIsWhereTheHostTestsClickIt)
{
    DirizAzurovaProcessor processor;
    TickableEditor editor(processor);
    auto* size = dynamic_cast<ambient::Knob*>(editor.componentFor("size"));
    ASSERT_NE(size, nullptr);
    // getLocalArea maps the slider's own rectangle into editor coordinates, adding the offsets of
    // the parents between them. The dial's centre is therefore a point in the window, which is
    // what a click from outside needs.
    const auto centre =
        editor.getLocalArea(&size->getSlider(), size->getSlider().getLocalBounds()).getCentre();
    // Holds for a new instance, which opens at the design size. A layout change that moves the
    // Size knob has to change sizeDialCentre with it, or the host tests click beside the dial.
    EXPECT_EQ(centre, juce::Point<int>(nimbet::test::sizeDialCentre.x, nimbet::test::sizeDialCentre.y));
}

// A project saved with Sync on and the Density engine, however its state reaches the window.
TEST(DirizAzurovaEditor, RestoredSyncShowsOneKnobAPlaceWhateverTheOrder)
{
    // Built by a lambda that is called at once, so the source processor is gone before the cases
    // run and only its saved bytes are left.
    const auto syncedState = []
    {
        DirizAzurovaProcessor source;
        setEngine(source, 1.0f);
        source.parameters.getParameter("sync")->setValueNotifyingHost(1.0f);
        juce::MemoryBlock state;
        source.getStateInformation(state);
        return state;
    }();
    const auto restore = [&](DirizAzurovaProcessor& processor)
    { processor.setStateInformation(syncedState.getData(), static_cast<int>(syncedState.getSize())); };
    const auto setSync = [](DirizAzurovaProcessor& processor, float value)
    { processor.parameters.getParameter("sync")->setValueNotifyingHost(value); };

    // One way for Sync to reach the window. An empty function means the step is skipped, and
    // synced says which knob of each pair must be showing at the end.
    struct Case
    {
        const char* name;
        std::function<void(DirizAzurovaProcessor&)> beforeEditor;
        std::function<void(DirizAzurovaProcessor&)> whileOpen;
        bool synced;
    };
    // The undo rows start with Sync off: performUndoable turns it on, undo takes it back to off,
    // so free knobs are expected. With redo it ends on, so the note knobs are. The program row
    // expects off because program 1, loaded after the state, replaces the restored Sync.
    const Case cases[] = {
        {"state before the editor", restore, {}, true},
        {"state while the editor is open", {}, restore, true},
        {"a program after the state", restore, [](auto& p) { p.setCurrentProgram(1); }, false},
        {"undo of switching Sync on",
         {},
         [&](auto& p)
         {
             p.performUndoable([&] { setSync(p, 1.0f); });
             p.undo();
         },
         false},
        {"redo of switching Sync on",
         {},
         [&](auto& p)
         {
             p.performUndoable([&] { setSync(p, 1.0f); });
             p.undo();
             p.redo();
         },
         true},
    };

    for (const auto& c : cases)
    {
        // Adds the case's name to any failure below, since the same checks run for every row.
        SCOPED_TRACE(c.name);
        DirizAzurovaProcessor processor;
        if (c.beforeEditor)
            c.beforeEditor(processor);
        // When the case acts only before this point, no tick follows, so the constructor alone
        // must show the right knobs.
        TickableEditor editor(processor);
        if (c.whileOpen)
        {
            c.whileOpen(processor);
            // A change made while the window is open is picked up here, in the timer callback, and
            // not by rebuilding the editor.
            editor.tick();
        }

        for (const auto& [freeID, noteID] :
             {std::pair{"size", "sizeNote"}, std::pair{"density", "densityNote"}})
        {
            EXPECT_EQ(editor.componentFor(freeID)->isVisible(), !c.synced) << freeID;
            EXPECT_EQ(editor.componentFor(noteID)->isVisible(), c.synced) << noteID;
        }
    }
}

TEST(DirizAzurovaEditor, DensityCaptionDimsAsSoonAsTheEngineSwitches)
{
    DirizAzurovaProcessor processor;
    setEngine(processor, 1.0f);
    TickableEditor editor(processor);
    auto* density = editor.componentFor("density");
    ASSERT_NE(density, nullptr);

    // Drawn through a cached image of its own, the knob shows only what it asked to repaint since the
    // last paint, as on screen.
    density->setBufferedToImage(true);
    // Renders the editor cropped to the knob's cell, so pixel (0, 0) is the knob's top left corner
    // and the slider's bottom edge can be used as an image row further down.
    const auto snapshot = [&] { return editor.createComponentSnapshot(density->getBounds()); };
    // This first render also fills the knob's cached image. If the engine switch didn't ask for a
    // repaint of the caption, the second render would reuse those pixels and the two strips would
    // be identical.
    const auto enabled = snapshot();

    setEngine(processor, 0.0f);
    editor.tick();
    const auto disabled = snapshot();

    // The caption is the strip below the dial.
    const auto& slider = dynamic_cast<ambient::Knob&>(*density).getSlider();
    // Counts differing pixels below the dial only, because a dial that redraws itself would
    // otherwise hide a caption that stayed as it was.
    int changed = 0;
    for (int y = slider.getBottom(); y < enabled.getHeight(); ++y)
        for (int x = 0; x < enabled.getWidth(); ++x)
            changed += enabled.getPixelAt(x, y) != disabled.getPixelAt(x, y) ? 1 : 0;
    EXPECT_GT(changed, 20);
}

namespace
{
// Opens the editor as a host does and reports its size.
juce::Rectangle<int> openedSize(DirizAzurovaProcessor& processor)
{
    // The editor lives only for this call and is never put on the desktop, so measuring the size
    // doesn't itself change the remembered one.
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
    return editor->getLocalBounds();
}

// On screen, as a host shows it; only sizes seen there are remembered.
std::unique_ptr<juce::AudioProcessorEditor> openOnScreen(DirizAzurovaProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
    // Gives the editor a native window of its own. Without this step a size doesn't count as seen,
    // which the off-screen case below relies on.
    editor->addToDesktop(0);
    editor->setVisible(true);
    return editor;
}

// Runs the message loop for longer than a size must hold to be remembered.
void letTheSizeHold()
{
    // Waits by the clock, 800 ms, while messages are delivered. Sleeping alone wouldn't do, as
    // JUCE timers call back through the message loop. The short sleep in the loop only keeps it
    // from spinning.
    const auto end = juce::Time::getMillisecondCounter() + 800;
    while (juce::Time::getMillisecondCounter() < end)
    {
        editor_testing::deliverMessages();
        juce::Thread::sleep(5);
    }
}

// Turns a saved state into XML, overwrites the scale on the root element and loads the result. The
// scale is text, so that values which aren't numbers can be tried too.
void restoreWithScale(DirizAzurovaProcessor& processor, const juce::MemoryBlock& state, const char* scale)
{
    auto xml = xmlOf(state);
    xml->setAttribute("editorScale", scale);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(*xml, block);
    processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
}
} // namespace

TEST(DirizAzurovaEditor, ReopensAtTheSizeTheUserChose)
{
    DirizAzurovaProcessor processor;
    EXPECT_EQ(openedSize(processor), juce::Rectangle<int>(688, 472));
    EXPECT_FALSE(xmlOf(stateOf(processor))->hasAttribute("editorScale")) << "a fresh instance stores no size";

    {
        // The block closes this editor before the size is measured again, so the next one has to
        // take its size from the processor.
        const auto editor = openOnScreen(processor);
        // One and a half times the design size: 688 x 1.5 = 1032 and 472 x 1.5 = 708, hence the
        // 1.5 expected in the saved state.
        editor->setSize(1032, 708);
        letTheSizeHold();
    }
    EXPECT_EQ(openedSize(processor), juce::Rectangle<int>(1032, 708)) << "in this session";

    // Saved with the project and restored into a new instance; the stored tree keeps its layout.
    const auto state = stateOf(processor);
    const auto xml = xmlOf(state);
    EXPECT_DOUBLE_EQ(xml->getDoubleAttribute("editorScale"), 1.5);
    const auto children = xml->getNumChildElements();
    // The scale is an attribute of the root, not a child element, so EXTRA and VARY must remain
    // the last two children, in this order.
    EXPECT_EQ(xml->getChildElement(children - 2)->getTagName(), "EXTRA");
    EXPECT_EQ(xml->getChildElement(children - 1)->getTagName(), "VARY");

    // A separate instance, so the size can have come only through the saved state and not from
    // anything the first processor still remembers.
    DirizAzurovaProcessor reopened;
    reopened.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(openedSize(reopened), juce::Rectangle<int>(1032, 708));
}

TEST(DirizAzurovaEditor, OnlySizesThatHoldOnScreenAreRemembered)
{
    DirizAzurovaProcessor processor;
    {
        const auto editor = openOnScreen(processor);
        editor->setSize(860, 590);
        letTheSizeHold();
        // An LV2 host gives its view 10 x 10 before the real size.
        editor->setBoundsConstrained({0, 0, 10, 10});
        EXPECT_EQ(editor->getWidth(), 413);
        // Follows at once, so the 413 wide window never holds long enough to count, while this
        // size does. The shrink just before closing has no waiting time either, which is why 1032
        // x 708 is still expected.
        editor->setSize(1032, 708);
        letTheSizeHold();
        // A window that shrinks as it closes.
        editor->setBoundsConstrained({0, 0, 10, 10});
    }
    EXPECT_EQ(openedSize(processor), juce::Rectangle<int>(1032, 708));

    {
        // Held as long as the sizes above but never added to the desktop, so being off screen is
        // the only difference that can keep 860 x 590 from being remembered.
        std::unique_ptr<juce::AudioProcessorEditor> offScreen(processor.createEditor());
        offScreen->setSize(860, 590);
        letTheSizeHold();
    }
    EXPECT_EQ(openedSize(processor), juce::Rectangle<int>(1032, 708)) << "a size nobody saw";
}

TEST(DirizAzurovaEditor, StoredScalesAreClampedAndNonNumbersIgnored)
{
    DirizAzurovaProcessor source;
    const auto state = stateOf(source);

    // Scales are limited to 0.6 up to 2.5. So "9" gives 688 x 2.5 = 1720 by 472 x 2.5 = 1180, and
    // both "0.1" and "-2" give 412.8 by 283.2, rounded to 413 by 283. Spaces around a number are
    // accepted: 1.25 gives 860 by 590.
    const std::tuple<const char*, int, int> cases[] = {
        {"9", 1720, 1180}, {"0.1", 413, 283}, {"-2", 413, 283}, {"2", 1376, 944}, {" 1.25 ", 860, 590},
    };
    for (const auto& [scale, width, height] : cases)
    {
        // A new processor for each row, so a size restored by one row can't make the next one
        // pass.
        DirizAzurovaProcessor processor;
        restoreWithScale(processor, state, scale);
        EXPECT_EQ(openedSize(processor), juce::Rectangle<int>(width, height)) << scale;
    }

    // These fall back to the design size and are not clamped: "inf" must not open at the largest
    // size, nor "1.5x" at one and a half.
    for (const auto* notANumber : {"large", "1.5x", "nan", "inf", ""})
    {
        DirizAzurovaProcessor processor;
        restoreWithScale(processor, state, notANumber);
        EXPECT_EQ(openedSize(processor), juce::Rectangle<int>(688, 472)) << notANumber;
    }
}

TEST(DirizAzurovaEditor, ResizingIsNoUndoStepAndLeavesThePresetAlone)
{
    DirizAzurovaProcessor processor;
    // Loads a preset first, so that there is a preset name and an undo state which resizing could
    // disturb. All the values to compare are read after this and before the window opens.
    processor.setCurrentProgram(2);
    const auto presetName = processor.getCurrentPresetName();
    const auto history = processor.getUndoHistorySize();
    const auto index = processor.getUndoIndex();
    const auto canUndo = processor.canUndo();
    const auto snapshot = processor.createSnapshot();

    {
        const auto editor = openOnScreen(processor);
        editor->setSize(860, 590);
        letTheSizeHold();
        editor->setSize(1376, 944);
        letTheSizeHold();
    }
    // Shows that the resize really was remembered. Without it, the unchanged history below would
    // prove nothing.
    EXPECT_EQ(openedSize(processor), juce::Rectangle<int>(1376, 944));
    // Asks for an undo step after the resize. If the size were part of the undoable state, this
    // would record a difference and the history would grow.
    processor.pushUndoState();

    EXPECT_EQ(processor.getCurrentPresetName(), presetName);
    EXPECT_EQ(processor.getUndoHistorySize(), history);
    EXPECT_EQ(processor.getUndoIndex(), index);
    EXPECT_EQ(processor.canUndo(), canUndo);
    // isEquivalentTo compares the contents of the two trees, so separately made snapshots can
    // match.
    EXPECT_TRUE(processor.createSnapshot().isEquivalentTo(snapshot)) << "presets and undo steps hold no size";
}

namespace
{
// Walks the children depth first and files each non-empty tooltip under its text. Controls that
// share a text collapse into one entry, the last one found. The parent passed in is not looked at
// itself.
void collectTooltips(juce::Component& parent, std::map<juce::String, juce::Component*>& found)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* client = dynamic_cast<juce::TooltipClient*>(child); client != nullptr)
            if (const auto tip = client->getTooltip(); tip.isNotEmpty())
                found[tip] = child;
        // Descends into every child, with or without a tooltip, because controls may sit inside
        // plain containers.
        collectTooltips(*child, found);
    }
}
} // namespace

TEST(DirizAzurovaEditor, TooltipsOnlyWhereTheMeaningIsNotWrittenOnTheControl)
{
    DirizAzurovaProcessor processor;
    TickableEditor editor(processor);

    std::map<juce::String, juce::Component*> tips;
    collectTooltips(editor, tips);

    std::set<juce::String> expected{"Chromatic",       "Octaves",     "Fifths",      "Minor", "Major",
                                    "Previous preset", "Next preset", "Save preset", "Undo",  "Redo"};
    // Stops the test if there are no dice buttons, since the loop below would then add nothing and
    // their tooltips would go unchecked.
    ASSERT_FALSE(editor.getSectionDice().getButtons().empty());
    for (const auto& entry : editor.getSectionDice().getButtons())
        expected.insert(entry.second->getTitle());

    std::set<juce::String> shown;
    for (const auto& [tip, component] : tips)
    {
        shown.insert(tip);
        EXPECT_EQ(dynamic_cast<juce::Slider*>(component), nullptr)
            << "knobs explain themselves in the help bar";
    }
    // Comparing whole sets fails in both directions: for a tooltip that is missing and for one
    // that appears on a control not listed.
    EXPECT_EQ(shown, expected);

    // One tooltip window, inside the editor, in its look.
    auto& window = editor.getTooltipWindow();
    EXPECT_EQ(window.getParentComponent(), &editor);
    // Compares addresses: the window must use the very look-and-feel object of the editor, not
    // another one like it.
    EXPECT_EQ(&window.getLookAndFeel(), &editor.getLookAndFeel());
    int windows = 0;
    for (auto* child : editor.getChildren())
        windows += dynamic_cast<juce::TooltipWindow*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(windows, 1);
}

TEST(DirizAzurovaEditor, TooltipIsDrawnInTheToolkitsColoursAtTheEditorsScale)
{
    DirizAzurovaProcessor processor;
    TickableEditor editor(processor);
    auto& window = editor.getTooltipWindow();

    // Resizes the editor, then shows the tip at once, with no hovering or delay, and returns its
    // bounds within the editor. The height multiplies before it divides, so the integer arithmetic
    // stays exact: 1376 x 472 / 688 = 944.
    const auto shownAt = [&](int width)
    {
        editor.setSize(width, width * 472 / 688);
        window.displayTip({100, 100}, "Chromatic");
        return window.getBounds();
    };

    const auto atOne = shownAt(688);
    ASSERT_TRUE(window.isVisible());
    // Taken before the second call to shownAt, which shows the tip again at the larger scale.
    const auto image = window.createComponentSnapshot(window.getLocalBounds());
    // A point close to the left edge at half height, in the margin before the text, so it should
    // show plain background. The channels are compared one by one, which leaves alpha out.
    const auto inside = image.getPixelAt(4, image.getHeight() / 2);
    EXPECT_EQ(inside.getRed(), vx::colours::tooltipBackground.getRed());
    EXPECT_EQ(inside.getGreen(), vx::colours::tooltipBackground.getGreen());
    EXPECT_EQ(inside.getBlue(), vx::colours::tooltipBackground.getBlue());
    // Counts light pixels in the whole tip. Exact glyph shapes depend on the font and its
    // smoothing, so a small minimum is enough to show that light text was drawn.
    int bright = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            bright += image.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
    EXPECT_GT(bright, 10) << "the text in the light text colour";

    const auto atTwo = shownAt(1376);
    // Twice the editor width must give a tip twice as large. The 3 pixels allow for rounding of
    // the text size and the bounds.
    EXPECT_NEAR(atTwo.getWidth(), 2 * atOne.getWidth(), 3);
    EXPECT_NEAR(atTwo.getHeight(), 2 * atOne.getHeight(), 3);
    // The tip's bounds are relative to its parent, the editor, so they can be compared with the
    // editor's local bounds directly.
    EXPECT_TRUE(editor.getLocalBounds().contains(atTwo));
    window.hideTip();
}
