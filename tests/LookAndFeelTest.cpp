/*
 * Pins down the colours, fonts, text placement and painting of vx::LookAndFeel and of
 * ambient::LookAndFeel, the look with an editor scale. Colour and font tests query the look and
 * compare ARGB values, or typeface and height. Drawing tests call the paint methods on a
 * transparent image and read pixels back, checking shape, position and alpha without a stored
 * picture. Each test builds its own look and components, so nothing carries over between tests.
 * Within a test, order matters: a scale, caption, size or property set earlier stays in force for
 * later checks.
 */
#include "toolkit/LookAndFeel.h"
#include "toolkit/AmbientLookAndFeel.h"
#include "toolkit/Fonts.h"
#include "toolkit/Palette.h"
#include "toolkit/Typefaces.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
using vx::Face;

struct IdCase
{
    // Reported through SCOPED_TRACE when a case fails, since the numeric ID alone would not tell
    // which control it belongs to.
    const char* what;
    int id;
    juce::uint32 argb;
};

TEST(LookAndFeelColours, ControlColourIdsComeFromThePalette)
{
    vx::LookAndFeel laf;
    // The top byte is alpha. The two highlights share C9783F at 0x59 = 89 of 255, about 35%, and
    // 0x4C = 76 of 255, about 30%, so what lies beneath shows through; 0x00000000 is fully
    // transparent.
    const std::vector<IdCase> cases{
        {"window", juce::ResizableWindow::backgroundColourId, 0xFF0C0D10},
        {"label text", juce::Label::textColourId, 0xFFD0BFA6},
        {"label editing outline", juce::Label::outlineWhenEditingColourId, 0xFFC9783F},
        {"rotary outline", juce::Slider::rotarySliderOutlineColourId, 0xFF2A2B31},
        {"slider background", juce::Slider::backgroundColourId, 0xFF0F1013},
        {"text box outline", juce::Slider::textBoxOutlineColourId, 0x00000000},
        {"text box highlight", juce::Slider::textBoxHighlightColourId, 0x59C9783F},
        {"button", juce::TextButton::buttonColourId, 0xFF24252B},
        {"button text off", juce::TextButton::textColourOffId, 0xFFF3E7D8},
        {"tick disabled", juce::ToggleButton::tickDisabledColourId, 0xFF6D665E},
        {"combo background", juce::ComboBox::backgroundColourId, 0x00000000},
        {"combo arrow", juce::ComboBox::arrowColourId, 0xFFD0BFA6},
        {"menu", juce::PopupMenu::backgroundColourId, 0xFF18191D},
        {"menu header", juce::PopupMenu::headerTextColourId, 0xFFA09689},
        {"editor highlight", juce::TextEditor::highlightColourId, 0x4CC9783F},
        {"caret", juce::CaretComponent::caretColourId, 0xFFEFE5D8},
        {"alert", juce::AlertWindow::backgroundColourId, 0xFF17181C},
        {"tooltip outline", juce::TooltipWindow::outlineColourId, 0xFF0B0C0F},
        {"scroll thumb", juce::ScrollBar::thumbColourId, 0x996A5D50},
        {"list outline", juce::ListBox::outlineColourId, 0x00000000},
        {"tab text", juce::TabbedButtonBar::tabTextColourId, 0xFFA09689},
        {"group text", juce::GroupComponent::textColourId, 0xFFA09689},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(laf.findColour(c.id).getARGB(), c.argb);
    }
}

// The scheme is held apart from the colours set per ID, so the ID table above can pass while one
// of these values is wrong.
TEST(LookAndFeelColours, SchemeIsTheDarkToolkitScheme)
{
    vx::LookAndFeel laf;
    using UI = juce::LookAndFeel_V4::ColourScheme::UIColour;
    auto& scheme = laf.getCurrentColourScheme();
    EXPECT_EQ(scheme.getUIColour(UI::windowBackground).getARGB(), 0xFF0C0D10u);
    EXPECT_EQ(scheme.getUIColour(UI::widgetBackground).getARGB(), 0xFF17181Cu);
    EXPECT_EQ(scheme.getUIColour(UI::menuBackground).getARGB(), 0xFF24252Bu);
    EXPECT_EQ(scheme.getUIColour(UI::outline).getARGB(), 0xFF2E2F35u);
    EXPECT_EQ(scheme.getUIColour(UI::defaultFill).getARGB(), 0xFFC9783Fu);
    EXPECT_EQ(scheme.getUIColour(UI::highlightedFill).getARGB(), 0xFF1D1E23u);
    EXPECT_EQ(scheme.getUIColour(UI::menuText).getARGB(), 0xFFEFE5D8u);
}

// 0xD9 is 217 of 255, about 85% alpha. Labels and toggles get the softened F3E7D8, while combo box
// text keeps the same colour fully opaque.
TEST(LookAndFeelColours, EditorLookSoftensLabelAndToggleText)
{
    ambient::LookAndFeel laf;
    EXPECT_EQ(laf.findColour(juce::Label::textColourId).getARGB(), 0xD9F3E7D8u);
    EXPECT_EQ(laf.findColour(juce::ToggleButton::textColourId).getARGB(), 0xD9F3E7D8u);
    EXPECT_EQ(laf.findColour(juce::ComboBox::textColourId).getARGB(), 0xFFF3E7D8u);
}

// Compares typefaces by pointer, so it relies on vx::typeface returning the same object each time
// it is asked for a face. The height has a small tolerance because it comes from float arithmetic.
void expectFont(const juce::Font& font, Face face, float height)
{
    EXPECT_EQ(font.getTypefacePtr().get(), vx::typeface(face).get());
    EXPECT_NEAR(font.getHeight(), height, 1.0e-3f);
}

// The style flags pick the face: plain gives uiRegular, bold gives uiMedium, and italic wins when
// both flags are set.
TEST(LookAndFeelFonts, DefaultSansSerifRequestsGetArchivo)
{
    vx::LookAndFeel laf;
    const auto sans = juce::Font::getDefaultSansSerifFontName();
    EXPECT_EQ(laf.getTypefaceForFont(juce::Font(sans, 12.0f, juce::Font::plain)).get(),
              vx::typeface(Face::uiRegular).get());
    EXPECT_EQ(laf.getTypefaceForFont(juce::Font(sans, 12.0f, juce::Font::bold)).get(),
              vx::typeface(Face::uiMedium).get());
    EXPECT_EQ(laf.getTypefaceForFont(juce::Font(sans, 12.0f, juce::Font::bold | juce::Font::italic)).get(),
              vx::typeface(Face::uiItalic).get());
    // A request for another family must not be swept up by the sans-serif substitution. Which
    // typeface comes back depends on the system, so the test only rules out uiRegular.
    const auto mono =
        laf.getTypefaceForFont(juce::Font(juce::Font::getDefaultMonospacedFontName(), 12.0f, 0));
    EXPECT_NE(mono.get(), vx::typeface(Face::uiRegular).get());
}

TEST(LookAndFeelFonts, FixedFontsUseTheToolkitFaces)
{
    vx::LookAndFeel base;
    ambient::LookAndFeel editor;
    expectFont(base.getAlertWindowTitleFont(), Face::uiMedium, 15.0f);
    expectFont(base.getAlertWindowMessageFont(), Face::uiRegular, 12.5f);
    expectFont(base.getAlertWindowFont(), Face::uiRegular, 12.5f);
    expectFont(base.getPopupMenuFont(), Face::uiRegular, 13.5f);
    expectFont(editor.getPopupMenuFont(), Face::uiRegular, 15.0f);
}

TEST(LookAndFeelFonts, TextButtonFontFollowsHeightAndSqueezesLongText)
{
    vx::LookAndFeel base;
    ambient::LookAndFeel editor;
    juce::TextButton button("Go");
    button.setSize(100, 24);
    // The base look takes 0.52 of the button height up to 13: 24 gives 12.48, while 40 would give
    // 20.8 and is capped. The editor look takes 0.46 of it, so 40 gives 18.4.
    expectFont(base.getTextButtonFont(button, 24), Face::uiRegular, 12.48f);
    expectFont(base.getTextButtonFont(button, 40), Face::uiRegular, 13.0f);
    expectFont(editor.getTextButtonFont(button, 40), Face::uiRegular, 18.4f);

    button.setButtonText("A much longer caption than fits");
    button.setSize(40, 24);
    // The caption is now too wide for 40 pixels, so the font must drop below the 12.48 that the
    // height alone would give. It stops shrinking at a floor, no lower than 8 here and 9 in the
    // editor look.
    const float squeezed = base.getTextButtonFont(button, 24).getHeight();
    EXPECT_LT(squeezed, 12.48f);
    EXPECT_GE(squeezed, 8.0f);
    EXPECT_GE(editor.getTextButtonFont(button, 24).getHeight(), 9.0f);

    // Laid out in design units, every text button takes the same font.
    editor.setEditorScale(2.0f);
    // 23 is 11.5 design units times the scale of 2. The long caption and the 40 pixel width are
    // still set, so this also shows that neither the text nor the height changes the font once a
    // scale is given.
    expectFont(editor.getTextButtonFont(button, 24), Face::uiRegular, 23.0f);
    expectFont(editor.getTextButtonFont(button, 60), Face::uiRegular, 23.0f);
}

TEST(LookAndFeelFonts, ListAndLabelFonts)
{
    vx::LookAndFeel base;
    ambient::LookAndFeel editor;
    juce::ComboBox list;
    list.setSize(120, 22);
    // For a list 22 high the base look gives 0.52 * 22 = 11.44 and the editor look 0.46 * 22 =
    // 10.12. With the scale at 1.5 the height drops out and the font becomes 12 * 1.5 = 18.
    expectFont(base.getComboBoxFont(list), Face::uiRegular, 11.44f);
    expectFont(editor.getComboBoxFont(list), Face::uiRegular, 10.12f);
    editor.setEditorScale(1.5f);
    expectFont(editor.getComboBoxFont(list), Face::uiRegular, 18.0f);

    juce::Label label;
    label.setFont(juce::Font(17.0f));
    expectFont(base.getLabelFont(label), Face::uiRegular, 17.0f);

    // A slider's text box scales with its own height.
    juce::Slider rotary(juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow);
    juce::Slider linear(juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    juce::Label inRotary, inLinear;
    // The parent slider is what marks a label as a text box, and its style picks the factor: 0.78
    // * 20 = 15.6 in the rotary one, 0.5 * 20 = 10 in the linear one. The scale of 1.5 set above
    // does not enter into either.
    rotary.addAndMakeVisible(inRotary);
    linear.addAndMakeVisible(inLinear);
    inRotary.setSize(50, 20);
    inLinear.setSize(50, 20);
    expectFont(editor.getLabelFont(inRotary), Face::uiRegular, 15.6f);
    expectFont(editor.getLabelFont(inLinear), Face::uiRegular, 10.0f);
    // A label outside any slider keeps the height of its own font, even with an editor scale set.
    EXPECT_EQ(editor.getLabelFont(label).getHeight(), 17.0f);
}

TEST(LookAndFeelLayout, ListTextLeavesRoomForTheArrowOnlyOnWideLists)
{
    vx::LookAndFeel laf;
    juce::ComboBox list;
    juce::Label label;
    // Starts with a border that is not zero, so the check below proves that positioning the text
    // clears it.
    label.setBorderSize({2, 3, 2, 3});

    list.setSize(50, 22);
    laf.positionComboBoxText(list, label);
    // The narrow list keeps 5 pixels on each side: 50 - 5 - 5 = 40.
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(5, 0, 40, 22));
    EXPECT_EQ(label.getBorderSize(), juce::BorderSize<int>());
    EXPECT_EQ(label.findColour(juce::Label::textColourId), vx::colours::text);

    list.setSize(120, 22);
    laf.positionComboBoxText(list, label);
    // The wide list keeps 8 pixels on the left and 28 on the right for the arrow: 120 - 8 - 28 =
    // 84. Centred text keeps that width but moves to (120 - 84) / 2 = 18, so it sits in the middle
    // of the whole list.
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(8, 0, 84, 22));
    label.setJustificationType(juce::Justification::centred);
    laf.positionComboBoxText(list, label);
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(18, 0, 84, 22));

    list.getProperties().set("vxOnDark", true);
    laf.positionComboBoxText(list, label);
    EXPECT_EQ(label.findColour(juce::Label::textColourId), vx::colours::textOnDark);
}

TEST(LookAndFeelLayout, ToggleWidthFitsItsText)
{
    vx::LookAndFeel laf;
    juce::ToggleButton toggle("Freeze");
    toggle.setBounds(10, 20, 5, 18);
    laf.changeToggleButtonWidthToFitText(toggle);
    // Only the width may change: the measured text plus 36 pixels. Position and height stay as
    // they were set.
    EXPECT_EQ(
        toggle.getBounds(),
        juce::Rectangle<int>(10, 20, juce::roundToInt(vx::textWidth(vx::uiFont(12.5f), "Freeze")) + 36, 18));
}

// Drawing checks where a fault would show.
struct Painted
{
    juce::Image image;
    juce::Rectangle<int> bounds; // of the pixels with any alpha
    // From 0 to 255; the strongest pixel shows the text's alpha without the antialiased edges
    // pulling it down.
    int maxAlpha = 0;
};

Painted paintText(vx::LookAndFeel& laf, juce::TextButton& button, bool down)
{
    // The image is cleared to transparent, so any alpha found later was put there by
    // drawButtonText.
    Painted p{juce::Image(juce::Image::ARGB, button.getWidth(), button.getHeight(), true), {}, 0};
    {
        // The inner scope ends the Graphics before the pixels are read, so all drawing has reached
        // the image by then.
        juce::Graphics g(p.image);
        laf.drawButtonText(g, button, false, down);
    }
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = 0; y < p.image.getHeight(); ++y)
        for (int x = 0; x < p.image.getWidth(); ++x)
            if (const int a = p.image.getPixelAt(x, y).getAlpha(); a > 0)
            {
                x0 = juce::jmin(x0, x), y0 = juce::jmin(y0, y), x1 = juce::jmax(x1, x),
                y1 = juce::jmax(y1, y);
                p.maxAlpha = juce::jmax(p.maxAlpha, a);
            }
    // x1 is still -1 if nothing was drawn; the bounds then stay empty instead of being built from
    // the INT_MAX start values. The + 1 counts both end pixels: columns 3 to 5 give a width of 3.
    if (x1 >= 0)
        p.bounds = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return p;
}

TEST(ButtonText, ChevronButtonsDrawAStrokeInsteadOfTheGlyph)
{
    vx::LookAndFeel laf;
    juce::TextButton button(">");
    button.setSize(60, 30);
    const auto up = paintText(laf, button, false);
    // k = 0.16 * 30 = 4.8: the chevron spans 2.4 across and 9.6 down, plus the stroke.
    EXPECT_LE(up.bounds.getWidth(), 8);
    EXPECT_LE(up.bounds.getHeight(), 13);
    EXPECT_GE(up.bounds.getHeight(), 10);
    EXPECT_NEAR(up.bounds.getCentreX(), 30, 2);

    const auto down = paintText(laf, button, true);
    // A pressed button draws its mark one pixel lower.
    EXPECT_EQ(down.bounds.getY(), up.bounds.getY() + 1);

    // "<" points the other way: its tip is on the left.
    button.setButtonText("<");
    const auto left = paintText(laf, button, false);
    // The tip lies on the middle row, so the first painted pixel there must also be the leftmost
    // of the whole mark. For a chevron pointing right, the middle row would start further in.
    const int tipRow = left.bounds.getCentreY();
    int tipX = -1;
    for (int x = 0; x < 60 && tipX < 0; ++x)
        if (left.image.getPixelAt(x, tipRow).getAlpha() > 0)
            tipX = x;
    EXPECT_EQ(tipX, left.bounds.getX());
}

TEST(ButtonText, DisabledToggledSegmentKeepsFullTextAlpha)
{
    vx::LookAndFeel laf;
    juce::Component parent;
    juce::TextButton button("ON");
    parent.addAndMakeVisible(button);
    button.setSize(60, 22);
    button.setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    button.setToggleState(true, juce::dontSendNotification);
    // Disabling the parent makes the button report itself disabled too, while its own flag stays
    // set.
    parent.setEnabled(false);

    // A toggled segment must stay well above half alpha although disabled; untoggled, the same
    // button must fade to 128 of 255 or less.
    EXPECT_GT(paintText(laf, button, false).maxAlpha, 180);

    button.setToggleState(false, juce::dontSendNotification);
    EXPECT_LE(paintText(laf, button, false).maxAlpha, 128);
}

TEST(LinearSlider, BipolarFillRunsFromZero)
{
    vx::LookAndFeel laf;
    juce::Slider slider(juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setRange(-1.0, 1.0);
    const auto paintAt = [&](float position)
    {
        juce::Image image(juce::Image::ARGB, 200, 20, true);
        juce::Graphics g(image);
        laf.drawLinearSlider(g, 0, 0, 200, 20, position, 0.0f, 200.0f, juce::Slider::LinearHorizontal,
                             slider);
        return image;
    };
    // Tells the orange fill from the dark track by hue: C9783F has red 201 and blue 63, 138 apart,
    // while the greyish track colours have the two almost equal.
    const auto isFill = [](juce::Colour c) { return c.getRed() > c.getBlue() + 60; };

    // With a range of -1 to 1 on 200 pixels, zero sits at 100. A thumb there leaves both sides
    // unfilled, and one at 0 fills the left half only, so a fill that always began at the left
    // edge would fail.
    const auto atZero = paintAt(100.0f);
    EXPECT_FALSE(isFill(atZero.getPixelAt(60, 10)));
    EXPECT_FALSE(isFill(atZero.getPixelAt(140, 10)));

    const auto atMinimum = paintAt(0.0f);
    EXPECT_TRUE(isFill(atMinimum.getPixelAt(50, 10)));
    EXPECT_FALSE(isFill(atMinimum.getPixelAt(150, 10)));
}
} // namespace
