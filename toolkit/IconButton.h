#pragma once

// A button that draws one of the toolkit's line icons itself, optionally on a round pill.

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx
{

// Icon kinds; the values are stored by callers, so they never change.
enum IconKind
{
    iconUndo = 0,
    iconRedo = 1,
    iconChevronUp = 2,
    iconChevronDown = 3,
    iconChevronLeft = 4,
    iconChevronRight = 5,
    iconSave = 6,
    iconDice = 7,
    iconInfo = 8,
    iconPower = 9,
    iconFolder = 10,
    iconPlus = 11,
    iconCross = 12,
    numIconKinds = 13
};

// Draws icon kind into the square box with line width w. Unknown kinds draw nothing.
void drawIcon(juce::Graphics& g, int kind, juce::Rectangle<float> box, float lineWidth);

class IconButton : public juce::Button
{
public:
    IconButton(const juce::String& name, int kind);

    int getKind() const { return kind; }

    void paintButton(juce::Graphics& g, bool hot, bool down) override;

    // Below this side a pill would swallow the icon.
    static constexpr float minPillSide = 20.5f;

private:
    int kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(IconButton)
};

} // namespace vx
