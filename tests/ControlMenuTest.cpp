// The knob's and switch's right-click menu: what it offers, what each item does to the processor,
// typing a value, undo, and the host's items merged in under the plug-in's own.

#include "EditorTestSupport.h"

#include "framework/editor/ControlMenu.h"
#include "framework/editor/Knob.h"
#include "framework/editor/ParamButton.h"
#include "framework/editor/TypedValue.h"
#include "layout_editor/LayoutEditor.h"
#include "tests/RequiredEnvironment.h"
#include "tests/support/RealInput.h"

#include <gtest/gtest.h>

namespace
{
using namespace ambient;
using editor_testing::IsolatedProcessor;
using editor_testing::ShellEditor;

struct MenuLine
{
    juce::String text;
    int id = 0;
    bool ticked = false;
    bool hasAction = false;
};

std::vector<MenuLine> linesOf(const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
    {
        const auto& item = it.getItem();
        if (!item.isSeparator)
            lines.push_back({item.text, item.itemID, item.isTicked, item.action != nullptr});
    }
    return lines;
}

juce::StringArray textsOf(const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (const auto& line : linesOf(menu))
        texts.add(line.text);
    return texts;
}

float plain(BaseProcessor& processor, const char* id)
{
    auto* parameter = processor.parameters.getParameter(id);
    return parameter->convertFrom0to1(parameter->getValue());
}

float rangeOf(BaseProcessor& processor, const char* id)
{
    return processor.getVary().getAmount(processor.getVary().indexOf(id));
}

// A host that offers two items for every parameter and counts what it was asked and chosen.
struct FakeHostMenu : juce::HostProvidedContextMenu
{
    explicit FakeHostMenu(int& chosenCount)
        : chosen(chosenCount)
    {
    }
    juce::PopupMenu getEquivalentPopupMenu() const override
    {
        // As JUCE's VST3 client hands them over: no item ID, an action each that outlives this menu.
        auto* count = &chosen;
        juce::PopupMenu menu;
        menu.addItem("Automate \"Size\"", [count] { ++*count; });
        juce::PopupMenu learn;
        learn.addItem("Learn MIDI CC", [count] { ++*count; });
        menu.addSubMenu("MIDI", learn);
        return menu;
    }
    void showNativeMenu(juce::Point<int>) const override {}
    int& chosen;
};

struct FakeHost : juce::AudioProcessorEditorHostContext
{
    std::unique_ptr<juce::HostProvidedContextMenu>
    getContextMenuForParameter(const juce::AudioProcessorParameter* parameter) const override
    {
        askedFor = parameter;
        return std::make_unique<FakeHostMenu>(chosen);
    }
    mutable const juce::AudioProcessorParameter* askedFor = nullptr;
    mutable int chosen = 0;
};

struct KnobFixture : IsolatedProcessor
{
    KnobFixture() { processor.pushUndoState(); }
    Knob knob{processor, "size", ""};
};
} // namespace

TEST(ControlMenu, KnobOffersTypingResetAndTheRandomRangeTickedAtItsValue)
{
    KnobFixture f;
    f.knob.getSlider().setRangeAsEdit(0.1f);

    const auto lines = linesOf(f.knob.createMenu());
    const juce::StringArray expected{"Type a value...",
                                     "Reset to default",
                                     "Random range",
                                     "Off",
                                     juce::String::fromUTF8("\xc2\xb1") + "5 %",
                                     juce::String::fromUTF8("\xc2\xb1") + "10 %",
                                     juce::String::fromUTF8("\xc2\xb1") + "25 %",
                                     juce::String::fromUTF8("\xc2\xb1") + "50 %",
                                     "Draw range with the mouse"};
    ASSERT_EQ(lines.size(), static_cast<size_t>(expected.size()));
    for (size_t i = 0; i < lines.size(); ++i)
    {
        EXPECT_EQ(lines[i].text, expected[static_cast<int>(i)]);
        EXPECT_EQ(lines[i].ticked, lines[i].text == expected[5]) << lines[i].text;
    }
}

TEST(ControlMenu, SwitchOffersOnlyTheReset)
{
    IsolatedProcessor p;
    ParamButton freeze(p.processor, "freeze", "");
    EXPECT_EQ(textsOf(freeze.createMenu()), juce::StringArray{"Reset to default"});

    p.processor.parameters.getParameter("freeze")->setValueNotifyingHost(1.0f);
    freeze.handleMenuChoice(controlMenu::resetToDefault);
    EXPECT_EQ(plain(p.processor, "freeze"), 0.0f);
}

TEST(ControlMenuOnDisplay, RightClickOnASwitchDoesNotToggleIt)
{
    NIMBET_REQUIRE_OR_SKIP(juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty(),
                           "the menu is a window of its own and needs a display");
    IsolatedProcessor p;
    ParamButton freeze(p.processor, "freeze", "");
    freeze.setBounds(0, 0, 60, 20);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent rightClick(juce::Desktop::getInstance().getMainMouseSource(), {10.0f, 10.0f},
                                      juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier),
                                      juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                      &freeze, &freeze, now, {10.0f, 10.0f}, now, 1, false);
    freeze.mouseDown(rightClick);
    freeze.mouseUp(rightClick.withNewPosition(juce::Point<float>{10.0f, 10.0f}));
    juce::PopupMenu::dismissAllActiveMenus();
    editor_testing::deliverMessages();

    EXPECT_FALSE(freeze.getToggleState());
    EXPECT_EQ(plain(p.processor, "freeze"), 0.0f);
}

TEST(ControlMenu, RangeItemsSetTheProcessorsRangeAsOneUndoStep)
{
    KnobFixture f;
    const struct
    {
        int step;
        float range;
    } cases[] = {{3, 0.25f}, {1, 0.05f}, {4, 0.5f}, {0, 0.0f}, {2, 0.1f}};

    for (const auto& c : cases)
    {
        f.knob.handleMenuChoice(controlMenu::firstRangeStep + c.step);
        EXPECT_FLOAT_EQ(rangeOf(f.processor, "size"), c.range) << c.step;
    }

    f.processor.undo();
    EXPECT_FLOAT_EQ(rangeOf(f.processor, "size"), 0.0f);
    f.processor.undo();
    EXPECT_FLOAT_EQ(rangeOf(f.processor, "size"), 0.5f);
    f.processor.redo();
    EXPECT_FLOAT_EQ(rangeOf(f.processor, "size"), 0.0f);
}

TEST(ControlMenu, DrawRangeMakesTheNextPlainDragARangeEdit)
{
    KnobFixture f;
    auto& slider = f.knob.getSlider();
    slider.setBounds(0, 0, 60, 400);
    const auto valueBefore = plain(f.processor, "size");
    const auto now = juce::Time::getCurrentTime();
    const auto at = [&](float y)
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {20.0f, y},
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &slider,
                                &slider, now, {20.0f, 300.0f}, now, 1, y != 300.0f);
    };

    f.knob.handleMenuChoice(controlMenu::drawRange);
    slider.mouseDown(at(300.0f));
    slider.mouseDrag(at(200.0f));
    slider.mouseUp(at(200.0f));
    EXPECT_FLOAT_EQ(rangeOf(f.processor, "size"), 0.25f);
    EXPECT_EQ(plain(f.processor, "size"), valueBefore);

    f.processor.undo();
    EXPECT_FLOAT_EQ(rangeOf(f.processor, "size"), 0.0f);

    // Only the one drag: the next one turns the knob again.
    slider.mouseDown(at(300.0f));
    EXPECT_FALSE(slider.rangeEdit);
    slider.mouseUp(at(300.0f));
}

TEST(ControlMenu, ResetReturnsTheKnobToItsDefaultAsOneUndoStep)
{
    KnobFixture f;
    auto* size = f.processor.parameters.getParameter("size");
    size->setValueNotifyingHost(size->convertTo0to1(700.0f));

    f.knob.handleMenuChoice(controlMenu::resetToDefault);
    EXPECT_FLOAT_EQ(plain(f.processor, "size"), 160.0f);
    f.processor.undo();
    EXPECT_NEAR(plain(f.processor, "size"), 700.0f, 0.01f);
}

TEST(TypedValue, ReadsThroughTheParametersTextToValue)
{
    IsolatedProcessor p;
    const struct
    {
        const char* id;
        const char* text;
        float plain;
    } cases[] = {{"size", "180 ms", 180.0f},
                 {"size", "180", 180.0f},
                 {"size", " 250.5ms ", 250.5f},
                 {"size", "5000 ms", 1000.0f},
                 {"size", "1", 30.0f},
                 {"transpose", "+7 st", 7.0f},
                 {"transpose", "-12", -12.0f},
                 {"transpose", "+ 3", 3.0f},
                 {"pitchMode", "Fifths", 2.0f},
                 {"pitchMode", "major", 4.0f},
                 {"output", "-6 dB", -6.0f},
                 {"density", ".5", 1.0f},
                 // Whole-number parameters take the nearest whole number, halves away from zero.
                 {"transpose", "3.7", 4.0f},
                 {"transpose", "-3.5", -4.0f},
                 {"count", "20.4", 20.0f},
                 // A note value however a musician writes it.
                 {"sizeNote", "1/4 D", 14.0f},
                 {"sizeNote", "1/4D", 14.0f},
                 {"sizeNote", "1/4.", 14.0f},
                 {"sizeNote", "1/8t", 7.0f},
                 {"sizeNote", "1/1", 17.0f},
                 {"sizeNote", "1 BAR", 17.0f},
                 {"sizeNote", "2bars", 18.0f},
                 {"densityNote", "1/16", 6.0f}};

    for (const auto& c : cases)
    {
        auto* parameter = p.processor.parameters.getParameter(c.id);
        const auto value = readTypedValue(*parameter, c.text);
        ASSERT_TRUE(value.has_value()) << c.id << " " << c.text;
        EXPECT_NEAR(parameter->convertFrom0to1(*value), c.plain, 0.01f) << c.id << " " << c.text;
    }
}

TEST(TypedValue, RefusesTextThatNamesNoValue)
{
    IsolatedProcessor p;
    const struct
    {
        const char* id;
        const char* text;
    } cases[] = {{"size", ""},       {"size", "   "},       {"size", "ms"},        {"size", "long"},
                 {"size", "+"},      {"size", "-"},         {"transpose", "st"},   {"pitchMode", "Sevenths"},
                 {"pitchMode", "2"}, {"sizeNote", "1/128"}, {"sizeNote", "1/4 X"}, {"densityNote", "2 bars"}};

    for (const auto& c : cases)
        EXPECT_FALSE(readTypedValue(*p.processor.parameters.getParameter(c.id), c.text).has_value())
            << c.id << " '" << c.text << "'";
}

TEST(ValueEntry, OpensOverTheReadoutWithTheValueText)
{
    KnobFixture f;
    f.knob.setBounds(0, 0, 80, 110);
    f.knob.setRole(2);
    f.knob.handleMenuChoice(controlMenu::typeValue);

    auto& entry = f.knob.getValueEntry();
    EXPECT_TRUE(entry.isVisible());
    EXPECT_EQ(entry.getText(), "160 ms");
    EXPECT_TRUE(f.knob.getLocalBounds().contains(entry.getBounds()));
    EXPECT_GT(entry.getY(), f.knob.getSlider().getBottom() - 2);
}

namespace
{
// The box open over a knob of its usual size.
struct EntryFixture : KnobFixture
{
    EntryFixture()
    {
        knob.setBounds(0, 0, 80, 110);
        knob.showValueEntry();
    }
    juce::TextEditor& entry = knob.getValueEntry();
};
} // namespace

TEST(ValueEntry, ReturnAppliesUndoablyAndABadTextChangesNothing)
{
    EntryFixture f;
    auto& entry = f.entry;

    entry.setText("lots", false);
    EXPECT_FALSE(f.knob.applyTypedValue(entry.getText()));
    EXPECT_TRUE(entry.isVisible());
    EXPECT_EQ(entry.getHighlightedRegion(), juce::Range<int>(0, 4));
    EXPECT_FLOAT_EQ(plain(f.processor, "size"), 160.0f);

    entry.setText("180 ms", false);
    EXPECT_TRUE(f.knob.applyTypedValue(entry.getText()));
    EXPECT_FALSE(entry.isVisible());
    EXPECT_NEAR(plain(f.processor, "size"), 180.0f, 0.01f);

    f.processor.undo();
    EXPECT_FLOAT_EQ(plain(f.processor, "size"), 160.0f);
}

TEST(ValueEntry, EscapeCancels)
{
    EntryFixture f;
    auto& entry = f.entry;
    entry.setText("500", false);

    entry.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    editor_testing::deliverMessages();
    EXPECT_FALSE(entry.isVisible());
    EXPECT_FLOAT_EQ(plain(f.processor, "size"), 160.0f);
}

namespace
{
// The effect's editor in a window of its own under the window manager, with the input focus, as the
// app shows it; real clicks and keys reach it through the X server.
struct WindowedEditor
{
    WindowedEditor()
    {
        editor->addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        editor->setTopLeftPosition(60, 60);
        editor->setVisible(true);
        editor->toFront(true);
        // The window manager hands the new window the focus in its own time.
        nimbet::test::pumpUntil([this]
                                { return editor->getPeer() != nullptr && editor->getPeer()->isFocused(); });
    }
    ~WindowedEditor()
    {
        nimbet::test::parkPointer();
        juce::PopupMenu::dismissAllActiveMenus();
        editor_testing::deliverMessages();
        editor->removeFromDesktop();
    }

    Knob& knob(const char* id) { return *dynamic_cast<Knob*>(editor->componentFor(id)); }

    // Right-clicks the knob's dial and clicks the menu's first item ("Type a value...") with the mouse.
    bool typeAValueWithTheMouse(Knob& target)
    {
        using namespace nimbet::test;
        if (!clickAt(target.getSlider().getScreenBounds().getCentre(), 3) ||
            !pumpUntil([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }))
            return false;

        auto* menu = juce::Component::getCurrentlyModalComponent();
        pumpUntil([menu] { return menu->isShowing(); });
        juce::Component* firstItem = nullptr;
        for (auto* child : menu->getChildren())
            if (child->isVisible() && (firstItem == nullptr || child->getY() < firstItem->getY()))
                firstItem = child;
        // A menu takes no choice in its first quarter second (the release of the press that opened it).
        juce::Thread::sleep(300);
        return firstItem != nullptr && clickAt(firstItem->getScreenBounds().getCentre(), 1) &&
               pumpUntil([&] { return target.getValueEntry().isVisible(); });
    }

    IsolatedProcessor p;
    std::unique_ptr<effect_layout::Editor> editor{
        dynamic_cast<effect_layout::Editor*>(p.processor.createEditor())};
};
} // namespace

// "Type a value..." chosen with the mouse: the click lands in the menu's own window, which takes the X
// focus with it and closes; the box must still have the keys at once, take Return, say what is wrong
// with a text that is no value, and close unchanged on a click elsewhere.
TEST(RealInputOnDisplay, TypeAValueChosenWithTheMouseTakesTheKeys)
{
    using namespace nimbet::test;
    NIMBET_REQUIRE_OR_SKIP(juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty() &&
                               haveXdotool(),
                           "needs a display with a window manager (xvfb-run with openbox) and xdotool");
    WindowedEditor w;
    ASSERT_TRUE(w.editor->getPeer() != nullptr && w.editor->getPeer()->isFocused());
    auto& size = w.knob("size");
    auto& entry = size.getValueEntry();

    ASSERT_TRUE(w.typeAValueWithTheMouse(size));
    EXPECT_TRUE(pumpUntil([&] { return entry.hasKeyboardFocus(false); }, 1500)) << "the box has no keys";
    ASSERT_TRUE(typeText("250") && pressKey("Return"));
    EXPECT_TRUE(pumpUntil([&] { return !entry.isVisible(); }));
    EXPECT_NEAR(plain(w.p.processor, "size"), 250.0f, 0.01f);

    // A text that is no value keeps the box open and says why in the help bar.
    ASSERT_TRUE(w.typeAValueWithTheMouse(size));
    ASSERT_TRUE(pumpUntil([&] { return entry.hasKeyboardFocus(false); }, 1500));
    ASSERT_TRUE(typeText("abc") && pressKey("Return"));
    EXPECT_TRUE(pumpUntil([&] { return w.editor->getHelpBar().showsNotice(); }));
    EXPECT_TRUE(entry.isVisible());
    EXPECT_TRUE(w.editor->getHelpBar().shown().text.contains("\"abc\" is not a value of Size"));

    // A click elsewhere in the window (on the help bar, which takes no clicks) closes it unchanged.
    const auto helpBar = w.editor->getHelpBar().getScreenBounds();
    ASSERT_TRUE(clickAt({helpBar.getX() + helpBar.getWidth() / 3, helpBar.getCentreY()}));
    EXPECT_TRUE(pumpUntil([&] { return !entry.isVisible(); }));
    EXPECT_FALSE(w.editor->getHelpBar().showsNotice());
    EXPECT_NEAR(plain(w.p.processor, "size"), 250.0f, 0.01f);
}

// A right-click on a control while a menu is open: the open menu holds the mouse, so the click only
// closed it and two right-clicks on Count ended with no menu. It opens that control's menu instead.
TEST(RealInputOnDisplay, ARightClickWhileAMenuIsOpenOpensThatControlsMenu)
{
    using namespace nimbet::test;
    NIMBET_REQUIRE_OR_SKIP(juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty() &&
                               haveXdotool(),
                           "needs a display with a window manager (xvfb-run with openbox) and xdotool");
    WindowedEditor w;
    const auto menuOpen = [] { return juce::Component::getCurrentlyModalComponent() != nullptr; };
    const auto dialOf = [&](const char* id) { return w.knob(id).getSlider().getScreenBounds().getCentre(); };
    const struct
    {
        const char* what;
        juce::String clicks;
        juce::Component* owner; // whose menu is open at the end
    } cases[] = {
        {"twice on Count", moveTo(dialOf("count")) + " click --repeat 2 --delay 300 3",
         &w.knob("count").getSlider()},
        {"Count, then Spray",
         moveTo(dialOf("count")) + " click 3 sleep 0.3 " + moveTo(dialOf("spray")) + " click 3",
         &w.knob("spray").getSlider()},
        {"Count, then Freeze",
         moveTo(dialOf("count")) + " click 3 sleep 0.3 " +
             moveTo(w.editor->componentFor("freeze")->getScreenBounds().getCentre()) + " click 3",
         w.editor->componentFor("freeze")},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(xdotool(c.clicks));
        pumpUntil([] { return false; }, 500);
        auto* menu = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE(menu, nullptr) << "no menu open";
        // It is the menu of the control clicked last: a menu opens lined up with its control.
        EXPECT_EQ(menu->getScreenX(), c.owner->getScreenX());
        juce::PopupMenu::dismissAllActiveMenus();
        pumpUntil([&] { return !menuOpen(); });
    }
}

TEST(ControlMenu, HostItemsComeUnderThePluginsOwnAndRunTheirActions)
{
    IsolatedProcessor p;
    ShellEditor editor(p.processor);
    auto knob = std::make_unique<Knob>(p.processor, "size", "");
    editor.addAndMakeVisible(*knob);

    // No host context: the plug-in's items alone.
    EXPECT_EQ(textsOf(knob->createMenu()).size(), 9);

    FakeHost host;
    editor.setHostContext(&host);
    const auto lines = linesOf(knob->createMenu());
    EXPECT_EQ(host.askedFor, p.processor.parameters.getParameter("size"));

    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0].text, "Type a value...");
    EXPECT_EQ(lines[9].text, "Automate \"Size\"");
    EXPECT_EQ(lines[11].text, "Learn MIDI CC");
    for (const size_t i : {size_t{9}, size_t{11}})
    {
        // Renumbered, so the menu can trigger them; the plug-in's handler leaves them to their action.
        EXPECT_GE(lines[i].id, controlMenu::firstHostItem);
        EXPECT_TRUE(lines[i].hasAction);
    }

    const auto menu = knob->createMenu();
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
        if (it.getItem().action != nullptr)
            it.getItem().action();
    EXPECT_EQ(host.chosen, 2);

    editor.setHostContext(nullptr);
    editor.removeChildComponent(knob.get());
}
