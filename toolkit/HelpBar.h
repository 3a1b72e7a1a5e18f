#pragma once

// The strip along the bottom of the editor that explains whatever the mouse is over. It never
// takes clicks; it polls the mouse and works the text out from the hovered component and its
// ancestors, and repaints only when that text changes.

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx
{

// What the help bar shows for one hovered component.
struct HelpInfo
{
    juce::String name;
    juce::String text;
    juce::String value;
    juce::String hint;

    bool operator==(const HelpInfo& other) const
    {
        return name == other.name && text == other.text && value == other.value && hint == other.hint;
    }
    bool operator!=(const HelpInfo& other) const { return !(*this == other); }
};

// The help for the component under the mouse, looked up through its ancestors up to (not
// including) owner: help properties, tooltips, a slider's value, button texts, drop-down lists and
// finally the keyword table. Empty when hovered is null or lies outside owner.
HelpInfo describeHover(juce::Component* hovered, juce::Component* owner);

class HelpBar : public juce::Component, public juce::Timer
{
public:
    HelpBar();

    // Shown while nothing is hovered: the processor's one-line description.
    juce::String idleText;

    void setScale(float newScale) { scale = newScale; }
    float getScale() const { return scale; }

    const HelpInfo& shown() const { return info; }

    // Runs the hover walk once and repaints when the result differs.
    void update();

    void timerCallback() override { update(); }
    void paint(juce::Graphics& g) override;

    static constexpr int pollMs = 50;

protected:
    // The component under the desktop's main mouse; tests hand in their own.
    virtual juce::Component* hoveredComponent() const;

private:
    HelpInfo info;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HelpBar)
};

// Where the bar's text begins at this bar height and scale (after the info mark).
float helpTextStart(float barHeight, float scale);

// The help sentence and the hint after it, laid out in a width: on one line at the bar's font when
// they fit, else on two lines at the largest smaller font that holds them whole (a text too long
// even for that ends in an ellipsis on the second line).
struct HelpTextLayout
{
    juce::TextLayout layout;
    int lines = 1;
    bool complete = true;
};
HelpTextLayout layOutHelpText(const juce::String& text, const juce::String& hint, float width,
                              float barHeight, float scale);

// The resize grip that sits over the bar's bottom-right corner: three diagonal strokes ending in the
// bottom-right corner of a width x height area, brighter while hot.
void drawResizeGrip(juce::Graphics& g, float width, float height, float scale, bool hot);

} // namespace vx
