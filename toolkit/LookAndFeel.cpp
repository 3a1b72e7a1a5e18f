/*
 * Installs the toolkit's colours and fonts in a JUCE look-and-feel. Construction works in layers:
 * the base class starts from the dark scheme, the colour table then overrides single colour IDs,
 * and the default sans-serif typeface comes last. From then on JUCE calls the overrides as it lays
 * out and paints, and those that choose a font derive its size from the control's height, from a
 * fixed value or from the label's own font. No state is kept between calls apart from what the
 * base class stores.
 */
#include "toolkit/LookAndFeel.h"

#include "toolkit/Fonts.h"
#include "toolkit/Palette.h"
#include "toolkit/Typefaces.h"

namespace vx
{
namespace
{
// Slightly darker than colours::text (0xFFF3E7D8). The scheme and the table entries that use it
// share this constant, so a change here reaches them together.
const juce::Colour paleText{0xFFEFE5D8};
const juce::Colour transparent{0x00000000};

// The nine values are positional, in the order of ColourScheme::UIColour: window, widget and menu
// background, outline, default text, default fill, highlighted text, highlighted fill, menu text.
// Swapping two still compiles but recolours the widgets that take their defaults from the scheme.
juce::LookAndFeel_V4::ColourScheme darkScheme()
{
    return {0xFF0C0D10,         0xFF17181C,
            0xFF24252B,         0xFF2E2F35,
            paleText.getARGB(), colours::accentStrong.getARGB(),
            paleText.getARGB(), colours::selectionFill.getARGB(),
            paleText.getARGB()};
}

struct ColourEntry
{
    int id;
    juce::Colour colour;
};

// Pairs each JUCE colour ID with its colour. The entries are applied from top to bottom, so if an
// ID were listed twice the later one would win.
std::vector<ColourEntry> colourTable()
{
    using namespace juce;
    // The casts to uint8 pick the 0 to 255 overload of withAlpha; a plain int would be ambiguous
    // with the float overload. An alpha of 153, for example, is 153 / 255 = 60 % opaque.
    return {
        {ResizableWindow::backgroundColourId, Colour(0xFF0C0D10)},
        {DocumentWindow::textColourId, paleText},
        {Label::textColourId, colours::caption},
        {Label::backgroundWhenEditingColourId, colours::control},
        {Label::textWhenEditingColourId, paleText},
        {Label::outlineWhenEditingColourId, colours::accentStrong},
        {Slider::rotarySliderFillColourId, colours::accentStrong},
        {Slider::rotarySliderOutlineColourId, colours::track},
        {Slider::trackColourId, colours::accentStrong},
        {Slider::backgroundColourId, colours::well},
        {Slider::thumbColourId, colours::control},
        {Slider::textBoxTextColourId, colours::caption},
        {Slider::textBoxOutlineColourId, transparent},
        {Slider::textBoxBackgroundColourId, transparent},
        {Slider::textBoxHighlightColourId, colours::accentStrong.withAlpha(static_cast<uint8>(89))},
        {TextButton::buttonColourId, colours::control},
        {TextButton::buttonOnColourId, colours::accentStrong},
        {TextButton::textColourOffId, colours::text},
        {TextButton::textColourOnId, colours::textOnDark},
        {ToggleButton::textColourId, colours::caption},
        {ToggleButton::tickColourId, colours::accentStrong},
        {ToggleButton::tickDisabledColourId, colours::disabled},
        {ComboBox::backgroundColourId, transparent},
        {ComboBox::outlineColourId, transparent},
        {ComboBox::textColourId, colours::text},
        {ComboBox::arrowColourId, colours::caption},
        {ComboBox::buttonColourId, colours::control},
        {PopupMenu::backgroundColourId, colours::popupBackground},
        {PopupMenu::textColourId, colours::text},
        {PopupMenu::headerTextColourId, colours::textDim},
        {PopupMenu::highlightedBackgroundColourId, colours::accentStrong},
        {PopupMenu::highlightedTextColourId, colours::textOnDark},
        {TextEditor::backgroundColourId, colours::control},
        {TextEditor::textColourId, paleText},
        {TextEditor::outlineColourId, colours::outline},
        {TextEditor::focusedOutlineColourId, colours::accentStrong},
        {TextEditor::highlightColourId, colours::accentStrong.withAlpha(static_cast<uint8>(76))},
        {CaretComponent::caretColourId, paleText},
        {AlertWindow::backgroundColourId, colours::surface},
        {AlertWindow::textColourId, paleText},
        {AlertWindow::outlineColourId, colours::outline},
        {TooltipWindow::backgroundColourId, colours::tooltipBackground},
        {TooltipWindow::textColourId, colours::textOnDark},
        {TooltipWindow::outlineColourId, colours::tooltipOutline},
        {ScrollBar::thumbColourId, colours::hoverOutline.withAlpha(static_cast<uint8>(153))},
        {ListBox::backgroundColourId, colours::surface},
        {ListBox::outlineColourId, transparent},
        {TabbedButtonBar::tabTextColourId, colours::textDim},
        {TabbedButtonBar::frontTextColourId, paleText},
        {TabbedComponent::outlineColourId, colours::outline},
        {GroupComponent::outlineColourId, colours::outline},
        {GroupComponent::textColourId, colours::textDim},
    };
}
} // namespace

LookAndFeel::LookAndFeel(juce::Colour)
    : juce::LookAndFeel_V4(darkScheme())
{
    // Must run after the base constructor, which fills in colours for many of the same IDs from
    // the scheme. IDs missing from the table keep those scheme colours.
    for (const auto& entry : colourTable())
        setColour(entry.id, entry.colour);

    // When the font data cannot be read, JUCE's own default sans-serif stays in place and text
    // still draws.
    if (auto face = typeface(Face::uiRegular))
        setDefaultSansSerifTypeface(face);
}

juce::Typeface::Ptr LookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    // Only fonts that ask for the default sans-serif are redirected. A font with any other
    // typeface name goes to the base class untouched.
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
    {
        // Italic is tested first, so a bold italic font gets the italic face and loses its weight.
        // Bold maps to the medium face.
        const auto face = font.isItalic() ? typeface(Face::uiItalic)
                          : font.isBold() ? typeface(Face::uiMedium)
                                          : typeface(Face::uiRegular);
        if (face != nullptr)
            return face;
    }
    return juce::LookAndFeel_V4::getTypefaceForFont(font);
}

// The size from the height starts between 9 and maximum; only the squeeze for width can take it
// lower, down to floor. With ratio 0.52, height 20 and width 50, size is 10.4 and room is 43; text
// needing 60 would give 7.45, so a floor of 8 wins.
juce::Font LookAndFeel::fittedButtonFont(juce::TextButton& button, int buttonHeight, float ratio,
                                         float maximum, float floor)
{
    const float size = juce::jlimit(9.0f, maximum, ratio * static_cast<float>(buttonHeight));
    auto font = uiFont(size);
    const float room = 0.86f * static_cast<float>(button.getWidth());
    const float needed = textWidth(font, button.getButtonText());
    // A button without width keeps the unsqueezed font. Since room is positive and below needed,
    // the division cannot be by zero.
    if (room > 0.0f && room < needed)
        font = uiFont(juce::jmax(floor, size * room / needed));
    return font;
}

// With ratio 0.52 and maximum 13, a height of 20 gives 10.4, a height of 30 gives 15.6 cut to 13,
// and a height of 10 gives 5.2 raised to 9.
float LookAndFeel::comboFontSize(int height, float ratio, float maximum)
{
    return juce::jlimit(9.0f, maximum, ratio * static_cast<float>(height));
}

juce::Font LookAndFeel::getTextButtonFont(juce::TextButton& button, int buttonHeight)
{
    return fittedButtonFont(button, buttonHeight, 0.52f, 13.0f, 8.0f);
}

// Changes the width only. A text 63.6 wide rounds to 64 and gives 100; an empty text still leaves
// the 36 for the track and gap.
void LookAndFeel::changeToggleButtonWidthToFitText(juce::ToggleButton& toggle)
{
    constexpr int trackAndGap = 36;
    const int width = juce::roundToInt(textWidth(uiFont(12.5f), toggle.getButtonText())) + trackAndGap;
    toggle.setSize(width, toggle.getHeight());
}

juce::Font LookAndFeel::getAlertWindowTitleFont()
{
    return uiFont(15.0f, true);
}

juce::Font LookAndFeel::getAlertWindowMessageFont()
{
    return uiFont(12.5f);
}

juce::Font LookAndFeel::getAlertWindowFont()
{
    return uiFont(12.5f);
}

// The fill comes first because it would cover the border. It follows the look's colour ID, while
// the border is taken straight from the palette.
void LookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
    g.setColour(colours::outline);
    g.drawRect(0, 0, width, height, 1);
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return uiFont(13.5f);
}

// Same ratio and maximum as the text buttons, so both start from the same size at equal height,
// but a long entry is not squeezed here.
juce::Font LookAndFeel::getComboBoxFont(juce::ComboBox& list)
{
    return uiFont(comboFontSize(list.getHeight(), 0.52f, 13.0f));
}

// Keeps only the height of the label's font; its typeface and style give way to those of uiFont.
juce::Font LookAndFeel::getLabelFont(juce::Label& label)
{
    return uiFont(label.getFont().getHeight());
}

// The base class creates the label and the slider takes ownership of it. The colours are set
// afterwards because the base copies the slider's text box colours into the label, which would
// otherwise replace these.
juce::Label* LookAndFeel::createSliderTextBox(juce::Slider& slider)
{
    auto* box = juce::LookAndFeel_V4::createSliderTextBox(slider);
    box->setFont(monoFont(12.5f));
    box->setColour(juce::Label::outlineColourId, transparent);
    box->setColour(juce::Label::backgroundColourId, transparent);
    box->setColour(juce::Label::outlineWhenEditingColourId, colours::accentStrong);
    return box;
}

} // namespace vx
