#pragma once

// The preset bar's middle button: shows the current preset's name and opens the browse menu. It
// paints its own text so the name can squeeze a little before it is cut.

#include <juce_gui_basics/juce_gui_basics.h>

namespace ambient
{

class NameButton : public juce::Button
{
public:
    explicit NameButton(const juce::String& name);

    // The header's compact arrangement sizes the text by the button height alone.
    bool compactStyle = false;

    // The sound differs from the loaded preset: a dim mark after the name (the name stays as it is).
    void setModified(bool isModified);
    bool isModified() const { return modified; }
    static constexpr const char* modifiedMark = " *";

    // Repeatable renders are on: a dim mark before the modified mark.
    void setRepeatable(bool isRepeatable);
    bool isRepeatable() const { return repeatable; }
    static constexpr const char* repeatableMark = " \xc2\xb7 R";

    // The marks drawn after the name, in order; empty for none.
    juce::String marks() const;

    juce::Font nameFont() const;

    // Where the name and the marks go: side by side and centred as one text, squeezed together down to
    // minimumHorizontalScale and then made smaller, so a long name keeps its marks at every size. Only
    // a name that would need text smaller than smallestTextRatio of the font is cut, with an ellipsis.
    struct TextLayout
    {
        juce::Font font;
        juce::Rectangle<float> name;
        juce::Rectangle<float> marks;
        bool nameCut = false;
    };
    TextLayout layOutText() const;

    static constexpr float minimumHorizontalScale = 0.8f;
    static constexpr float smallestTextRatio = 0.7f;

    void paintButton(juce::Graphics& g, bool hot, bool down) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    bool modified = false;
    bool repeatable = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NameButton)
};

} // namespace ambient
