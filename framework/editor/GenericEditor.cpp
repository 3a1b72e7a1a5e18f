/*
 * Builds one control for each ranged parameter and places them in a grid that makeGenericGrid
 * sizes by their number. The constructor fixes the grid and design size and then sets the window
 * size, which leads through EditorBase::resized to layoutContent. A control's index in the list is
 * its cell, so the grid follows parameter order.
 */
#include "framework/editor/GenericEditor.h"

#include "framework/editor/GenericGrid.h"
#include "framework/editor/Knob.h"
#include "framework/editor/ParamButton.h"
#include "framework/editor/ParamChoice.h"

namespace ambient
{
namespace
{

constexpr float minimumScale = 0.6f;
constexpr float maximumScale = 2.5f;

std::unique_ptr<juce::Component> makeControl(BaseProcessor& processor, juce::RangedAudioParameter& parameter)
{
    const auto id = parameter.getParameterID();

    if (dynamic_cast<juce::AudioParameterChoice*>(&parameter) != nullptr)
        return std::make_unique<ParamChoice>(processor, id);

    if (dynamic_cast<juce::AudioParameterBool*>(&parameter) != nullptr)
        return std::make_unique<ParamButton>(processor, id, juce::String());

    return std::make_unique<Knob>(processor, id, juce::String());
}

// Mirrors makeControl: a new control type needs a case here as well, or it is laid out as a knob.
GenericCellKind kindOf(const juce::Component& control)
{
    if (dynamic_cast<const ParamButton*>(&control) != nullptr)
        return GenericCellKind::button;
    if (dynamic_cast<const ParamChoice*>(&control) != nullptr)
        return GenericCellKind::choice;
    return GenericCellKind::knob;
}

int truncated(float factor, int size)
{
    return static_cast<int>(factor * static_cast<float>(size));
}

} // namespace

// Parameters that are not ranged are skipped and take up no cell.
GenericEditor::GenericEditor(BaseProcessor& owner)
    : EditorBase(owner)
{
    for (auto* parameter : owner.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
        {
            auto control = makeControl(owner, *ranged);
            addAndMakeVisible(*control);
            controls.push_back(std::move(control));
        }
    }

    const auto grid = makeGenericGrid(static_cast<int>(controls.size()));
    // Columns and design size must be set before setSize, whose resize callback reads them through
    // getScale and layoutContent.
    columns = grid.columns;
    rows = grid.rows;
    designWidth = grid.designWidth;
    designHeight = grid.designHeight;

    // The host resizes; this editor shows no corner resizer of its own.
    setResizable(true, false);
    setResizeLimits(truncated(minimumScale, designWidth), truncated(minimumScale, designHeight),
                    truncated(maximumScale, designWidth), truncated(maximumScale, designHeight));
    getConstrainer()->setFixedAspectRatio(static_cast<double>(designWidth) /
                                          static_cast<double>(designHeight));
    // Called here and not in the base constructor, where layoutContent is still pure virtual.
    // rememberSize stays false because initialiseLayout is not used, so this editor's size is not
    // stored.
    setSize(designWidth, designHeight);
}

GenericEditor::~GenericEditor() = default;

void GenericEditor::layoutContent(juce::Rectangle<int> contentArea)
{
    if (controls.empty())
        return;

    const auto s = getScale();

    for (size_t i = 0; i < controls.size(); ++i)
    {
        auto& control = *controls[i];
        control.setBounds(
            genericControlBounds(contentArea, s, columns, static_cast<int>(i), kindOf(control)));
    }
}

// Registers a lambda without captures, so nothing has to outlive this call; each editor is made
// from the processor passed in.
void GenericEditor::makeDefault()
{
    BaseProcessor::setDefaultEditor([](BaseProcessor& processor) -> juce::AudioProcessorEditor*
                                    { return new GenericEditor(processor); });
}

} // namespace ambient
