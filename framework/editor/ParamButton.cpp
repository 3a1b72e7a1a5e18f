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

std::unique_ptr<juce::AccessibilityHandler> ParamButton::createAccessibilityHandler()
{
    class ToggleHandler : public juce::AccessibilityHandler
    {
    public:
        explicit ToggleHandler(ParamButton& owner)
            : AccessibilityHandler(
                  owner, juce::AccessibilityRole::toggleButton,
                  juce::AccessibilityActions()
                      .addAction(juce::AccessibilityActionType::press, [&owner] { owner.triggerClick(); })
                      .addAction(juce::AccessibilityActionType::toggle, [&owner] { owner.triggerClick(); }))
            , button(owner)
        {
        }

        juce::AccessibleState getCurrentState() const override
        {
            auto state = AccessibilityHandler::getCurrentState().withCheckable();
            return button.getToggleState() ? state.withChecked() : state;
        }

    private:
        ParamButton& button;
    };

    return std::make_unique<ToggleHandler>(*this);
}

} // namespace ambient
