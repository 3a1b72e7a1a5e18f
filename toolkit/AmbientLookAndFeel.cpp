#include "toolkit/AmbientLookAndFeel.h"

#include "toolkit/Fonts.h"
#include "toolkit/Palette.h"

namespace ambient
{
namespace
{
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
    scale = newScale;
    scaled = true;
}

juce::Font LookAndFeel::getTextButtonFont(juce::TextButton& button, int buttonHeight)
{
    if (scaled)
        return vx::uiFont(11.5f * scale);
    return fittedButtonFont(button, buttonHeight, 0.46f, 36.0f, 9.0f);
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return vx::uiFont(15.0f);
}

juce::Font LookAndFeel::getComboBoxFont(juce::ComboBox& list)
{
    if (scaled)
        return vx::uiFont(12.0f * scale);
    return vx::uiFont(comboFontSize(list.getHeight(), 0.46f, 36.0f));
}

juce::Font LookAndFeel::getLabelFont(juce::Label& label)
{
    const float h = static_cast<float>(label.getHeight());
    if (auto* slider = dynamic_cast<juce::Slider*>(label.getParentComponent()); slider != nullptr && h > 0.0f)
        return vx::uiFont(juce::jlimit(9.0f, 40.0f, h * (isRotary(slider->getSliderStyle()) ? 0.78f : 0.5f)));
    return label.getFont();
}

} // namespace ambient
