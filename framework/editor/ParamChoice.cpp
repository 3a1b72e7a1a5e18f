/*
 * Fills a drop-down list from a choice parameter and lets an attachment keep the selection and the
 * parameter in step. The items must be added before the attachment is made, since it selects an
 * item by its place in the list.
 */
#include "framework/editor/ParamChoice.h"

#include "framework/processor/BaseProcessor.h"
#include "framework/processor/EffectName.h"
#include "framework/processor/HelpTexts.h"
#include "toolkit/ComponentTags.h"
#include "toolkit/Fonts.h"
#include "toolkit/Palette.h"

#include <algorithm>

namespace ambient
{

ParamChoice::ParamChoice(BaseProcessor& processor, const juce::String& parameterID)
{
    auto* parameter = processor.parameters.getParameter(parameterID);
    const auto name = parameter != nullptr ? parameter->getName(32) : juce::String();

    // IDs start at 1 because a ComboBox keeps 0 for no selection. A parameter of another type
    // leaves the list empty.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(parameter))
        list.addItemList(choice->choices, 1);

    list.setJustificationType(juce::Justification::centred);
    list.setTitle(name);

    caption.setText(name, juce::dontSendNotification);
    caption.setJustificationType(juce::Justification::centred);
    caption.setColour(juce::Label::textColourId, vx::colours::textDim);
    caption.setAccessible(false);

    const auto help = ambient::getHelpText(effectName, parameterID);
    vx::setHelp(*this, name, help);
    list.setDescription(help);
    list.setHelpText(help);

    if (parameter != nullptr)
        attachment = std::make_unique<juce::ComboBoxParameterAttachment>(*parameter, list, nullptr);

    addAndMakeVisible(caption);
    addAndMakeVisible(list);
}

ParamChoice::~ParamChoice()
{
    attachment.reset();
}

void ParamChoice::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // A third of the height, between 12 and 20. At height 60 the caption takes 20, the list 1.6
    // times that, 32, and its top lies at 20 + (60 - 20 - 32) / 2 = 24.
    auto captionHeight = std::min(h / 3, 20);
    if (captionHeight < 13)
        captionHeight = 12;

    caption.setFont(vx::uiFont(0.85f * static_cast<float>(captionHeight)));

    // Under 12 pixels the caption takes the full height and the list gets none.
    const auto shown = std::min(h, captionHeight);
    caption.setBounds(0, 0, w, shown);

    const auto listHeight = std::min(static_cast<int>(1.6f * static_cast<float>(captionHeight)), h - shown);
    list.setBounds(0, shown + (h - shown - listHeight) / 2, w, listHeight);
}

} // namespace ambient
