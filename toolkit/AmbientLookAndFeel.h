#pragma once

// The look an editor actually uses: the toolkit's look with fonts (and tooltips) that follow the
// editor scale once the editor lays itself out by design units.

#include "toolkit/LookAndFeel.h"

namespace ambient
{

class LookAndFeel : public vx::LookAndFeel
{
public:
    explicit LookAndFeel(juce::Colour accentColour = {});

    // Called by the editor when it lays out in design units; there is no way back.
    void setEditorScale(float newScale);
    float getEditorScale() const noexcept { return scale; }
    bool isScaled() const noexcept { return scaled; }

    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
    // Menus grow with an editor enlarged past its design size; smaller editors keep them readable.
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                   int& idealWidth, int& idealHeight) override;
    int getPopupMenuBorderSize() override;
    float getMenuScale() const noexcept { return scaled ? juce::jmax(1.0f, scale) : 1.0f; }
    juce::Font getComboBoxFont(juce::ComboBox& list) override;
    juce::Font getLabelFont(juce::Label& label) override;

    // Tooltips in the toolkit's colours and type, at the editor's scale.
    juce::Rectangle<int> getTooltipBounds(const juce::String& tipText, juce::Point<int> position,
                                          juce::Rectangle<int> parentArea) override;
    void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;

private:
    float scale = 1.0f;
    bool scaled = false;
};

// Where a w x h tooltip goes for a control (both in the parent's coordinates): centred above it,
// over its own caption at most, or below it when there is no room above; inside the parent.
juce::Rectangle<int> tooltipBesideControl(juce::Rectangle<int> control, int w, int h,
                                          juce::Rectangle<int> parentArea, int gap);

} // namespace ambient
