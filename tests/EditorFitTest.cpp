// The effect's editor at the smallest, the design and the largest scale: every text fits the place
// it is drawn in (narrowed at most as far as its drawing allows before it would cut it), tooltips keep off
// other controls, the corner grip resizes within the limits, and the static layers are painted once per size.

#include "EditorTestSupport.h"

#include "framework/editor/Knob.h"
#include "layout_editor/LayoutEditor.h"
#include "toolkit/AmbientLookAndFeel.h"
#include "toolkit/ChoiceButtons.h"
#include "toolkit/Fonts.h"
#include "toolkit/KnobReadout.h"
#include "toolkit/LabelCase.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace
{
using editor_testing::IsolatedProcessor;

// These are the sizes for the tests that cover the smallest, design and largest editor.
// ProgramNamesFitWithTheirMarks and MenusGrowWithTheEditor list their own.
constexpr float scales[] = {0.6f, 1.0f, 2.5f};
// Rounding of glyph advances.
constexpr float slack = 0.5f;

// Holds a processor and its editor at a given scale for the length of one test scope. The editor
// works on the processor, so the order of the members matters: p is built before editor and
// destroyed after it.
struct ScaledEditor
{
    // createEditor() hands over a new object, which the unique_ptr then owns. It has to be an
    // effect_layout::Editor, because the result of the cast is used at once.
    explicit ScaledEditor(float scale)
        : editor(dynamic_cast<effect_layout::Editor*>(p.processor.createEditor()))
    {
        // A component has whole pixels only, so the rounded size can correspond to a scale
        // slightly off the requested one. Checks that compare font heights exactly therefore take
        // the scale from getScale().
        editor->setSize(juce::roundToInt(scale * static_cast<float>(editor->getDesignWidth())),
                        juce::roundToInt(scale * static_cast<float>(editor->getDesignHeight())));
    }

    IsolatedProcessor p;
    std::unique_ptr<effect_layout::Editor> editor;
};

// The value is normalised, 0 to 1, and the length of 0 asks for the text without a limit, so the
// tests measure the full text.
juce::String valueText(juce::RangedAudioParameter& parameter, float normalised)
{
    return parameter.getText(normalised, 0);
}

// Goes depth first, each parent before its children; the root itself is not visited. The callable
// is passed down by reference, so it keeps its state through the whole walk.
template<typename Visit>
void forEachDescendant(juce::Component& root, Visit&& visit)
{
    for (auto* child : root.getChildren())
    {
        // A hidden component is left out together with everything inside it, even children that
        // are marked visible themselves. Only the component's own flag counts, so the editor need
        // not be on screen.
        if (!child->isVisible())
            continue;
        visit(*child);
        forEachDescendant(*child, visit);
    }
}
} // namespace

// Takes the knobs from the editor's id map and checks captions and values at the full readout
// height, so a text that fits only after being shrunk fails here.
TEST(EditorFit, KnobCaptionsAndValuesFitAtFullScaledSize)
{
    for (const float scale : scales)
    {
        ScaledEditor e(scale);
        const float s = e.editor->getScale();
        const float height = vx::readoutFontHeight(s);
        // The height follows the scale with no lower limit: 6.6 at 0.6 and 27.5 at 2.5.
        EXPECT_FLOAT_EQ(height, 11.0f * s);

        for (const auto& [id, component] : e.editor->getIdMap())
        {
            // The map holds other kinds of control as well; the cast picks out the knobs.
            auto* knob = dynamic_cast<ambient::Knob*>(component);
            if (knob == nullptr)
                continue;

            const auto w = static_cast<float>(knob->getWidth());
            const auto& geometry = knob->getGeometry();
            // Turns the geometry's units into pixels. For example, a knob 120 pixels wide with a
            // slot width of 80 has k = 1.5, so a caption height of 12 units would take 18 pixels.
            const float k = w / geometry.slotWidth;
            const auto name = knob->getKnobName();
            EXPECT_LE(vx::textWidth(vx::uiFont(height), name), w + slack) << id << " at " << scale;
            // Under the dial, not touching it.
            EXPECT_LE(height, k * geometry.captionHeight + slack) << id << " at " << scale;
            EXPECT_GE(k * geometry.captionTop + slack, static_cast<float>(knob->getSlider().getBottom()))
                << id << " at " << scale;

            // A knob's id in the map is also its parameter's id. The pointer is used without a
            // check, so a knob without a parameter of that name would crash the test.
            auto* parameter = e.p.processor.parameters.getParameter(id);
            std::vector<float> values{0.0f, 0.5f, 1.0f, parameter->getDefaultValue()};
            // A knob of a list shows every entry's text: each must fit, the longest ("1/16 D") too.
            if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(parameter))
                for (int i = 0; i < choice->choices.size(); ++i)
                    values.push_back(choice->convertTo0to1(static_cast<float>(i)));
            for (const float v : values)
            {
                const auto text = valueText(*parameter, v);
                // The last argument is true for parameters that move in whole steps, and the split
                // has to be given the same flag as the drawing for the measured parts to match.
                const auto parts =
                    vx::splitValueText(text, true, parameter->getNormalisableRange().interval >= 1.0f);
                const auto fonts = vx::readoutValueFonts(parts, w, s);
                // Two separate demands: the number keeps the full height, and the value as a whole
                // stays within the knob's width. The width alone could also be met by a smaller
                // font.
                EXPECT_FLOAT_EQ(fonts.number.getHeight(), height) << id << " " << text << " at " << scale;
                EXPECT_LE(fonts.width, w + slack) << id << " " << text << " at " << scale;
            }
        }
    }
}

// Walks all visible components and repeats the look's margins for buttons and lists, so a change
// to those margins in the drawing has to be made here too.
TEST(EditorFit, ButtonListAndLabelTextsFitTheirBounds)
{
    for (const float scale : scales)
    {
        ScaledEditor e(scale);
        auto& look = e.editor->getLookAndFeel();

        forEachDescendant(
            *e.editor,
            [&](juce::Component& c)
            {
                if (auto* button = dynamic_cast<juce::TextButton*>(&c))
                {
                    // The width is measured on the text as labelCase() returns it, since a change
                    // of case changes the width.
                    const auto text = vx::labelCase(button->getButtonText());
                    if (text.isEmpty() || text == "<" || text == ">")
                        return;
                    const int h = button->getHeight();
                    // A button without this property yields an empty value, which converts to
                    // false, so ordinary buttons need not set it.
                    const bool compact = button->getProperties()["vxCompactChoice"];
                    // Margin on each side. A compact button 24 high gets 2 pixels, and one 10 high
                    // gets 1; an ordinary button gets half its height up to 8, so 6 at a height of
                    // 12 and 8 at 24.
                    const int inset = compact ? juce::jmax(1, juce::roundToInt(static_cast<float>(h) / 12.0f))
                                              : juce::jmin(h / 2, 8);
                    const auto font = look.getTextButtonFont(*button, h);
                    // The text may be narrowed to this before it would be cut.
                    const float squeeze = compact ? 1.0f : 0.8f;
                    // With the factor 0.8, an ordinary button's text of natural width 100 passes
                    // if 80 pixels are free. A compact one has to fit at its natural width.
                    EXPECT_LE(squeeze * vx::textWidth(font, text),
                              static_cast<float>(button->getWidth() - 2 * inset) + slack)
                        << text << " at " << scale;
                    EXPECT_LE(font.getHeight(), static_cast<float>(h - 2) + slack) << text << " at " << scale;
                }
                else if (auto* list = dynamic_cast<juce::ComboBox*>(&c))
                {
                    const auto font = look.getComboBoxFont(*list);
                    // Checks every entry and not just the selected one, as the user may pick any
                    // of them.
                    for (int i = 0; i < list->getNumItems(); ++i)
                    {
                        const auto text = list->getItemText(i);
                        // The label inside the list, right of its margin and left of the arrow.
                        const int w = list->getWidth(), h = list->getHeight();
                        // Only a list at least 2.4 times as wide as high gives room to an arrow.
                        // At a height of 20 that starts at a width of 48, and the arrow takes
                        // min(22, 20) = 20 pixels.
                        const int arrow = w >= 2.4 * h ? juce::jmin(h + 2, 20) : 0;
                        // For a list of 100 by 20 the margins take 8 pixels on each side and the
                        // arrow 20, which leaves 64 for the text. The text counts at the narrowest
                        // scale JUCE applies by default before it shortens a text.
                        EXPECT_LE(juce::Font::getDefaultMinimumHorizontalScaleFactor() *
                                      vx::textWidth(font, text),
                                  static_cast<float>(w - 2 * juce::jmin(w / 10, 8) - arrow) + slack)
                            << text << " at " << scale;
                    }
                }
            });
    }
}

// Every program's name keeps its marks and is not cut, at every size: the two are squeezed together.
TEST(EditorFit, ProgramNamesFitWithTheirMarks)
{
    for (const float scale : {0.6f, 0.8f, 1.0f, 1.5f, 2.0f, 2.5f})
    {
        ScaledEditor scaled(scale);
        auto& processor = scaled.p.processor;
        auto& bar = scaled.editor->getPresetBar();
        // Set once for all programs, so the mark has to survive each program change; the assertion
        // in the loop checks that it does.
        processor.setRepeatable(true);

        for (int program = 0; program < processor.getNumPrograms(); ++program)
        {
            // The program is loaded first and the parameter moved afterwards, so that the change
            // counts as a modification of that program. Both marks are then shown, which is the
            // widest case for each name.
            processor.setCurrentProgram(program);
            processor.parameters.getParameter("spray")->setValueNotifyingHost(0.9f);
            // Brings the button up to date with the program and its marks before its layout is
            // read.
            bar.refresh();
            const auto& name = bar.getNameButton();
            ASSERT_TRUE(name.isModified() && name.isRepeatable());

            const auto layout = name.layOutText();
            const auto text = processor.getProgramName(program);
            // Gives the natural width of name and marks next to the squeezed font, so a failure
            // shows how much was missing.
            SCOPED_TRACE(text + " at " + juce::String(scale) + ": button " + juce::String(name.getWidth()) +
                         ", font " + juce::String(layout.font.getHeight()) + " x" +
                         juce::String(layout.font.getHorizontalScale()) + ", natural " +
                         juce::String(vx::textWidth(name.nameFont(), text) +
                                      vx::textWidth(name.nameFont(), name.marks())));
            EXPECT_FALSE(layout.nameCut);
            // Name and marks are measured with the same font, as they are squeezed together, and
            // each has to fit its own part of the button.
            EXPECT_LE(vx::textWidth(layout.font, text), layout.name.getWidth() + slack);
            EXPECT_LE(vx::textWidth(layout.font, name.marks()), layout.marks.getWidth() + slack);
            EXPECT_TRUE(
                name.getLocalBounds().toFloat().expanded(slack).contains(layout.name.getUnion(layout.marks)));
        }
    }
}

// The knob and preset menus open in windows of their own, drawn by the editor's look: past the design
// size they grow with the editor, below it they stay readable.
TEST(EditorFit, MenusGrowWithTheEditor)
{
    // Returns plain values, because the editor and its look are gone once the lambda ends. The
    // last one tells whether the knob and the preset button use the very same look object.
    const auto itemSize = [](float scale)
    {
        ScaledEditor scaled(scale);
        auto& look = scaled.editor->componentFor("count")->getLookAndFeel();
        int width = 0, height = 0, separatorWidth = 0, separator = 0;
        look.getIdealPopupMenuItemSize("Type a value...", false, -1, width, height);
        look.getIdealPopupMenuItemSize({}, true, -1, separatorWidth, separator);
        return std::tuple{static_cast<float>(width), static_cast<float>(height),
                          static_cast<float>(separator), look.getPopupMenuFont().getHeight(),
                          &scaled.editor->getPresetBar().getNameButton().getLookAndFeel() == &look};
    };

    const auto [w1, h1, s1, font1, shared1] = itemSize(1.0f);
    EXPECT_TRUE(shared1);
    for (const float scale : {2.0f, 2.5f})
    {
        const auto [w, h, s, font, shared] = itemSize(scale);
        EXPECT_TRUE(shared);
        EXPECT_NEAR(font, scale * font1, 0.01f) << scale;
        EXPECT_NEAR(h, scale * h1, 1.0f) << scale;
        // The width at scale 1 is already rounded to whole pixels and that error is multiplied by
        // the scale, so the tolerance grows with it: 5 pixels at 2.5.
        EXPECT_NEAR(w, scale * w1, 2.0f * scale) << scale;
        EXPECT_NEAR(s, scale * s1, 1.0f) << scale;
    }
    const auto [wSmall, hSmall, sSmall, fontSmall, sharedSmall] = itemSize(0.6f);
    // Below the design size the font and row height must equal those at scale 1 exactly, not
    // merely come close.
    EXPECT_EQ(fontSmall, font1);
    EXPECT_EQ(hSmall, h1);
}

TEST(EditorFit, CaptionsScaleWithTheEditor)
{
    ScaledEditor small(0.6f), large(2.5f);
    auto* smallKnob = dynamic_cast<ambient::Knob*>(small.editor->componentFor("feedback"));
    auto* largeKnob = dynamic_cast<ambient::Knob*>(large.editor->componentFor("feedback"));
    ASSERT_NE(smallKnob, nullptr);
    ASSERT_NE(largeKnob, nullptr);

    const auto smallFont =
        vx::readoutCaptionFont("Feedback", static_cast<float>(smallKnob->getWidth()), 0.6f);
    const auto largeFont =
        vx::readoutCaptionFont("Feedback", static_cast<float>(largeKnob->getWidth()), 2.5f);
    // The expected ratio is about 4.17, as 27.5 is to 6.6. If the caption were narrowed at only
    // one of the two sizes, its height would drop and the ratio would shift.
    EXPECT_NEAR(largeFont.getHeight() / smallFont.getHeight(), 2.5f / 0.6f, 0.01f);
}

TEST(EditorFit, ACaptionWiderThanItsKnobIsNarrowedNotCut)
{
    // At scale 1 an unsqueezed caption is 11 high. The lower height expected below shows that the
    // caption is made to fit by a smaller font, not by cutting the text.
    const auto font = vx::readoutCaptionFont("A Very Long Caption Indeed", 40.0f, 1.0f);
    EXPECT_LE(vx::textWidth(font, "A Very Long Caption Indeed"), 40.0f + slack);
    EXPECT_LT(font.getHeight(), 11.0f);
}

TEST(EditorFit, ScaleChipTooltipsKeepOffTheOtherControls)
{
    for (const float scale : scales)
    {
        ScaledEditor e(scale);
        auto* chips = dynamic_cast<vx::ChoiceButtons*>(e.editor->componentFor("pitchMode"));
        ASSERT_NE(chips, nullptr);
        auto& look = dynamic_cast<ambient::LookAndFeel&>(e.editor->getLookAndFeel());
        const auto area = e.editor->getLocalBounds();

        for (int i = 0; i < chips->getNumButtons(); ++i)
        {
            // Only the size of these bounds is used; the position comes from
            // tooltipBesideControl().
            auto& chip = chips->getButton(i);
            // The tip's size, wherever the pointer is.
            const auto size = look.getTooltipBounds(chip.getTooltip(), area.getCentre(), area);
            // The chips sit inside their group, so their bounds must be converted to the editor's
            // coordinates before they can be compared with the tip.
            const auto control = e.editor->getLocalArea(&chip, chip.getLocalBounds());
            const auto tip = ambient::tooltipBesideControl(control, size.getWidth(), size.getHeight(), area,
                                                           juce::roundToInt(3.0f * e.editor->getScale()));

            EXPECT_TRUE(area.contains(tip));
            // The loop includes the chip the tip belongs to, which must stay uncovered as well.
            for (int j = 0; j < chips->getNumButtons(); ++j)
                EXPECT_FALSE(tip.intersects(
                    e.editor->getLocalArea(&chips->getButton(j), chips->getButton(j).getLocalBounds())))
                    << chip.getTooltip() << " over chip " << j << " at " << scale;
            for (const auto& [id, component] : e.editor->getIdMap())
            {
                // The group as a whole is left out, since its chips were checked one by one above.
                // Hidden controls may be covered.
                if (component != chips && component->isVisible())
                {
                    EXPECT_FALSE(tip.intersects(component->getBounds()))
                        << chip.getTooltip() << " over " << id << " at " << scale;
                }
            }
        }
    }
}

TEST(EditorFit, TooltipGoesBelowWhenThereIsNoRoomAbove)
{
    const juce::Rectangle<int> area(0, 0, 600, 400);
    // Centred over the control: x = 120 - 30 = 90. Above it with the gap of 3: y = 100 - 3 - 18 =
    // 79.
    EXPECT_EQ(ambient::tooltipBesideControl({100, 100, 40, 20}, 60, 18, area, 3),
              juce::Rectangle<int>(90, 79, 60, 18));
    // Above would be y = 5 - 3 - 18 = -16, outside the area, so the tip goes below: 5 + 20 + 3 =
    // 28.
    EXPECT_EQ(ambient::tooltipBesideControl({100, 5, 40, 20}, 60, 18, area, 3),
              juce::Rectangle<int>(90, 28, 60, 18));
    // Centred, the tip would run from 555 to 615; it is moved left until its right edge meets the
    // area's at 600.
    EXPECT_EQ(ambient::tooltipBesideControl({570, 100, 30, 20}, 60, 18, area, 3).getRight(), 600);
}

TEST(EditorFit, CornerGripResizesWithinTheLimitsAndTheAspect)
{
    ScaledEditor e(1.0f);
    auto& editor = *e.editor;
    // getComponentAt() finds nothing in a component that is not visible, and a newly created
    // editor is not shown yet.
    editor.setVisible(true);
    const auto& grip = editor.getResizeGrip();
    ASSERT_TRUE(grip.isVisible());
    EXPECT_EQ(grip.getRight(), editor.getWidth());
    EXPECT_EQ(grip.getBottom(), editor.getHeight());
    // A point two pixels in from the corner must hit the grip itself, so no other control may lie
    // on top of it.
    EXPECT_EQ(editor.getComponentAt(editor.getWidth() - 2, editor.getHeight() - 2), &grip);

    // Through Component, where the mouse handlers are public.
    auto& handle = static_cast<juce::Component&>(const_cast<ambient::ResizeGrip&>(grip));
    // Plays one whole gesture on the grip. Every event carries the same press position, so the
    // distance dragged is exactly (dx, dy), and only events away from that position are marked as
    // dragged.
    const auto drag = [&](float dx, float dy)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> start{10.0f, 10.0f};
        const auto event = [&](juce::Point<float> at)
        {
            return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                                    juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                                    juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &handle,
                                    &handle, now, start, now, 1, at != start);
        };
        handle.mouseDown(event(start));
        handle.mouseDrag(event(start + juce::Point<float>{dx, dy}));
        handle.mouseUp(event(start + juce::Point<float>{dx, dy}));
    };

    const double aspect = static_cast<double>(editor.getDesignWidth()) / editor.getDesignHeight();
    // The drag has the ratio 344 / 236, about 1.458. The expected width of 1032 corresponds to a
    // start at 688 plus the 344 dragged.
    drag(344.0f, 236.0f);
    EXPECT_NEAR(editor.getWidth(), 1032, 2);
    EXPECT_NEAR(static_cast<double>(editor.getWidth()) / editor.getHeight(), aspect, 0.01);
    EXPECT_EQ(grip.getRight(), editor.getWidth());

    // Each drag starts from the size the last one left. These two go far beyond the limits, so the
    // size must stop exactly at the constrainer's minimum and then at its maximum.
    drag(-5000.0f, -5000.0f);
    EXPECT_EQ(editor.getWidth(), editor.getConstrainer()->getMinimumWidth());
    drag(5000.0f, 5000.0f);
    EXPECT_EQ(editor.getWidth(), editor.getConstrainer()->getMaximumWidth());
}

namespace
{
// Counts how often the static content is painted and draws nothing itself. The using-declaration
// puts invalidateStaticLayers() in the public part, where the test can call it.
struct CountingShell : editor_testing::ShellEditor
{
    using ShellEditor::ShellEditor;
    int contentPaints = 0;
    using EditorBase::invalidateStaticLayers;

protected:
    void paintContent(juce::Graphics&, juce::Rectangle<int>) override { ++contentPaints; }
};
} // namespace

TEST(EditorStaticLayers, PaintedOncePerSizeUntilInvalidated)
{
    IsolatedProcessor p;
    CountingShell editor(p.processor);
    editor.setSize(800, 500);

    editor.createComponentSnapshot(editor.getLocalBounds());
    editor.createComponentSnapshot({100, 100, 50, 50});
    // The second snapshot, of a small part at the same size, must be served from the stored layer.
    // The counter is never reset, so the expected numbers below are running totals.
    EXPECT_EQ(editor.contentPaints, 1);

    editor.setSize(880, 550);
    editor.createComponentSnapshot(editor.getLocalBounds());
    EXPECT_EQ(editor.contentPaints, 2);

    // The size stays the same here, so only the invalidation can cause the third paint.
    editor.invalidateStaticLayers();
    editor.createComponentSnapshot(editor.getLocalBounds());
    EXPECT_EQ(editor.contentPaints, 3);

    // A picture at twice the pixels is painted at that resolution, not stretched.
    editor.createComponentSnapshot(editor.getLocalBounds(), true, 2.0f);
    EXPECT_EQ(editor.contentPaints, 4);
}

// In the editor the monitor is opaque: its frames repaint nothing behind it, so its corners must
// show the editor's backdrop exactly as the editor paints it.
TEST(EditorStaticLayers, GrainMonitorIsOpaqueAndPaintsTheBackdropBehindItself)
{
    ScaledEditor e(1.0f);
    auto* monitor = e.editor->componentFor("positions");
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->isOpaque());

    const auto whole = e.editor->createComponentSnapshot(e.editor->getLocalBounds());
    // Starts out fully transparent, so an alpha of 255 further down proves that the monitor
    // painted the pixel itself.
    juce::Image alone(juce::Image::ARGB, monitor->getWidth(), monitor->getHeight(), true);
    {
        juce::Graphics g(alone);
        // Calls paint() directly, so nothing from the editor behind it gets into the picture.
        monitor->paint(g);
    }

    // The top-left corner lies outside the panel's rounded outline.
    const auto at = monitor->getPosition();
    for (const auto& corner : {juce::Point<int>{0, 0}, juce::Point<int>{1, 0}, juce::Point<int>{0, 1}})
    {
        EXPECT_EQ(alone.getPixelAt(corner.x, corner.y).getAlpha(), 255);
        // Compares colour without alpha, which was checked just before. The monitor's position is
        // added because the second picture covers the whole editor.
        EXPECT_EQ(alone.getPixelAt(corner.x, corner.y).toDisplayString(false),
                  whole.getPixelAt(at.x + corner.x, at.y + corner.y).toDisplayString(false));
    }

    // The version must differ after a resize, so that a backdrop taken at the old size can be
    // recognised as out of date. The step of 86 by 59 has the same ratio as the grip drag above,
    // about 1.458.
    const int version = e.editor->backdropVersion();
    e.editor->setSize(e.editor->getWidth() + 86, e.editor->getHeight() + 59);
    EXPECT_NE(e.editor->backdropVersion(), version);
}
