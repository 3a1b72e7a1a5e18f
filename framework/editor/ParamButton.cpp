#include "framework/editor/ParamButton.h"

#include "framework/processor/BaseProcessor.h"
#include "framework/processor/EffectName.h"
#include "framework/processor/HelpTexts.h"
#include "toolkit/ComponentTags.h"

namespace ambient
{

ParamButton::ParamButton(BaseProcessor& processor, const juce::String& parameterID, const juce::String& label)
{
    auto* parameter = processor.parameters.getParameter(parameterID);

    setButtonText(label.isNotEmpty() || parameter == nullptr ? label : parameter->getName(32));
    setClickingTogglesState(true);
    setWantsKeyboardFocus(true);

    const auto help = ambient::getHelpText(effectName, parameterID);
    vx::setHelp(*this, getButtonText(), help);
    // For screen readers; a tooltip would also pop up over the help bar.
    setTitle(getButtonText());
    setDescription(help);
    setHelpText(help);

    if (parameter != nullptr)
    {
        // The value-tree state has no undo manager, so the attachment records nothing for undo.
        attachment = std::make_unique<juce::ButtonParameterAttachment>(*parameter, *this, nullptr);
        attachment->sendInitialUpdate();
    }
}

ParamButton::~ParamButton()
{
    attachment.reset();
}

} // namespace ambient
