/*
 * Checks two editors built from a processor's parameters: the generic one, which puts controls in
 * a grid, and the layout editor, which places them by the cells of a Spec. CountProcessor varies
 * the number of parameters, while the shared test processor supplies known ids and kinds. The
 * tests look controls up by index or id and compare type, bounds and limits. In the fixture the
 * processor is declared before the editor that refers to it, so it is built first and destroyed
 * last.
 */
#include "EditorTestProcessor.h"

#include "framework/editor/GenericEditor.h"
#include "framework/editor/Knob.h"
#include "framework/editor/ParamButton.h"
#include "framework/editor/ParamChoice.h"
#include "layout_editor/LayoutEditor.h"
#include "toolkit/ChoiceButtons.h"
#include "toolkit/PropertyKeys.h"
#include "toolkit/layout/LayoutPlacement.h"

#include <gtest/gtest.h>

namespace
{
using namespace vx::layout;

// A processor with n float parameters.
class CountProcessor : public ambient::BaseProcessor
{
public:
    explicit CountProcessor(int n)
        : BaseProcessor(makeLayout(n), "count", 0xFF47C797, {}, 0.0)
    {
    }

    void prepareToPlay(double, int) override {}

protected:
    void processAudio(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout(int n)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (int i = 0; i < n; ++i)
        {
            // Held in a named variable because toRawUTF8 points into the string's own storage,
            // which has to live through the addFloat call.
            const auto id = "p" + juce::String(i);
            ambient::addFloat(layout, id.toRawUTF8(), id.toRawUTF8(), 0.0f, 1.0f, 0.5f, "",
                              ambient::linearRange);
        }
        return layout;
    }
};

TEST(GenericEditor, DesignSizeFollowsTheParameterCount)
{
    struct Case
    {
        int parameters, width, height;
    };

    // Five and twelve parameters share one height. Thirty add 712 - 346 = 366, which is three
    // times the 122 between rows in the grid test below.
    for (const auto& c : {Case{5, 900, 346}, Case{12, 900, 346}, Case{30, 900, 712}})
    {
        CountProcessor processor(c.parameters);
        ambient::GenericEditor editor(processor);
        EXPECT_EQ(editor.getWidth(), c.width) << c.parameters;
        EXPECT_EQ(editor.getHeight(), c.height) << c.parameters;
        EXPECT_EQ(static_cast<int>(editor.getControls().size()), c.parameters);
        EXPECT_EQ(editor.getDesignWidth(), c.width);
        EXPECT_EQ(editor.getDesignHeight(), c.height);
    }
}

TEST(GenericEditor, IsTheProcessorsDefaultEditor)
{
    editor_test::TestProcessor processor;
    // The caller owns what createEditor returns. Declared after the processor, the editor goes
    // first, while the processor still exists.
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
    EXPECT_NE(dynamic_cast<ambient::GenericEditor*>(editor.get()), nullptr);
}

TEST(GenericEditor, ResizeLimitsAreTruncatedAndTheRatioFixed)
{
    CountProcessor processor(5);
    ambient::GenericEditor editor(processor);
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE(constrainer, nullptr);
    EXPECT_EQ(constrainer->getMinimumWidth(), 540);
    EXPECT_EQ(constrainer->getMinimumHeight(), 207); // 0.6 * 346 = 207.6
    // The upper limit is 2.5 times the design size, 2.5 * 346 = 865 exactly, so only the minimum
    // height shows the truncation.
    EXPECT_EQ(constrainer->getMaximumWidth(), 2250);
    EXPECT_EQ(constrainer->getMaximumHeight(), 865);
    // Taken from the design size, about 2.601; the truncated minimum would give 540 / 207, about
    // 2.609.
    EXPECT_DOUBLE_EQ(constrainer->getFixedAspectRatio(), 900.0 / 346.0);
}

TEST(GenericEditor, OneControlOfTheRightKindPerParameterInGridCells)
{
    editor_test::TestProcessor processor;
    ambient::GenericEditor editor(processor);
    const auto& controls = editor.getControls();
    ASSERT_EQ(controls.size(), 6u);
    EXPECT_NE(dynamic_cast<ambient::Knob*>(controls[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<ambient::Knob*>(controls[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<ambient::ParamButton*>(controls[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<ambient::ParamChoice*>(controls[4].get()), nullptr);
    EXPECT_NE(dynamic_cast<ambient::ParamChoice*>(controls[5].get()), nullptr);
    EXPECT_EQ(editor.getColumns(), 4);
    EXPECT_EQ(editor.getRows(), 2);

    // Content starts at 36; four cells of 104 centred in 900.
    EXPECT_EQ(controls[0]->getBounds(), juce::Rectangle<int>(247, 57, 94, 112));
    // The grid's left edge is (900 - 4 * 104) / 2 = 242, and a control sits 5 inside its cell, so
    // column 3 gives 242 + 312 + 5 = 559. The button is centred in the height a knob takes: 57 +
    // (112 - 30) / 2 = 98.
    EXPECT_EQ(controls[3]->getBounds(), juce::Rectangle<int>(559, 98, 94, 30));
    // The fifth control wraps to the second row, whose top is 57 + 122 = 179; centring adds (112 -
    // 54) / 2 = 29.
    EXPECT_EQ(controls[4]->getBounds(), juce::Rectangle<int>(247, 179 + 29, 94, 54));
    for (const auto& control : controls)
        EXPECT_TRUE(control->isVisible());
}

Item item(const char* name, int units = 1, int type = CellType::knob)
{
    Item made;
    made.name = name;
    made.units = units;
    made.type = type;
    return made;
}

// Holds the odd cases the fixture looks at: "size" twice, "nothing" with no parameter behind it,
// and two segmented cells with different option counts.
Spec testSpec()
{
    auto first = makeSection("voice", "Voice",
                             {makeRow(RowKind::large, {item("size"), item("mix"), item("size")}),
                              makeRow(RowKind::medium, {item("mode", 2, CellType::segmented),
                                                        item("freeze", 1, CellType::toggle)})});
    auto second = makeSection("tone", "Tone",
                              {makeRow(RowKind::small, {item("long"), item("nothing")}),
                               makeRow(RowKind::medium, {item("scale", 2, CellType::segmented)})});
    Spec spec;
    spec.title = "Test";
    spec.bands.push_back(makeAcross({std::move(first), std::move(second)}));
    return spec;
}

class TestLayoutEditor : public effect_layout::Editor
{
public:
    explicit TestLayoutEditor(ambient::BaseProcessor& owner)
        : effect_layout::Editor(owner, testSpec(), {{"mix", "Wet"}})
    {
        // The member extra is constructed only after the base class, so it is registered here in
        // the body. addChildComponent leaves it invisible.
        addChildComponent(extra);
        registerComponent("extra", extra);
        initialiseLayout(layoutResult);
        startTimer(timerIntervalMs);
    }

    // Stands in for the timer, so a test can fire the callback without a running message loop.
    void tick() { timerCallback(); }

    juce::Component extra;
    int ticks = 0;

protected:
    void onTimerTick() override { ++ticks; }
};

struct LayoutEditorFixture : ::testing::Test
{
    editor_test::TestProcessor processor;
    TestLayoutEditor editor{processor};
};

TEST_F(LayoutEditorFixture, OneControlPerParameterCellOfTheRightKind)
{
    EXPECT_NE(dynamic_cast<ambient::Knob*>(editor.componentFor("size")), nullptr);
    EXPECT_NE(dynamic_cast<ambient::ParamButton*>(editor.componentFor("freeze")), nullptr);
    EXPECT_NE(dynamic_cast<vx::ChoiceButtons*>(editor.componentFor("mode")), nullptr);
    EXPECT_NE(dynamic_cast<juce::ComboBox*>(editor.componentFor("scale")), nullptr);
    // A cell whose name matches no parameter gets no control, and the lookup gives null.
    EXPECT_EQ(editor.componentFor("nothing"), nullptr);
    EXPECT_EQ(editor.componentFor("voice$dice"), nullptr);

    auto* wet = dynamic_cast<ambient::Knob*>(editor.componentFor("mix"));
    ASSERT_NE(wet, nullptr);
    EXPECT_EQ(wet->getKnobName(), "Wet");

    auto* small = dynamic_cast<ambient::Knob*>(editor.componentFor("long"));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(static_cast<int>(small->getProperties()[vx::keys::vxKnobRole]), 2);

    // size, mix, mode, freeze, long, scale and the registered extra.
    EXPECT_EQ(editor.getIdMap().size(), 7u);
}

TEST_F(LayoutEditorFixture, TakesTheLayoutSizeAndPlacesByCellName)
{
    const auto& layout = editor.layout();
    EXPECT_EQ(editor.getWidth(), layout.width);
    EXPECT_EQ(editor.getHeight(), layout.height);

    // The first of the two "size" cells wins.
    const auto* first = layout.findCell("size");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(editor.componentFor("size")->getBounds(), cellBounds(layout, "size", 1.0f));

    editor.setSize(layout.width * 3 / 2, layout.height * 3 / 2);
    // Read back from the editor instead of assuming 1.5, because the integer division above can
    // round an odd size down.
    const auto s = editor.getScale();
    for (const auto& [id, component] : editor.getIdMap())
    {
        if (id != "extra")
        {
            EXPECT_EQ(component->getBounds(), cellBounds(layout, id, s)) << id;
        }
    }

    // A component registered under a name no cell carries stays out of sight.
    EXPECT_EQ(editor.extra.getBounds(), juce::Rectangle<int>());
}

TEST_F(LayoutEditorFixture, TimerRunsAt33MsAndCallsTheHook)
{
    EXPECT_TRUE(editor.isTimerRunning());
    EXPECT_EQ(editor.getTimerInterval(), 33);
    // JUCE delivers timer callbacks through the message loop, which does not run here, so only
    // these two direct calls are counted.
    editor.tick();
    editor.tick();
    EXPECT_EQ(editor.ticks, 2);
}

} // namespace
