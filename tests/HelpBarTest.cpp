/*
 * Checks how the help bar finds, keeps and draws the help for the control under the mouse.
 * describeHover walks from the hovered component up towards the owner and gathers a name, a text,
 * a value and a hint from tags, tooltips, names and the keyword table. The fixture builds a small
 * editor for it to walk through. PointedHelpBar replaces the real mouse with a pointer set by the
 * test, and one test sends real mouse events through a window. The remaining tests measure the
 * bar's text layout and look for the accent colour in its painting.
 */
#include "toolkit/HelpBar.h"
#include "framework/processor/HelpTexts.h"
#include "tests/RequiredEnvironment.h"
#include "toolkit/ComponentTags.h"
#include "toolkit/Palette.h"

#include <gtest/gtest.h>

namespace
{
using vx::describeHover;
using vx::HelpInfo;

// Compares name, text and value but leaves out the hint, which has a test of its own.
void expectInfo(const HelpInfo& info, const char* name, const char* text, const char* value)
{
    EXPECT_EQ(info.name, name);
    EXPECT_EQ(info.text, text);
    EXPECT_EQ(info.value, value);
}

// An editor-like owner with a knob (help-tagged component holding a slider), plain controls and
// an empty area.
struct HoverFixture : ::testing::Test
{
    // Nests sliderPart in slider, slider in knob and knob in editor, while button, list and plain
    // sit directly under editor. Only the knob carries help tags, so the slider and its part can
    // get them only through the walk upwards.
    HoverFixture()
    {
        // The framework's keyword table, as its editor shell hands it to the toolkit.
        vx::setKeywordHelp(&ambient::getKeywordHelpText);
        editor.setBounds(0, 0, 600, 400);
        editor.addAndMakeVisible(knob);
        knob.addAndMakeVisible(slider);
        slider.addAndMakeVisible(sliderPart);
        // The range has to come before the value: a slider starts with a range of 0 to 10 and
        // would clamp 42 to 10.
        slider.setRange(0.0, 100.0, 1.0);
        slider.setValue(42.0, juce::dontSendNotification);
        slider.setTextValueSuffix(" %");
        slider.setName("Spray");
        vx::setHelp(knob, "Spray", "How far back in the buffer grains can start");
        editor.addAndMakeVisible(button);
        editor.addAndMakeVisible(list);
        editor.addAndMakeVisible(plain);
    }

    // Adding a child component does not pass on ownership. The fixture owns all of these, and each
    // one detaches itself from its parent and children when destroyed.
    juce::Component editor, knob, sliderPart, plain;
    juce::Slider slider;
    juce::TextButton button;
    juce::ComboBox list;
};

TEST_F(HoverFixture, TaggedKnobShowsItsNameTextAndTheSliderValue)
{
    const char* help = "How far back in the buffer grains can start";
    expectInfo(describeHover(&slider, &editor), "Spray", help, "42 %");
    // The slider is found at or above the hovered component.
    expectInfo(describeHover(&sliderPart, &editor), "Spray", help, "42 %");
    // The slider lies below the knob, and the walk only goes up, so no value is found.
    expectInfo(describeHover(&knob, &editor), "Spray", help, "");
}

TEST_F(HoverFixture, HelpPropertiesWinOverATooltip)
{
    button.setTooltip("Tooltip text");
    vx::setHelp(button, "Save", "Save the preset");
    expectInfo(describeHover(&button, &editor), "Save", "Save the preset", "");
}

TEST_F(HoverFixture, ButtonTooltipGivesTheTextAndTheButtonTextTheName)
{
    button.setButtonText("Undo");
    button.setTooltip("Undo the last change");
    expectInfo(describeHover(&button, &editor), "Undo", "Undo the last change", "");

    // A component name comes before the button text.
    button.setName("History");
    // The button still says "Undo" here, so the result shows which of the two names is preferred.
    expectInfo(describeHover(&button, &editor), "History", "Undo the last change", "");
}

TEST_F(HoverFixture, TooltipAloneBecomesTheName)
{
    button.setTooltip("Undo the last change");
    // With neither a name nor a button text, the tooltip moves into the name and the text stays
    // empty, so the same words are not shown twice.
    expectInfo(describeHover(&button, &editor), "Undo the last change", "", "");
}

TEST_F(HoverFixture, UntaggedButtonTakesItsTextThenItsNameAndTheKeywordTable)
{
    button.setButtonText("REVERSE");
    // Capitals are turned into title case for display, and the explanation comes from the keyword
    // table because there is no tag or tooltip.
    expectInfo(describeHover(&button, &editor), "Reverse", "Play backwards", "");

    // The text has to be emptied first, or it would still be there beside the new name.
    button.setButtonText("");
    button.setName("GRAIN SIZE");
    expectInfo(describeHover(&button, &editor), "Grain Size", "Size", "");
}

TEST_F(HoverFixture, DropDownListWithoutNameIsAChoiceWithItsItemAsValue)
{
    list.addItemList({"Chromatic", "Octaves", "Fifths"}, 1);
    list.setSelectedId(2, juce::dontSendNotification);
    // Item ids start at 1, so id 2 selects "Octaves". "Choice" stands in for the missing name.
    expectInfo(describeHover(&list, &editor), "Choice", "", "Octaves");

    list.setName("Scale");
    expectInfo(describeHover(&list, &editor), "Scale", "", "Octaves");
}

TEST_F(HoverFixture, UntaggedSliderIsNamedByItselfAndExplainedByKeyword)
{
    // Both tags are removed from the knob so that the walk finds none and falls back to the
    // slider's own name. The keys must match the ones setHelp writes.
    knob.getProperties().remove("vxHelpName");
    knob.getProperties().remove("vxHelpText");
    slider.setName("VOID MIX");
    expectInfo(describeHover(&slider, &editor), "Void Mix", "Balance between the dry and processed signal",
               "42 %");
}

TEST_F(HoverFixture, NothingShownOutsideOrOverTheEmptyEditor)
{
    juce::Component elsewhere;
    // In order: nothing hovered, a component outside the editor, the editor itself, a child
    // without any help, and a tagged slider with no owner to stop at. Each gives an empty result.
    expectInfo(describeHover(nullptr, &editor), "", "", "");
    expectInfo(describeHover(&elsewhere, &editor), "", "", "");
    expectInfo(describeHover(&editor, &editor), "", "", "");
    expectInfo(describeHover(&plain, &editor), "", "", "");
    expectInfo(describeHover(&slider, nullptr), "", "", "");
}

TEST_F(HoverFixture, WalkStopsBelowTheOwner)
{
    // Help on the owner itself (or above it) is not the hovered control's help.
    vx::setHelp(editor, "Editor", "Not for the controls");
    expectInfo(describeHover(&plain, &editor), "", "", "");
}

// A bar whose mouse is wherever the test says.
struct PointedHelpBar : vx::HelpBar
{
    juce::Component* hoveredComponent() const override { return pointedAt; }
    // Not owned. Null stands for a mouse that is over nothing, and a new value takes effect only
    // at the next update.
    juce::Component* pointedAt = nullptr;
};

TEST_F(HoverFixture, BarKeepsWhatItShowsUntilTheHoverChanges)
{
    PointedHelpBar bar;
    editor.addAndMakeVisible(bar);
    bar.setBounds(0, 374, 600, 26);

    bar.pointedAt = &slider;
    bar.update();
    EXPECT_EQ(bar.shown().name, "Spray");

    // The bar itself never counts as hovered: over it, the idle state returns.
    bar.pointedAt = &bar;
    bar.update();
    EXPECT_TRUE(bar.shown().name.isEmpty());
}

// A real window under the pointer: the display label (see tests/CMakeLists.txt).
using HoverOnDisplay = HoverFixture;

// The alias gives this test a suite name of its own, so it can be selected apart from the tests
// that need no display.
TEST_F(HoverOnDisplay, BarFollowsThePointerThroughMouseEventsNotItsPoll)
{
    NIMBET_REQUIRE_OR_SKIP(juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty(),
                           "the pointer is moved through a real window");
    vx::HelpBar bar;
    editor.addAndMakeVisible(bar);
    bar.setBounds(0, 374, 600, 26);
    // The knob covers 20 to 100 both ways, and the slider and its part fill it, so a point inside
    // lands on the innermost part. plain covers 200 to 280 across.
    knob.setBounds(20, 20, 80, 80);
    slider.setBounds(knob.getLocalBounds());
    sliderPart.setBounds(slider.getLocalBounds());
    plain.setBounds(200, 20, 80, 80);
    // Only the mouse events may update it here.
    bar.stopTimer();

    // A component has a peer only while it is on the desktop, and the mouse events below are sent
    // through that peer.
    editor.addToDesktop(0);
    editor.setVisible(true);
    auto* peer = editor.getPeer();
    ASSERT_NE(peer, nullptr);
    const auto moveTo = [peer](float x, float y)
    {
        // Sent without any button held, so the toolkit treats each call as a plain move.
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, {x, y}, juce::ModifierKeys(),
                               juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    };

    moveTo(60.0f, 60.0f);
    EXPECT_EQ(bar.shown().name, "Spray");
    moveTo(240.0f, 60.0f);
    EXPECT_TRUE(bar.shown().name.isEmpty()) << "over a control without help";
    // Another point on the knob, after leaving it, shows that help comes back as well as goes
    // away.
    moveTo(50.0f, 40.0f);
    EXPECT_EQ(bar.shown().value, "42 %");

    // This destroys the peer, so moveTo must not be called afterwards.
    editor.removeFromDesktop();
}

TEST(HelpBarLayout, TextStartsAfterTheInfoDisc)
{
    // The start is a margin of 14, the disc and a gap of 10. The disc is 14 here, a little under
    // 0.55 * 26 = 14.3, so its size is capped. At scale 2 the parts are 28, 28 and 20.
    EXPECT_FLOAT_EQ(vx::helpTextStart(26.0f, 1.0f), 38.0f);
    EXPECT_FLOAT_EQ(vx::helpTextStart(52.0f, 2.0f), 76.0f);
    // A squat bar shrinks the disc to 0.55 of its height.
    EXPECT_FLOAT_EQ(vx::helpTextStart(20.0f, 1.0f), 14.0f + 11.0f + 10.0f);
}

// Leftmost column where the accent-coloured name shows; -1 when none.
int firstAccentColumn(const juce::Image& image)
{
    // Columns form the outer loop, so the first match is also the leftmost one.
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
        {
            const auto c = image.getPixelAt(x, y);
            // White and grey have equal red and blue and give a difference of 0, so plain text is
            // not mistaken for the accent.
            if (static_cast<int>(c.getRed()) - static_cast<int>(c.getBlue()) > 60)
                return x;
        }
    return -1;
}

TEST(HelpBarPainting, NameStartsAtThirtyEightAtScaleOneAndIdleTextIsNotAccent)
{
    juce::Component editor;
    editor.setBounds(0, 0, 500, 200);
    PointedHelpBar bar;
    editor.addAndMakeVisible(bar);
    bar.setBounds(0, 174, 500, 26);
    bar.idleText = "granular cloud generator";

    auto render = [&bar]
    {
        juce::Image image(juce::Image::ARGB, 500, 26, true);
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        // Painting is called directly, which needs no window and shows whatever the bar last took
        // in.
        bar.paint(g);
        return image;
    };

    // Skip the top line: accent at low alpha spans the whole width.
    auto below = [](const juce::Image& image) { return image.getClippedImage({0, 2, 500, 24}); };

    EXPECT_EQ(firstAccentColumn(below(render())), -1);

    juce::Component control;
    editor.addAndMakeVisible(control);
    vx::setHelp(control, "Mix", "Balance between the dry signal and the grains");
    bar.pointedAt = &control;
    // Without this call the bar would still paint the idle text, since moving the pointer alone
    // changes nothing.
    bar.update();
    const int first = firstAccentColumn(below(render()));
    EXPECT_GE(first, 38);
    // The few columns of tolerance allow for the blank space before the first letter and its soft
    // edge.
    EXPECT_LE(first, 41);
}

TEST_F(HoverFixture, HintComesWithTheHelpTags)
{
    // Set on the knob but asked for from two levels below, so the hint travels the same way as the
    // name and the text.
    vx::setHelpHint(knob, "Right-click: type a value, reset, random range");
    const auto info = describeHover(&sliderPart, &editor);
    EXPECT_EQ(info.text, "How far back in the buffer grains can start");
    EXPECT_EQ(info.hint, "Right-click: type a value, reset, random range");
}

TEST(HelpBarLayout, ShortTextTakesOneLineALongOneTwoAtASmallerFont)
{
    const auto one = vx::layOutHelpText("Balance between the dry signal and the grains", "Right-click: reset",
                                        600.0f, 26.0f, 1.0f);
    EXPECT_EQ(one.lines, 1);
    EXPECT_TRUE(one.complete);
    EXPECT_EQ(one.layout.getNumLines(), 1);

    const juce::String sentence =
        "A sentence long enough to need a second line in a narrow bar, and then some.";
    const auto two = vx::layOutHelpText(sentence, "Right-click: reset", 300.0f, 26.0f, 1.0f);
    EXPECT_EQ(two.lines, 2);
    EXPECT_TRUE(two.complete);
    EXPECT_EQ(two.layout.getNumLines(), 2);
    // Both lines together must still fit the bar's height of 26.
    EXPECT_LE(two.layout.getHeight(), 26.0f);

    // Four copies without a hint: it is the text itself that no longer fits, and complete reports
    // that.
    const auto tooLong =
        vx::layOutHelpText(sentence + sentence + sentence + sentence, {}, 300.0f, 26.0f, 1.0f);
    EXPECT_FALSE(tooLong.complete);
}
} // namespace
