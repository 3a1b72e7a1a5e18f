#pragma once

// Makes the control a layout cell asks for: a switch button, a drop-down list, segmented choice
// buttons or a knob sized for the cell's row, tagged with its parameter and help texts.

#include "toolkit/layout/LayoutResult.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

namespace ambient
{
class BaseProcessor;
}

namespace effect_layout
{

// Caption texts that replace a parameter's own name, by parameter ID.
using LabelOverrides = std::map<juce::String, juce::String>;

struct CellControl
{
    std::unique_ptr<juce::Component> component;                    // null: the cell names no parameter
    std::unique_ptr<juce::ComboBoxParameterAttachment> attachment; // drop-down lists only
};

// Choice parameters with more choices than this always get a drop-down list.
constexpr int maxSegmentedChoices = 5;

// Knob role for a layout row kind: large 0, small 2, anything else 1.
int knobRoleForRow(int rowKind);

CellControl createCellControl(ambient::BaseProcessor& processor, const vx::layout::Cell& cell,
                              const LabelOverrides& labelOverrides);

} // namespace effect_layout
