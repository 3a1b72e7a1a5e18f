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

// The explanation for a control that has a name but no text of its own, from a table of keywords the
// framework above keeps ("Pre-delay", "Mix"); empty when none fits. The toolkit only asks: whoever
// owns the table hands in the lookup once (the editor shell does, when it is made).
using KeywordHelp = juce::String (*)(const juce::String& controlName);
void setKeywordHelp(KeywordHelp lookup);

// The help for the component under the mouse, looked up through its ancestors up to (not
// including) owner: help properties, tooltips, a slider's value, button texts, drop-down lists and
// finally the keyword lookup. Empty when hovered is null or lies outside owner.
HelpInfo describeHover(juce::Component* hovered, juce::Component* owner);

// Follows the mouse through its parent's events (every nested child's enter, move, exit, drag and
// wheel), so the text changes as the pointer does; a slow poll catches what changes under a still
// pointer (a value moved by automation or the keyboard). Polling alone woke the message thread
// twenty times a second for nothing.
class HelpBar : public juce::Component, public juce::Timer
{
public:
    HelpBar();
    ~HelpBar() override;

    // Shown while nothing is hovered: the processor's one-line description.
    juce::String idleText;

    void setScale(float newScale) { scale = newScale; }
    float getScale() const { return scale; }

    const HelpInfo& shown() const { return info; }

    // Runs the hover walk once and repaints when the result differs.
    void update();

    // A short message that stands in the bar in place of the hover help (a typed text that is no
    // value, say) until it is cleared or noticeMs have passed.
    void showNotice(const juce::String& name, const juce::String& text);
    void clearNotice();
    bool showsNotice() const { return noticeUntil > 0; }
    static constexpr int noticeMs = 4000;

    void timerCallback() override { update(); }
    void paint(juce::Graphics& g) override;
    void parentHierarchyChanged() override;

    void mouseEnter(const juce::MouseEvent&) override { update(); }
    void mouseExit(const juce::MouseEvent&) override { update(); }
    void mouseMove(const juce::MouseEvent&) override { update(); }
    void mouseDrag(const juce::MouseEvent&) override { update(); }
    void mouseUp(const juce::MouseEvent&) override { update(); }
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { update(); }

    static constexpr int pollMs = 250;

protected:
    // The component under the desktop's main mouse; tests hand in their own.
    virtual juce::Component* hoveredComponent() const;

private:
    void watch(juce::Component* parent);

    HelpInfo info;
    juce::uint32 noticeUntil = 0; // millisecond counter; 0 for none
    float scale = 1.0f;
    juce::Component::SafePointer<juce::Component> watched;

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
