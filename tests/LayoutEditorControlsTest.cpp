/*
 * Checks how a computed layout becomes real components, from cell rectangles through controls to
 * painted decorations. The placement tests build small layouts by hand and let place() set
 * component bounds, so the layout engine itself is not involved. The factory tests turn a single
 * cell into a control bound to a test processor and inspect its type, caption, properties and
 * attachment. The decoration tests compute divider positions and then sample an off-screen
 * painting of them. Controls and editors refer to the processor, so it has to be declared before
 * them and outlive them.
 */
#include "EditorTestProcessor.h"

#include "framework/editor/Knob.h"
#include "framework/editor/ParamButton.h"
#include "framework/processor/EffectName.h"
#include "framework/processor/HelpTexts.h"
#include "layout_editor/ControlFactory.h"
#include "toolkit/ChoiceButtons.h"
#include "toolkit/GroupColours.h"
#include "toolkit/PropertyKeys.h"
#include "toolkit/layout/LayoutDecorations.h"
#include "toolkit/layout/LayoutDescription.h"
#include "toolkit/layout/LayoutPlacement.h"

#include <gtest/gtest.h>

namespace
{
using vx::layout::Cell;

// The defaults give an uncoloured knob cell in a large row. A colour of -1 means that the cell
// belongs to no colour group.
Cell cell(const juce::String& name, float x, float y, float w, float h, int rowKind = 0, int type = 0,
          int colour = -1)
{
    Cell c;
    c.name = name;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.rowKind = rowKind;
    c.type = type;
    c.colour = colour;
    return c;
}

// Adds nothing to the base class. Its one use is to be an editor above a component, which is what
// place() looks for when it translates coordinates.
struct PlainEditor : juce::AudioProcessorEditor
{
    explicit PlainEditor(juce::AudioProcessor& p)
        : juce::AudioProcessorEditor(p)
    {
    }
};

TEST(LayoutPlacement, RoundsEdgesNotSizes)
{
    vx::layout::Result layout;
    // At scale 1.5 the right edge is 43 * 1.5 = 64.5. Rounding the width by itself would turn 49.5
    // into 50, and a would then overlap b by a pixel.
    layout.cells.push_back(cell("a", 10.0f, 10.0f, 33.0f, 20.0f));
    layout.cells.push_back(cell("b", 43.0f, 10.0f, 33.0f, 20.0f));

    // 64.5 rounds to 64 (ties to even): the width is 49, and b starts where a ends.
    EXPECT_EQ(vx::layout::cellBounds(layout, "a", 1.5f), juce::Rectangle<int>(15, 15, 49, 30));
    EXPECT_EQ(vx::layout::cellBounds(layout, "b", 1.5f).getX(), 64);
    // An unknown name gives an empty rectangle and not an error, which is what lets place() hide a
    // component that has no cell.
    EXPECT_EQ(vx::layout::cellBounds(layout, "missing", 1.5f), juce::Rectangle<int>());
}

TEST(LayoutPlacement, FirstCellOfANameWinsAndUnknownNamesHide)
{
    vx::layout::Result layout;
    layout.cells.push_back(cell("a", 0.0f, 0.0f, 10.0f, 10.0f));
    layout.cells.push_back(cell("a", 50.0f, 50.0f, 10.0f, 10.0f));

    juce::Component component;
    // Starts from bounds that match neither cell, so the checks below can pass only if place()
    // really sets them.
    component.setBounds(1, 2, 3, 4);
    vx::layout::place(layout, component, "a", 1.0f);
    EXPECT_EQ(component.getBounds(), juce::Rectangle<int>(0, 0, 10, 10));
    vx::layout::place(layout, component, "other", 1.0f);
    // Empty bounds do the hiding, so a component laid out again under a known name comes back
    // without a change to its visible flag.
    EXPECT_EQ(component.getBounds(), juce::Rectangle<int>());
}

TEST(LayoutPlacement, ColouredCellTintsTheFirstSlider)
{
    vx::layout::Result layout;
    // Colour 2 is an index into the group colours. place() stores the ARGB value it stands for on
    // the knob's slider, where the painter's state picks it up as the arc colour.
    layout.cells.push_back(cell("size", 0.0f, 0.0f, 84.0f, 90.0f, 1, 0, 2));
    layout.cells.push_back(cell("plain", 0.0f, 0.0f, 84.0f, 90.0f));

    editor_test::TestProcessor processor;
    ambient::Knob knob(processor, "size", {});
    vx::layout::place(layout, knob, "size", 1.0f);
    EXPECT_EQ(static_cast<int>(knob.getSlider().getProperties()[vx::keys::arcColour]),
              static_cast<int>(vx::groupColour(2).getARGB()));

    // The cell is looked up by the name passed to place(), not by the knob's parameter, so the mix
    // knob can take the cell called plain. With colour -1 the property is left unset, not set to
    // some neutral colour.
    ambient::Knob plain(processor, "mix", {});
    vx::layout::place(layout, plain, "plain", 1.0f);
    EXPECT_FALSE(plain.getSlider().getProperties().contains(vx::keys::arcColour));
}

TEST(LayoutPlacement, ComponentInAContainerIsPlacedInTheContainersCoordinates)
{
    vx::layout::Result layout;
    layout.cells.push_back(cell("inner", 100.0f, 80.0f, 20.0f, 10.0f));

    // Declaration order matters: locals are destroyed in reverse, so the child components go
    // first, then the editor, and the processor last.
    editor_test::TestProcessor processor;
    PlainEditor editor(processor);
    juce::Component container;
    juce::Component inner;
    editor.addChildComponent(container);
    container.setBounds(30, 20, 200, 200);
    container.addChildComponent(inner);

    vx::layout::place(layout, inner, "inner", 1.0f);
    // Cells are given in the editor's coordinates. The container sits at (30, 20), so the cell at
    // (100, 80) becomes (70, 60) inside it.
    EXPECT_EQ(inner.getBounds(), juce::Rectangle<int>(70, 60, 20, 10));

    // The same nesting without an editor at the top. There is nothing to measure from, so the
    // cell's coordinates are used as they are.
    juce::Component loose;
    juce::Component looseChild;
    loose.setBounds(30, 20, 200, 200);
    loose.addChildComponent(looseChild);
    vx::layout::place(layout, looseChild, "inner", 1.0f);
    EXPECT_EQ(looseChild.getBounds(), juce::Rectangle<int>(100, 80, 20, 10));
}

// One control per kind of cell, as the layout-driven editor makes them.
struct ControlFactoryFixture : ::testing::Test
{
    // The returned control belongs to the test body, whose locals are destroyed before the
    // fixture's members. It therefore never outlives the processor it is bound to.
    effect_layout::CellControl make(const Cell& c)
    {
        return effect_layout::createCellControl(processor, c, labels);
    }

    editor_test::TestProcessor processor;
    // Captions by parameter name. There is deliberately no entry for size, which serves as the
    // case without an override.
    effect_layout::LabelOverrides labels{{"mix", "Wet"}, {"freeze", "Hold"}};
};

TEST_F(ControlFactoryFixture, KnobsTakeTheRowRoleAndTheCellWidth)
{
    struct Case
    {
        int rowKind;
        float width;
        int role;
    };

    // Row kinds 0 to 2 are also the knob roles. Kind 3, the stretching row, has no role of its own
    // and uses the medium one. Its width of 131 is no role's slot width, so it shows that the slot
    // follows the cell while the dial keeps the size of its role.
    for (const auto& c : {Case{0, 112.0f, 0}, Case{1, 84.0f, 1}, Case{2, 64.0f, 2}, Case{3, 131.0f, 1}})
    {
        auto made = make(cell("size", 0.0f, 0.0f, c.width, 90.0f, c.rowKind));
        auto* knob = dynamic_cast<ambient::Knob*>(made.component.get());
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(static_cast<int>(knob->getProperties()[vx::keys::vxKnobRole]), c.role) << c.rowKind;
        EXPECT_TRUE(knob->isLayoutMode());
        EXPECT_FLOAT_EQ(knob->getGeometry().slotWidth, c.width);
        EXPECT_FLOAT_EQ(knob->getGeometry().dialSize, vx::knobGeometry(c.role).dialSize);
        // No separate attachment comes back for a knob, whereas a drop-down list does bring one.
        EXPECT_EQ(made.attachment, nullptr);
    }
}

TEST_F(ControlFactoryFixture, LabelOverridesReachKnobsAndSwitches)
{
    auto knob = make(cell("mix", 0.0f, 0.0f, 84.0f, 90.0f, 1));
    // The cast is to a reference, so a control of the wrong type throws and fails the test instead
    // of being read through a null pointer.
    EXPECT_EQ(dynamic_cast<ambient::Knob&>(*knob.component).getKnobName(), "Wet");

    auto button = make(cell("freeze", 0.0f, 0.0f, 84.0f, 24.0f, 1, vx::layout::CellType::toggle));
    ASSERT_NE(dynamic_cast<ambient::ParamButton*>(button.component.get()), nullptr);
    EXPECT_EQ(dynamic_cast<ambient::ParamButton&>(*button.component).getButtonText(), "Hold");

    auto plain = make(cell("size", 0.0f, 0.0f, 84.0f, 90.0f, 1));
    EXPECT_EQ(dynamic_cast<ambient::Knob&>(*plain.component).getKnobName(), "Grain Size");
}

TEST_F(ControlFactoryFixture, ChoicesBecomeSegmentsOrLists)
{
    // Five choices still fit as segments. Together with the six of scale below, this pins the
    // limit beyond which a segmented cell becomes a list.
    auto segments = make(cell("mode", 0.0f, 0.0f, 200.0f, 24.0f, 1, vx::layout::CellType::segmented));
    auto* buttons = dynamic_cast<vx::ChoiceButtons*>(segments.component.get());
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->getNumButtons(), 5);
    EXPECT_EQ(segments.attachment, nullptr);

    // The same parameter with the drop-down type becomes a list even though its choices would fit
    // as segments.
    auto forced = make(cell("mode", 0.0f, 0.0f, 200.0f, 26.0f, 1, vx::layout::CellType::dropDown));
    auto* forcedList = dynamic_cast<juce::ComboBox*>(forced.component.get());
    ASSERT_NE(forcedList, nullptr);
    EXPECT_EQ(forcedList->getNumItems(), 5);
    EXPECT_NE(forced.attachment, nullptr);

    auto six = make(cell("scale", 0.0f, 0.0f, 200.0f, 24.0f, 1, vx::layout::CellType::segmented));
    auto* list = dynamic_cast<juce::ComboBox*>(six.component.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getNumItems(), 6);
    // Item ids start at 1 because a ComboBox uses 0 for "nothing selected". An id is therefore the
    // choice index plus one.
    EXPECT_EQ(list->getItemId(0), 1);
    EXPECT_TRUE(static_cast<bool>(list->getProperties()[vx::keys::vxBoxed]));

    // Id 4 is choice index 3. The synchronous notification lets the attachment write the parameter
    // before the next line reads it.
    list->setSelectedId(4, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(editor_test::plainValue(processor, "scale"), 3.0f);
}

TEST_F(ControlFactoryFixture, ControlsAreBoundAndDescribed)
{
    auto knob = make(cell("mix", 0.0f, 0.0f, 84.0f, 90.0f, 1));
    const auto& props = knob.component->getProperties();
    EXPECT_EQ(props[vx::keys::vxParameterID].toString(), "mix");
    EXPECT_EQ(props[vx::keys::vxLayoutCell].toString(), "mix");
    // The help name is the parameter's own name, whatever the caption says.
    EXPECT_EQ(props[vx::keys::vxHelpName].toString(), "Mix");
    // The knob's text has the hint about Alt+drag appended. The switch below gets the bare help
    // text, so the suffix belongs to knobs.
    EXPECT_EQ(props[vx::keys::vxHelpText].toString(),
              ambient::getHelpText(ambient::effectName, "mix") + " (Alt+drag: random range)");

    auto button = make(cell("freeze", 0.0f, 0.0f, 84.0f, 24.0f, 1, vx::layout::CellType::toggle));
    EXPECT_EQ(button.component->getProperties()[vx::keys::vxHelpText].toString(),
              ambient::getHelpText(ambient::effectName, "freeze"));
    // The title also keeps the parameter's name, although the button's text is overridden with
    // "Hold".
    EXPECT_EQ(button.component->getTitle(), "Freeze");
}

TEST_F(ControlFactoryFixture, CellsThatNameNoParameterMakeNothing)
{
    // Names with a dollar sign mark places in the layout, such as a strip or a dice button, and
    // not parameters. The caller has to expect a null component for them.
    EXPECT_EQ(make(cell("$source", 0.0f, 0.0f, 10.0f, 10.0f)).component, nullptr);
    EXPECT_EQ(make(cell("voice$dice", 0.0f, 0.0f, 10.0f, 10.0f)).component, nullptr);
}

// The width of 80 matters to the divider tests: a header at x = 10 ends at 90.
vx::layout::GroupHeader header(float x, int colour)
{
    vx::layout::GroupHeader h;
    h.name = "g" + juce::String(colour);
    h.title = "Group";
    h.x = x;
    h.y = 30.0f;
    h.w = 80.0f;
    h.colour = colour;
    return h;
}

TEST(LayoutDecorations, DividerSitsInTheGapBetweenGroupExtents)
{
    vx::layout::Result layout;
    vx::layout::SectionInfo section;
    section.x = 0.0f;
    section.y = 0.0f;
    section.w = 300.0f;
    section.h = 200.0f;
    layout.sections.push_back(section);
    layout.groupHeaders = {header(10.0f, 0), header(100.0f, 1)};

    // No cells: the headers decide, mid between 90 and 100.
    EXPECT_FLOAT_EQ(
        vx::layout::dividerPosition(layout, section, layout.groupHeaders[0], layout.groupHeaders[1]), 95.0f);

    // Cells of each colour: the middle of the gap between their extents.
    layout.cells.push_back(cell("a", 10.0f, 50.0f, 60.0f, 80.0f, 0, 0, 0));
    layout.cells.push_back(cell("b", 120.0f, 50.0f, 60.0f, 80.0f, 0, 0, 1));
    // The extents are now 10 to 70 and 120 to 180, and (70 + 120) / 2 is 95 again, so this check
    // alone cannot tell cells from headers. Moving b to 150 below does: (70 + 150) / 2 is 110,
    // while the headers would still give 95.
    EXPECT_FLOAT_EQ(
        vx::layout::dividerPosition(layout, section, layout.groupHeaders[0], layout.groupHeaders[1]), 95.0f);
    layout.cells[1].x = 150.0f;
    EXPECT_FLOAT_EQ(
        vx::layout::dividerPosition(layout, section, layout.groupHeaders[0], layout.groupHeaders[1]), 110.0f);
}

TEST(LayoutDecorations, PaintsPanelDividerAndStrips)
{
    vx::layout::Result layout;
    vx::layout::SectionInfo section;
    section.title = "Grains";
    section.x = 8.0f;
    section.y = 8.0f;
    section.w = 284.0f;
    section.h = 184.0f;
    layout.sections.push_back(section);
    // The first header ends at 100 and the second starts at 120. Without cells the divider
    // therefore falls at 110, the position sampled below.
    layout.groupHeaders = {header(20.0f, 0), header(120.0f, 1)};

    juce::Image image(juce::Image::ARGB, 300, 200, true);
    {
        juce::Graphics g(image);
        // The empty last argument is the predicate that says whether a header is active. Leaving
        // it out paints the strips as active, which the second image is compared against.
        vx::layout::paintDecorations(layout, g, 1.0f, {});
    }

    // Outside the panel stays clear; inside it is painted.
    EXPECT_EQ(image.getPixelAt(2, 100).getAlpha(), 0);
    EXPECT_GT(image.getPixelAt(150, 150).getAlpha(), 200);

    // The divider's two lines straddle x = 110 and touch nothing a few pixels away.
    const auto beside = image.getPixelAt(104, 100);
    EXPECT_EQ(image.getPixelAt(107, 100), beside);
    EXPECT_NE(image.getPixelAt(109, 100), beside);
    EXPECT_NE(image.getPixelAt(111, 100), beside);
    EXPECT_EQ(image.getPixelAt(113, 100), beside);

    // An inactive strip is drawn differently from an active one.
    juce::Image inactive(juce::Image::ARGB, 300, 200, true);
    {
        juce::Graphics g(inactive);
        vx::layout::paintDecorations(layout, g, 1.0f, [](const vx::layout::GroupHeader&) { return false; });
    }
    // The sample lies within the first header, which spans x = 20 to 100 and starts at y = 30.
    EXPECT_NE(image.getPixelAt(40, 38), inactive.getPixelAt(40, 38));
}

} // namespace
