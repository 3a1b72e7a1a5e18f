#pragma once

// The control of a switch parameter: a toggling text button bound to the parameter. A right-click
// opens its menu (reset, the host's items) instead of toggling it.

#include "framework/editor/ControlMenu.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ambient
{

class BaseProcessor;

class ParamButton : public juce::TextButton, public ContextMenuTarget
{
public:
    ParamButton(BaseProcessor& processor, const juce::String& parameterID, const juce::String& label);
    ~ParamButton() override;

    // Announced as a toggle (JUCE announces a toggling text button as a plain button).
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    juce::PopupMenu createMenu();
    void showContextMenu() override;
    void handleMenuChoice(int itemID);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    BaseProcessor& processor;
    juce::RangedAudioParameter* parameter = nullptr;
    std::unique_ptr<juce::ButtonParameterAttachment> attachment;
    bool menuPress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParamButton)
};

} // namespace ambient
