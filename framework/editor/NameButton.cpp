#include "framework/editor/NameButton.h"

#include "toolkit/Fonts.h"
#include "toolkit/Palette.h"

#include <cmath>

namespace ambient
{
namespace
{
constexpr float compactTextRatio = 12.5f / 22.0f;
constexpr float textRatio = 0.56f;
constexpr float largestText = 13.5f;
constexpr float minimumHorizontalScale = 0.8f;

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
    return juce::String(repeatable ? juce::CharPointer_UTF8(repeatableMark) : juce::CharPointer_UTF8("")) +
           (modified ? modifiedMark : "");
}

void NameButton::paintButton(juce::Graphics& g, bool hot, bool)
{
    const auto font = nameFont();
    g.setFont(font);

    auto area = getLocalBounds();
    if (const auto markText = marks(); markText.isNotEmpty())
    {
        // Name and marks centred as one; the name gives up room before the marks do.
        const int mark = juce::roundToInt(std::ceil(vx::textWidth(font, markText)));
        const int name = juce::jmin(area.getWidth() - mark,
                                    juce::roundToInt(std::ceil(vx::textWidth(font, getButtonText()))) + 1);
        area = area.withSizeKeepingCentre(juce::jmax(0, name + mark), area.getHeight());
        g.setColour(vx::colours::textDim);
        g.drawText(markText, area.removeFromRight(mark), juce::Justification::centredLeft, false);
    }

    g.setColour(hot ? vx::colours::white : vx::colours::textOnDark);
    g.drawFittedText(getButtonText(), area, juce::Justification::centred, 1, minimumHorizontalScale);
}

std::unique_ptr<juce::AccessibilityHandler> NameButton::createAccessibilityHandler()
{
    return std::make_unique<NameButtonAccessibility>(*this);
}

} // namespace ambient
