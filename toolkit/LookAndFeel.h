#pragma once

// The toolkit's look: a dark colour scheme, Archivo as the default typeface, and its own drawing
// of buttons, toggles, drop-down lists, labels and sliders. Rotary sliders go to the knob painter.

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx
{

class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    // The accent colour is the processor's; the drawing here keeps to the palette.
    explicit LookAndFeel(juce::Colour accentColour = {});

    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool hot, bool down) override;
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool hot, bool down) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& toggle, bool hot, bool down) override;
    void changeToggleButtonWidthToFitText(juce::ToggleButton& toggle) override;

    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox(juce::Graphics& g, int width, int height, bool down, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& list) override;
    juce::Font getComboBoxFont(juce::ComboBox& list) override;
    void positionComboBoxText(juce::ComboBox& list, juce::Label& label) override;

    void drawLabel(juce::Graphics& g, juce::Label& label) override;
    juce::Font getLabelFont(juce::Label& label) override;

    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float position,
                          float minPosition, float maxPosition, juce::Slider::SliderStyle style,
                          juce::Slider& slider) override;
    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float position,
                          float startAngle, float endAngle, juce::Slider& slider) override;
    juce::Label* createSliderTextBox(juce::Slider& slider) override;

protected:
    // Text-button font: ratio * height clamped to [floor.., maximum], squeezed (never below floor)
    // when the text would not fit in 86% of the button's width.
    static juce::Font fittedButtonFont(juce::TextButton& button, int buttonHeight, float ratio, float maximum,
                                       float floor);
    static float comboFontSize(int height, float ratio, float maximum);
};

} // namespace vx
