#include "toolkit/ChoiceButtons.h"

#include "toolkit/PropertyKeys.h"
#include "toolkit/layout/LayoutBinding.h"

#include <cmath>

namespace vx
{

ChoiceButtons::ChoiceButtons(const juce::StringArray& choices)
{
    const int n = choices.size();
    for (int i = 0; i < n; ++i)
    {
        auto button = std::make_unique<juce::TextButton>(choices[i]);
        // Shows a toggle state, but only select() changes it: a click must not deselect.
        button->setToggleable(true);
        button->setClickingTogglesState(false);
        button->getProperties().set(keys::vxCompactChoice, true);

        int edges = 0;
        if (i < n - 1)
            edges |= juce::Button::ConnectedOnRight;
        if (i > 0)
            edges |= juce::Button::ConnectedOnLeft;
        button->setConnectedEdges(edges);

        button->onClick = [this, i] { clicked(i); };
        addAndMakeVisible(*button);
        buttons.push_back(std::move(button));
    }

    if (!buttons.empty())
        select(0);
}

// The attachment goes first so no parameter callback can reach half-destroyed buttons.
ChoiceButtons::~ChoiceButtons()
{
    attachment.reset();
}

void ChoiceButtons::select(int index)
{
    selected = index;
    getProperties().set(keys::vxChoiceValue, index);
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState(static_cast<int>(i) == index, juce::dontSendNotification);
}

void ChoiceButtons::attach(juce::RangedAudioParameter& parameter, const juce::String& cellName)
{
    layout::bindToCell(*this, parameter.getParameterID(), cellName);

    attachment.reset();
    attachment = std::make_unique<juce::ParameterAttachment>(
        parameter, [this](float value) { select(static_cast<int>(std::lrint(value))); });
    attachment->sendInitialUpdate();
}

void ChoiceButtons::clicked(int index)
{
    select(index);
    if (attachment != nullptr)
        attachment->setValueAsCompleteGesture(static_cast<float>(index));
}

void ChoiceButtons::resized()
{
    const auto n = buttons.size();
    if (n == 0)
        return;

    // Edges from the rounded multiples of W/n, so the segments tile the row with no gap and the
    // rounding spreads evenly (100 over three gives 33, 34, 33).
    const double width = getWidth();
    const int height = getHeight();
    for (size_t i = 0; i < n; ++i)
    {
        const auto x0 =
            static_cast<int>(std::nearbyint(static_cast<double>(i) * width / static_cast<double>(n)));
        const auto x1 =
            static_cast<int>(std::nearbyint(static_cast<double>(i + 1) * width / static_cast<double>(n)));
        buttons[i]->setBounds(x0, 0, x1 - x0, height);
    }
}

std::optional<juce::var> ChoiceButtons::viewValue(const juce::Identifier&) const
{
    if (attachment == nullptr)
        return std::nullopt;
    return juce::var(selected);
}

} // namespace vx
