/*
 * Checks the dice buttons that SectionDice adds to a component, one for a layout section that has
 * something to act on. The first tests attach it to a bare Owner whose children are bound to
 * parameter IDs, then read collect, the buttons and the IDs a click hands to the callback. The
 * last two go through a real processor and a DiceEditor, to see which parameters a click changes
 * and where the buttons land. Clicks arrive as messages, so each triggerClick is followed by
 * deliverMessages before its effect is checked.
 */
#include "EditorTestSupport.h"

#include "toolkit/PropertyKeys.h"
#include "toolkit/layout/LayoutBinding.h"
#include "toolkit/layout/SectionDice.h"

#include <gtest/gtest.h>

namespace
{
using editor_testing::deliverMessages;
using editor_testing::IsolatedProcessor;

vx::layout::Cell cell(const juce::String& name, float x, float y, float w, float h)
{
    vx::layout::Cell c;
    c.name = name;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    return c;
}

// An empty dice name makes a section without a dice cell, which gets no button even when a control
// is bound in it.
vx::layout::SectionInfo section(const juce::String& name, const juce::String& title, juce::StringArray cells,
                                const juce::String& dice)
{
    vx::layout::SectionInfo s;
    s.name = name;
    s.title = title;
    s.cellNames = std::move(cells);
    s.diceCell = dice;
    return s;
}

// Three sections: "grain" (size, spray, a pair cell), "out" (mix, output, voidMix), "empty" (nothing
// bound), and "plain" without a dice cell.
vx::layout::Result testLayout()
{
    vx::layout::Result layout;
    // The size at scale 1; the placement test enlarges it to 1032 x 708, which is 1.5 times both
    // sides.
    layout.width = 688;
    layout.height = 472;
    layout.sections = {section("grain", "Grain", {"size", "spray", "pair"}, "grain$dice"),
                       section("out", "Output", {"mix", "output", "voidMix"}, "out$dice"),
                       section("empty", "Empty", {"nothing"}, "empty$dice"),
                       section("plain", "Plain", {"feedback"}, "")};
    // The fractional position of "grain$dice" is deliberate: the placement test needs edges that
    // must be rounded. No cell or control exists for "nothing", so the "empty" section collects no
    // IDs.
    layout.cells = {cell("size", 10, 50, 80, 100),      cell("spray", 90, 50, 80, 100),
                    cell("pair", 170, 50, 80, 100),     cell("grain$dice", 10.2f, 38.6f, 16, 16),
                    cell("mix", 300, 50, 80, 100),      cell("output", 380, 50, 80, 100),
                    cell("voidMix", 460, 50, 80, 100),  cell("out$dice", 300, 38, 16, 16),
                    cell("empty$dice", 600, 38, 16, 16)};
    return layout;
}

// A component tree standing in for an editor: six single controls, then a container with the pair
// control nested in it. That order matters, because collect is expected to return IDs in child
// order. Adding a child does not hand over ownership; the array and the members keep the
// components alive.
struct Owner
{
    Owner()
    {
        for (auto* id : {"size", "spray", "mix", "output", "voidMix", "feedback"})
        {
            auto* c = controls.add(new juce::Component());
            vx::layout::bindToCell(*c, id, {});
            c->setVisible(true);
            owner.addChildComponent(c);
        }

        // A container holding a control that stands for two parameters in one cell.
        container.setVisible(true);
        owner.addChildComponent(container);
        // Several IDs go in as an array under their own key, so this control is bound by hand
        // rather than through bindToCell.
        pairControl.getProperties().set(vx::keys::vxParameterIDs,
                                        juce::Array<juce::var>{"pitchRand", "density"});
        pairControl.getProperties().set(vx::keys::vxLayoutCell, "pair");
        pairControl.setVisible(true);
        container.addChildComponent(pairControl);
    }

    // Searches the single controls only, so the pair control is not found by either of its IDs.
    // Returns null for an unknown ID; the tests dereference the result directly and must pass one
    // from the constructor's list.
    juce::Component* control(const juce::String& id)
    {
        for (auto* c : controls)
            if (c->getProperties()[vx::keys::vxParameterID].toString() == id)
                return c;
        return nullptr;
    }

    // Never made visible itself, so the visible-only results depend on the controls and the
    // containers below this component, not on the component being shown.
    juce::Component owner;
    juce::OwnedArray<juce::Component> controls;
    juce::Component container;
    juce::Component pairControl;
};

TEST(SectionDice, CollectsBoundIDsOfTheSectionInChildOrder)
{
    Owner o;
    const auto layout = testLayout();
    vx::SectionDice dice;
    dice.attach(o.owner, layout, {}, {}, {}, "help");

    EXPECT_EQ(dice.collect("grain", false), juce::StringArray({"size", "spray", "pitchRand", "density"}));
    EXPECT_EQ(dice.collect("out", false), juce::StringArray({"mix", "output", "voidMix"}));
    EXPECT_TRUE(dice.collect("nowhere", false).isEmpty());
}

// The second argument of collect asks for visible controls only. The filter is separate from it:
// "output" stays visible here, yet is missing from the result because the filter rejects it.
TEST(SectionDice, HiddenControlsAndFilteredIDsAreLeftOut)
{
    Owner o;
    const auto layout = testLayout();
    vx::SectionDice dice;
    dice.attach(
        o.owner, layout, [](const juce::String& id) { return id != "output"; }, {}, {}, "help");

    o.control("spray")->setVisible(false);
    o.container.setVisible(false); // hides its child too

    EXPECT_EQ(dice.collect("grain", true), juce::StringArray({"size"}));
    EXPECT_EQ(dice.collect("grain", false), juce::StringArray({"size", "spray", "pitchRand", "density"}));
    EXPECT_EQ(dice.collect("out", true), juce::StringArray({"mix", "voidMix"}));
}

TEST(SectionDice, ButtonsOnlyForSectionsWithControlsOrCustomEntries)
{
    Owner o;
    const auto layout = testLayout();
    int customClicks = 0;
    vx::SectionDice dice;
    // The custom entry is keyed by section name and brings its own help text and click action. It
    // earns "empty" a button although no control is bound there.
    dice.attach(o.owner, layout, {}, {}, {{"empty", {"Custom help", [&] { ++customClicks; }}}}, "help");

    const auto& buttons = dice.getButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].first, "grain$dice");
    EXPECT_EQ(buttons[1].first, "out$dice");
    EXPECT_EQ(buttons[2].first, "empty$dice");
    EXPECT_EQ(buttons[0].second->getName(), "grain$dice");
    EXPECT_EQ(buttons[0].second->getKind(), vx::iconDice);
    EXPECT_EQ(buttons[0].second->getParentComponent(), &o.owner);
    EXPECT_EQ(buttons[0].second->getProperties()[vx::keys::vxHelpName].toString(), "Random Grain");
    EXPECT_EQ(buttons[0].second->getProperties()[vx::keys::vxHelpText].toString(), "help");
    EXPECT_EQ(buttons[2].second->getProperties()[vx::keys::vxHelpText].toString(), "Custom help");

    buttons[2].second->triggerClick();
    deliverMessages();
    EXPECT_EQ(customClicks, 1);

    // A second attach replaces the buttons.
    dice.attach(o.owner, layout, {}, {}, {}, "help");
    // Without the custom entry "empty" loses its button, leaving "grain" and "out".
    EXPECT_EQ(dice.getButtons().size(), 2u);
    // Six controls and the container make 7; a count above 9 would mean that buttons of the first
    // attach were still children.
    EXPECT_EQ(o.owner.getNumChildComponents(), 7 + 2);
}

TEST(SectionDice, ClickActsOnVisibleIDsOnly)
{
    Owner o;
    const auto layout = testLayout();
    juce::StringArray received;
    juce::String receivedSection;
    vx::SectionDice dice;
    dice.attach(
        o.owner, layout, {},
        [&](const juce::String& sectionID, const juce::StringArray& ids)
        {
            receivedSection = sectionID;
            received = ids;
        },
        {}, "help");

    // Hidden at click time, so it stays out; the dice still exists because it is bound.
    for (auto* id : {"mix", "output", "voidMix"})
        o.control(id)->setVisible(false);
    dice.getButtons()[1].second->triggerClick();
    deliverMessages();
    // Holds whether the callback is skipped or called with an empty list; the test does not tell
    // the two apart.
    EXPECT_TRUE(received.isEmpty());

    o.control("mix")->setVisible(true);
    dice.getButtons()[1].second->triggerClick();
    deliverMessages();
    EXPECT_EQ(receivedSection, "out");
    EXPECT_EQ(received, juce::StringArray({"mix"}));
}

// An editor with bound controls for the "grain" and "out" sections only. The controls are added
// before initialiseLayout because a section gets its dice only if it has bound controls when the
// buttons are made.
struct DiceEditor : editor_testing::ShellEditor
{
    DiceEditor(ambient::BaseProcessor& p, const vx::layout::Result& layout)
        : editor_testing::ShellEditor(p)
    {
        for (auto* id : {"size", "spray", "mix", "output", "voidMix"})
        {
            auto* c = controls.add(new juce::Component());
            vx::layout::bindToCell(*c, id, {});
            addAndMakeVisible(c);
        }
        initialiseLayout(layout);
    }

    juce::OwnedArray<juce::Component> controls;
};

TEST(SectionDice, EditorDiceRandomiseOnlyTheirSectionAndSkipExclusions)
{
    IsolatedProcessor p;
    const auto layout = testLayout();
    DiceEditor editor(p.processor, layout);
    p.processor.setRandomAmount(1.0f);

    const auto& buttons = editor.getSectionDice().getButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].second->getProperties()[vx::keys::vxHelpText].toString(),
              "Randomize only this section, by the Random amount; undo restores it");

    // Values from before the click, by parameter ID, so that every parameter can be compared
    // afterwards and not just those of the clicked section.
    std::map<juce::String, float> before;
    for (auto* parameter : p.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            before[ranged->getParameterID()] = ranged->getValue();

    // "output" and "mix" are excluded from randomisation by the effect.
    buttons[1].second->triggerClick();
    deliverMessages();

    for (auto* parameter : p.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);
        const auto id = ranged->getParameterID();
        // "voidMix" is the one parameter that is both in the clicked section and open to
        // randomising. "size" and "spray" belong to the other section, so a change there would
        // mean that the dice reached too far.
        if (id == "voidMix")
            EXPECT_NE(ranged->getValue(), before[id]);
        else
            EXPECT_EQ(ranged->getValue(), before[id]) << id;
    }
    EXPECT_TRUE(p.processor.canUndo());
}

TEST(SectionDice, EditorPlacesDiceByCellEdges)
{
    IsolatedProcessor p;
    const auto layout = testLayout();
    DiceEditor editor(p.processor, layout);
    // At scale 1 the edges are rounded, not the size: x 10.2 -> 10 and right 26.2 -> 26, y 38.6 ->
    // 39 and bottom 54.6 -> 55, which leaves 16 x 16.
    EXPECT_EQ(editor.getSectionDice().getButtons()[0].second->getBounds(),
              juce::Rectangle<int>(10, 39, 16, 16));

    editor.setSize(1032, 708); // scale 1.5
    // x: 10.2 * 1.5 = 15.3 -> 15, right (26.2 * 1.5 = 39.3) -> 39; y: 57.9 -> 58, bottom 81.9 -> 82.
    EXPECT_EQ(editor.getSectionDice().getButtons()[0].second->getBounds(),
              juce::Rectangle<int>(15, 58, 24, 24));
}

} // namespace
