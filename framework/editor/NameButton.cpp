/*
 * Draws the button's text and its status marks as one centred line that is squeezed, then shrunk,
 * before the name is cut. The layout is worked out anew at each paint from the current bounds,
 * text and flags, so the setters only need to repaint. The accessibility handler speaks the same
 * flags as words.
 */
#include "framework/editor/NameButton.h"

#include "toolkit/Fonts.h"
#include "toolkit/Palette.h"

#include <cmath>

namespace ambient
{
namespace
{
// A compact button 22 pixels high gets text of 12.5, and other heights scale in proportion.
constexpr float compactTextRatio = 12.5f / 22.0f;
constexpr float textRatio = 0.56f;
constexpr float largestText = 13.5f;

// Announced as a button titled "Preset" whose value is the preset's name, so a screen reader says
// which sound is loaded before offering to browse.
class NameButtonAccessibility : public juce::AccessibilityHandler
{
public:
    explicit NameButtonAccessibility(juce::Button& owner)
        : juce::AccessibilityHandler(
              owner, juce::AccessibilityRole::button,
              juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press,
                                                     [&owner] { owner.triggerClick(); }),
              Interfaces{std::make_unique<NameValue>(owner)})
    {
    }

private:
    class NameValue : public juce::AccessibilityTextValueInterface
    {
    public:
        explicit NameValue(juce::Button& owner)
            : button(owner)
        {
        }

        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override
        {
            // The handler holds a plain juce::Button, so the flags need the cast. With both set, a
            // name X is read as "X, modified, repeatable renders", the reverse of the order in
            // which the marks are painted.
            const auto* name = dynamic_cast<const NameButton*>(&button);
            return button.getButtonText() + (name != nullptr && name->isModified() ? ", modified" : "") +
                   (name != nullptr && name->isRepeatable() ? ", repeatable renders" : "");
        }
        void setValueAsString(const juce::String&) override {}

    private:
        juce::Button& button;
    };
};
} // namespace

NameButton::NameButton(const juce::String& name)
    : juce::Button(name)
{
}

juce::Font NameButton::nameFont() const
{
    const float h = static_cast<float>(getHeight());
    if (compactStyle)
        return vx::uiFont(h * compactTextRatio, true);
    // Text is 0.56 of the height up to 13.5, and the cap itself grows above 26 pixels: height 20
    // gives 11.2, 26 gives 13.5 and 52 gives 27.
    return vx::uiFont(juce::jmin(textRatio * h, largestText) * juce::jmax(h / 26.0f, 1.0f), true);
}

void NameButton::setModified(bool isModified)
{
    if (modified == isModified)
        return;
    modified = isModified;
    repaint();
}

void NameButton::setRepeatable(bool isRepeatable)
{
    if (repeatable == isRepeatable)
        return;
    repeatable = isRepeatable;
    repaint();
}

juce::String NameButton::marks() const
{
    // The repeatable mark holds a non-ASCII character, so it must be read as UTF-8; a juce::String
    // made from a plain char pointer expects ASCII.
    return juce::String(repeatable ? juce::CharPointer_UTF8(repeatableMark) : juce::CharPointer_UTF8("")) +
           (modified ? modifiedMark : "");
}

NameButton::TextLayout NameButton::layOutText() const
{
    TextLayout layout;
    const auto nominal = nameFont();
    layout.font = nominal;
    const auto area = getLocalBounds().toFloat();
    const auto markText = marks();
    // Each width is rounded up on its own, as it is again below, so that a fraction of a pixel
    // cannot cut the text.
    const auto widthAt = [&](const juce::Font& font)
    { return std::ceil(vx::textWidth(font, getButtonText())) + std::ceil(vx::textWidth(font, markText)); };

    // Squeezed first, as far as the name alone would be, then smaller, until name and marks fit whole.
    if (const float natural = widthAt(nominal); natural > area.getWidth() && natural > 0.0f)
    {
        // For text 250 wide in 160 the needed squeeze of 0.64 is held at 0.8, giving about 200,
        // and the height then shrinks in steps of 2 percent until it fits. The first pass uses
        // full height and the last possible one about 0.709, since the next step would fall below
        // 0.7.
        const float squeeze = juce::jmax(minimumHorizontalScale, area.getWidth() / natural);
        float shrink = 1.0f;
        do
        {
            layout.font = nominal.withHeight(nominal.getHeight() * shrink).withHorizontalScale(squeeze);
            shrink *= 0.98f;
        } while (widthAt(layout.font) > area.getWidth() && shrink >= smallestTextRatio);
    }

    const float markWidth = std::ceil(vx::textWidth(layout.font, markText));
    const float fullName = std::ceil(vx::textWidth(layout.font, getButtonText()));
    // The marks keep their full width and the name takes what is left: with 100 available, marks
    // of 18 and a name of 95, the name gets 82 and nameCut is set.
    const float nameWidth = juce::jmax(0.0f, juce::jmin(area.getWidth() - markWidth, fullName));
    layout.nameCut = nameWidth < fullName;

    auto both = area.withSizeKeepingCentre(nameWidth + markWidth, area.getHeight());
    layout.marks = both.removeFromRight(markWidth);
    layout.name = both;
    return layout;
}

void NameButton::paintButton(juce::Graphics& g, bool hot, bool)
{
    const auto layout = layOutText();
    g.setFont(layout.font);

    if (const auto markText = marks(); markText.isNotEmpty())
    {
        g.setColour(vx::colours::textDim);
        g.drawText(markText, layout.marks, juce::Justification::centredLeft, false);
    }

    // Only a name that did not fit even at the smallest text is cut, with an ellipsis.
    g.setColour(hot ? vx::colours::white : vx::colours::textOnDark);
    g.drawText(getButtonText(), layout.name, juce::Justification::centred, true);
}

std::unique_ptr<juce::AccessibilityHandler> NameButton::createAccessibilityHandler()
{
    return std::make_unique<NameButtonAccessibility>(*this);
}

} // namespace ambient
