#pragma once

// The choices of a choice parameter as one row of connected text buttons, exactly one selected.

#include "toolkit/layout/ParameterView.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace vx
{

class ChoiceButtons : public juce::Component, public layout::ParameterView
{
public:
    explicit ChoiceButtons(const juce::StringArray& choices);
    ~ChoiceButtons() override;

    // Shows this choice as selected (out of range: none), without notifying anyone.
    void select(int index);
    int getSelected() const { return selected; }

    // Follows the parameter from now on and sets it on clicks; tags this component for the layout.
    void attach(juce::RangedAudioParameter& parameter, const juce::String& cellName);

    int getNumButtons() const { return static_cast<int>(buttons.size()); }
    juce::TextButton& getButton(int index) { return *buttons[static_cast<size_t>(index)]; }

    void resized() override;

    // The selected index, whatever the key, while attached.
    std::optional<juce::var> viewValue(const juce::Identifier& key) const override;

private:
    void clicked(int index);

    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    int selected = 0;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChoiceButtons)
};

} // namespace vx
