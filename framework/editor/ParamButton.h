#pragma once

// The control of a switch parameter: a toggling text button bound to the parameter.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ambient
{

class BaseProcessor;

class ParamButton : public juce::TextButton
{
public:
    ParamButton(BaseProcessor& processor, const juce::String& parameterID, const juce::String& label);
    ~ParamButton() override;

    // Announced as a toggle (JUCE announces a toggling text button as a plain button).
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    std::unique_ptr<juce::ButtonParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParamButton)
};

} // namespace ambient
