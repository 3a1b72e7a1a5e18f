/*
 * Builds the control for one layout cell, chosen by the parameter's type and the cell's own: a
 * button for a bool, a drop-down or segmented buttons for a choice, a knob for the rest.
 * `createCellControl` looks up the parameter and its texts, makes and attaches the control, then
 * binds it to the cell and has `describe` pass the texts on as help and to screen readers.
 */
#include "layout_editor/ControlFactory.h"

#include "framework/editor/Knob.h"
#include "framework/editor/ParamButton.h"
#include "framework/processor/BaseProcessor.h"
#include "framework/processor/EffectName.h"
#include "framework/processor/HelpTexts.h"
#include "toolkit/ChoiceButtons.h"
#include "toolkit/ComponentTags.h"
#include "toolkit/KnobGeometry.h"
#include "toolkit/PropertyKeys.h"
#include "toolkit/layout/LayoutBinding.h"
#include "toolkit/layout/LayoutDescription.h"

namespace effect_layout
{
namespace
{

std::unique_ptr<juce::ComboBox> makeDropDown(const juce::AudioParameterChoice& parameter)
{
    auto list = std::make_unique<juce::ComboBox>();
    // Item IDs start at 1 because a ComboBox keeps 0 for nothing selected.
    list->addItemList(parameter.choices, 1);
    list->getProperties().set(vx::keys::vxBoxed, true);
    list->setJustificationType(juce::Justification::centred);
    return list;
}

void describe(juce::Component& control, const juce::String& name, const juce::String& help)
{
    vx::setHelp(control, name, help);
    // Screen readers: the knob is announced through its slider, everything else directly.
    auto& target = [&]() -> juce::Component&
    {
        if (auto* knob = dynamic_cast<ambient::Knob*>(&control))
            return knob->getSlider();
        return control;
    }();
    target.setTitle(name);
    target.setDescription(help);
    target.setHelpText(help);
}

} // namespace

// The number goes to both `setRole` and `vx::knobGeometry`, so the two must agree on its meaning.
int knobRoleForRow(int rowKind)
{
    if (rowKind == vx::layout::RowKind::large)
        return 0;
    if (rowKind == vx::layout::RowKind::small)
        return 2;
    return 1;
}

CellControl createCellControl(ambient::BaseProcessor& processor, const vx::layout::Cell& cell,
                              const LabelOverrides& labelOverrides)
{
    CellControl made;
    auto* parameter = processor.parameters.getParameter(cell.name);

    // A cell that names no parameter gives an empty result, so callers must check `component`
    // before using it.
    if (parameter == nullptr)
        return made;

    const auto& id = cell.name;
    const auto overridden = labelOverrides.find(id);
    const auto label = overridden != labelOverrides.end() ? overridden->second : parameter->getName(32);
    auto help = ambient::getHelpText(ambient::effectName, id);

    if (dynamic_cast<juce::AudioParameterBool*>(parameter) != nullptr)
    {
        made.component = std::make_unique<ambient::ParamButton>(processor, id, label);
    }
    else if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(parameter);
             choice != nullptr && cell.type != vx::layout::CellType::knob)
    {
        if (choice->choices.size() > maxSegmentedChoices || cell.type == vx::layout::CellType::dropDown)
        {
            auto list = makeDropDown(*choice);
            // The attachment refers to the list, so it must be destroyed first; moving the pointer
            // below leaves the list itself where it is.
            made.attachment = std::make_unique<juce::ComboBoxParameterAttachment>(*parameter, *list, nullptr);
            made.component = std::move(list);
        }
        else
        {
            auto buttons = std::make_unique<vx::ChoiceButtons>(choice->choices);
            buttons->attach(*parameter, cell.name);
            made.component = std::move(buttons);
        }
    }
    else
    {
        auto knob = std::make_unique<ambient::Knob>(processor, id, label);
        const auto role = knobRoleForRow(cell.rowKind);
        knob->setRole(role);
        auto geometry = vx::knobGeometry(role);
        geometry.slotWidth = cell.w;
        knob->setGeometry(geometry);

        // A choice shown as a knob gets no suffix, since the vary engine indexes only float and
        // integer parameters.
        if (processor.getVary().indexOf(id) >= 0)
            help << ambient::Knob::rangeHelpSuffix;

        made.component = std::move(knob);
    }

    vx::layout::bindToCell(*made.component, id, {});
    // Announces the parameter's own name, even where an override changed the visible label.
    describe(*made.component, parameter->getName(64), help);
    return made;
}

} // namespace effect_layout
