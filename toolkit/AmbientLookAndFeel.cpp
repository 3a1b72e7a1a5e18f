/*
 * Supplies fonts, menu metrics and tooltips in two sizing modes. Until setEditorScale is called,
 * button and combo box fonts come from the component's height and tooltips use a scale of 1;
 * afterwards they multiply design-unit sizes by the stored scale. Menus go through getMenuScale,
 * which does not drop below 1, and the value labels of sliders follow their own height in both
 * modes. A tooltip is measured in getTooltipBounds and painted in drawTooltip, and both build the
 * text through tooltipLayout so that the line breaks agree.
 */
#include "toolkit/AmbientLookAndFeel.h"

#include "toolkit/Fonts.h"
#include "toolkit/Palette.h"

#include <cmath>

namespace ambient
{
namespace
{
// Tooltip geometry in design units.
constexpr float tooltipFontHeight = 12.0f;
// Limits the text alone; the padding is added outside it.
constexpr float tooltipMaxTextWidth = 240.0f;
constexpr float tooltipPaddingX = 7.0f;
constexpr float tooltipPaddingY = 4.0f;
constexpr float tooltipCorner = 3.0f;
// Beside the pointer, towards the middle of the editor so it never hides behind an edge (when the
// control it belongs to cannot be found).
constexpr float tooltipOffsetRight = 16.0f;
constexpr float tooltipOffsetLeft = 8.0f;
constexpr float tooltipOffsetY = 6.0f;
// Gap between a tooltip and its control.
constexpr float tooltipGap = 3.0f;

// The component under the mouse whose tooltip this is.
juce::Component* tooltipOwner(const juce::String& tipText)
{
    // The mouse may be over a child of the control that carries the tip, so the search climbs the
    // parents until a client returns this very text. It ends in null when nothing under the
    // pointer has that tip, and the caller then places the tip beside the pointer.
    auto* c = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    for (; c != nullptr; c = c->getParentComponent())
        if (auto* client = dynamic_cast<juce::TooltipClient*>(c);
            client != nullptr && client->getTooltip() == tipText)
            return c;
    return nullptr;
}

// The colour has no effect on the measurements, which is why getTooltipBounds can pass plain
// black.
juce::TextLayout tooltipLayout(const juce::String& text, juce::Colour colour, float scale)
{
    juce::AttributedString attributed;
    attributed.setJustification(juce::Justification::centred);
    attributed.append(text, vx::uiFont(tooltipFontHeight * scale), colour);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths(attributed, tooltipMaxTextWidth * scale);
    return layout;
}

bool isRotary(juce::Slider::SliderStyle style)
{
    using Style = juce::Slider::SliderStyle;
    return style == Style::Rotary || style == Style::RotaryHorizontalDrag ||
           style == Style::RotaryVerticalDrag || style == Style::RotaryHorizontalVerticalDrag;
}
} // namespace

LookAndFeel::LookAndFeel(juce::Colour accentColour)
    : vx::LookAndFeel(accentColour)
{
    const auto softText = vx::colours::text.withAlpha(static_cast<juce::uint8>(217));
    setColour(juce::Label::textColourId, softText);
    setColour(juce::ToggleButton::textColourId, softText);
}

void LookAndFeel::setEditorScale(float newScale)
{
    // Both fields change together: scale alone would leave the fonts in the height-based mode,
    // because the methods test scaled first.
    scale = newScale;
    scaled = true;
}

juce::Font LookAndFeel::getTextButtonFont(juce::TextButton& button, int buttonHeight)
{
    // A dialog over the editor is scaled as a whole, its buttons with it.
    if (scaled && button.findParentComponentOfClass<juce::AlertWindow>() == nullptr)
        return vx::uiFont(11.5f * scale);
    // Reached before a scale is set and for buttons in alert windows, where the size follows the
    // button's height.
    return fittedButtonFont(button, buttonHeight, 0.46f, 36.0f, 9.0f);
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return vx::uiFont(15.0f * getMenuScale());
}

void LookAndFeel::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator,
                                            int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    vx::LookAndFeel::getIdealPopupMenuItemSize(text, isSeparator, standardMenuItemHeight, idealWidth,
                                               idealHeight);

    // The base sizes separators in pixels; items already follow the font.
    if (isSeparator && standardMenuItemHeight <= 0)
        idealHeight = juce::roundToInt(static_cast<float>(idealHeight) * getMenuScale());
}

int LookAndFeel::getPopupMenuBorderSize()
{
    return juce::roundToInt(static_cast<float>(vx::LookAndFeel::getPopupMenuBorderSize()) * getMenuScale());
}

juce::Font LookAndFeel::getComboBoxFont(juce::ComboBox& list)
{
    if (scaled)
        return vx::uiFont(12.0f * scale);
    return vx::uiFont(comboFontSize(list.getHeight(), 0.46f, 36.0f));
}

juce::Font LookAndFeel::getLabelFont(juce::Label& label)
{
    // A label whose parent is a slider is taken for its value box. A 20 px high one gets 15.6 px
    // type on a rotary slider and 10 px on a linear one; a label with no height yet keeps its own
    // font.
    const float h = static_cast<float>(label.getHeight());
    if (auto* slider = dynamic_cast<juce::Slider*>(label.getParentComponent()); slider != nullptr && h > 0.0f)
        return vx::uiFont(juce::jlimit(9.0f, 40.0f, h * (isRotary(slider->getSliderStyle()) ? 0.78f : 0.5f)));
    return label.getFont();
}

juce::Rectangle<int> LookAndFeel::getTooltipBounds(const juce::String& tipText, juce::Point<int> position,
                                                   juce::Rectangle<int> parentArea)
{
    const auto s = scaled ? scale : 1.0f;
    const auto layout = tooltipLayout(tipText, juce::Colours::black, s);
    // Rounded up so that a fractional text width is not cut off: text 100 wide at scale 1.5 needs
    // 100 + 2 * 7 * 1.5 = 121 pixels.
    const auto w = static_cast<int>(std::ceil(layout.getWidth() + 2.0f * tooltipPaddingX * s));
    const auto h = static_cast<int>(std::ceil(layout.getHeight() + 2.0f * tooltipPaddingY * s));
    const auto px = [s](float designUnits) { return juce::roundToInt(designUnits * s); };

    // Above the control it belongs to (over its own caption at most), below it where there is no
    // room above; never over the pointer's neighbours, as a tip beside the pointer would be.
    if (const auto* owner = tooltipOwner(tipText))
    {
        const auto pointer =
            juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
        // The pointer is known both on the screen and, as position, in the parent's coordinates,
        // so their difference converts the control's bounds. With the pointer at (500, 300) and
        // position at (100, 80), a control at (480, 290) on the screen lands at (80, 70).
        return tooltipBesideControl(owner->getScreenBounds() - (pointer - position), w, h, parentArea,
                                    px(tooltipGap));
    }

    // Past the centre the tip goes to the left of the pointer or above it, with its own size
    // subtracted so that it ends short of the pointer.
    const auto x = position.x > parentArea.getCentreX() ? position.x - w - px(tooltipOffsetLeft)
                                                        : position.x + px(tooltipOffsetRight);
    const auto y = position.y > parentArea.getCentreY() ? position.y - h - px(tooltipOffsetY)
                                                        : position.y + px(tooltipOffsetY);
    return juce::Rectangle<int>(x, y, w, h).constrainedWithin(parentArea);
}

juce::Rectangle<int> tooltipBesideControl(juce::Rectangle<int> control, int w, int h,
                                          juce::Rectangle<int> parentArea, int gap)
{
    // With a gap of 3, a 20 px high tip for a control spanning y 20 to 50 would start at -3; in a
    // parent whose top is 0 it goes to 53 instead. The final constraint shifts tips that would
    // stick out at the sides or the bottom.
    const auto above = control.getY() - gap - h;
    const auto y = above >= parentArea.getY() ? above : control.getBottom() + gap;
    return juce::Rectangle<int>(control.getCentreX() - w / 2, y, w, h).constrainedWithin(parentArea);
}

void LookAndFeel::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto s = scaled ? scale : 1.0f;
    const auto bounds = juce::Rectangle<int>(width, height).toFloat();

    g.setColour(findColour(juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle(bounds, tooltipCorner * s);
    g.setColour(findColour(juce::TooltipWindow::outlineColourId));
    // The half-pixel inset centres the one-pixel line inside the bounds, so its outer half is not
    // clipped.
    g.drawRoundedRectangle(bounds.reduced(0.5f), tooltipCorner * s, 1.0f);

    // The padding removed here is what getTooltipBounds added, which leaves the text the area it
    // was measured for.
    tooltipLayout(text, findColour(juce::TooltipWindow::textColourId), s)
        .draw(g, bounds.reduced(tooltipPaddingX * s, tooltipPaddingY * s));
}

} // namespace ambient
