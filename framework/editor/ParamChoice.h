#pragma once

// A captioned drop-down list for a choice parameter, used by the generic editor.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ambient
{

class BaseProcessor;

class ParamChoice : public juce::Component
{
public:
    ParamChoice(BaseProcessor& processor, const juce::String& parameterID);
    ~ParamChoice() override;

    juce::ComboBox& getList() { return list; }
    juce::Label& getCaption() { return caption; }

    void resized() override;

private:
    juce::ComboBox list;
    juce::Label caption;
    std::unique_ptr<juce::ComboBoxParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParamChoice)
};

} // namespace ambient
