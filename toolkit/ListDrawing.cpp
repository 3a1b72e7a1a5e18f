// Drop-down lists and labels.

#include "toolkit/ComponentTags.h"
#include "toolkit/Fonts.h"
#include "toolkit/LookAndFeel.h"
#include "toolkit/Palette.h"

#include <cmath>

namespace vx
{
namespace
{
constexpr float disabledFactor = 0.45f;
constexpr float arrowFromAspect = 2.4f; // lists narrower than this many heights have no arrow

bool hasFocusWithin(const juce::Component& c)
{
    return c.hasKeyboardFocus(true);
}
} // namespace

void LookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool down, int, int, int, int,
                               juce::ComboBox& list)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Three tenths of the height, capped at 5 pixels, which is reached at a height of about 17.
    const float radius = juce::jmin(0.3f * h, 5.0f);
    const float l = list.isEnabled() ? 1.0f : disabledFactor;
    const bool over = list.isMouseOver(true);
    const bool dark = isOnDark(list);

    if (dark)
    {
        const auto face = colours::controlOnDark.brighter(down ? 0.1f : over ? 0.06f : 0.0f);
        g.setColour(face.withMultipliedAlpha(l));
        g.fillRoundedRectangle(0.0f, 0.0f, w, h, radius);
    }
    else
    {
        // The shadow is as large as the face but one pixel lower, so only a thin strip shows below
        // it. It has to be drawn first, and the face stops 1.5 pixels above the bottom to leave
        // room for it.
        g.setColour(colours::shadow.withAlpha(0.32f * l));
        g.fillRoundedRectangle(0.5f, 1.5f, juce::jmax(0.0f, w - 1.0f), juce::jmax(0.0f, h - 2.0f), radius);
        g.setGradientFill(juce::ColourGradient::vertical(
            (down ? colours::listPressedTop : colours::listTop).withMultipliedAlpha(l), 0.5f,
            (down ? colours::listPressedBottom : colours::listBottom).withMultipliedAlpha(l), h - 1.5f));
        g.fillRoundedRectangle(0.5f, 0.5f, juce::jmax(0.0f, w - 1.0f), juce::jmax(0.0f, h - 2.0f), radius);
        const auto outline =
            over ? colours::hoverOutline.withAlpha(static_cast<juce::uint8>(178)) : colours::buttonOutline;
        g.setColour(outline.withMultipliedAlpha(l));
        // Half a pixel further in than the face, so the outer edge of the one-pixel stroke falls
        // on the face's edge.
        g.drawRoundedRectangle(1.0f, 1.0f, juce::jmax(0.0f, w - 2.0f), juce::jmax(0.0f, h - 3.0f), radius,
                               1.0f);
    }

    // Has to stay the same test as in positionComboBoxText, which reserves the arrow's space: at a
    // height of 20 the arrow appears from a width of 48.
    if (w >= arrowFromAspect * h)
    {
        const float s = juce::jmin(0.3f * h, 8.0f);
        const float cx = w - s - 6.0f;
        const float cy = h / 2.0f;
        juce::Path arrow;
        arrow.startNewSubPath(cx - 0.42f * s, cy - 0.2f * s);
        arrow.lineTo(cx, cy + 0.22f * s);
        arrow.lineTo(cx + 0.42f * s, cy - 0.2f * s);
        g.setColour((dark ? colours::textOnDark : colours::caption).withMultipliedAlpha(l));
        g.strokePath(
            arrow, juce::PathStrokeType(1.25f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // Drawn last and at full strength over either style; focus held by a child, such as the list's
    // label, counts too.
    if (hasFocusWithin(list))
    {
        g.setColour(colours::accentStrong);
        g.drawRoundedRectangle(0.5f, 0.5f, juce::jmax(0.0f, w - 1.0f), juce::jmax(0.0f, h - 1.0f), radius,
                               1.2f);
    }
}

void LookAndFeel::positionComboBoxText(juce::ComboBox& list, juce::Label& label)
{
    const int w = list.getWidth();
    const int h = list.getHeight();
    // Space kept free for the arrow, the height plus 2 but at most 20 pixels, and none when the
    // list is too narrow to show one.
    const int arrow =
        static_cast<float>(w) >= arrowFromAspect * static_cast<float>(h) ? juce::jmin(h + 2, 20) : 0;
    const int margin = juce::jmin(w / 10, 8);
    const bool centred = label.getJustificationType().testFlags(juce::Justification::horizontallyCentred);

    // Centred text is moved right by half the arrow space, which puts it in the middle of the
    // whole list. For 100 x 20 the margin is 8 and the arrow space 20: the label is 64 wide and
    // starts at 18, so its centre is 50. Other text starts at the margin.
    label.setBounds(centred ? margin + arrow / 2 : margin, 0, juce::jmax(0, w - 2 * margin - arrow), h);
    label.setFont(getComboBoxFont(list));
    label.setColour(juce::Label::textColourId, isOnDark(list) ? colours::textOnDark : colours::text);
    // A label's default border would inset the text a second time inside the bounds computed
    // above.
    if (label.getBorderSize() != juce::BorderSize<int>())
    {
        label.setBorderSize({});
        label.repaint();
    }
}

void LookAndFeel::drawLabel(juce::Graphics& g, juce::Label& label)
{
    const float a = label.isEnabled() ? 1.0f : 0.5f;
    const bool editing = label.isBeingEdited();
    const auto area = label.getBorderSize().subtractedFrom(label.getLocalBounds());

    // A label inside a slider is its text box and gets the monospaced font at its usual height, so
    // digits keep their places while the value changes. During editing the base class takes over.
    if (!editing && dynamic_cast<juce::Slider*>(label.getParentComponent()) != nullptr)
    {
        const auto font = monoFont(getLabelFont(label).getHeight());
        // As many whole lines as fit, but at least one: an area 30 high with a font of 14 gives 2.
        const int lines = juce::jmax(
            1, static_cast<int>(std::floor(static_cast<float>(area.getHeight()) / font.getHeight())));
        g.setColour(label.findColour(juce::Label::textColourId).withMultipliedAlpha(a));
        g.setFont(font);
        g.drawFittedText(label.getText(), area, label.getJustificationType(), lines,
                         label.getMinimumHorizontalScale());
        return;
    }

    // Applies only when the label has no text colour of its own. Labels that went through
    // positionComboBoxText have one set, so they skip this branch and reach the base class.
    if (!editing && isOnDark(label) && !label.isColourSpecified(juce::Label::textColourId))
    {
        g.setColour(colours::textOnDark.withMultipliedAlpha(a));
        g.setFont(getLabelFont(label));
        g.drawFittedText(label.getText(), area, label.getJustificationType(), 1,
                         label.getMinimumHorizontalScale());
        return;
    }

    juce::LookAndFeel_V4::drawLabel(g, label);
}

} // namespace vx
