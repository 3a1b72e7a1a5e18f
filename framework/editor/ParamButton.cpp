/*
 * Binds a toggling button to one parameter and decides at the press where the mouse goes. An
 * ordinary press runs through TextButton and reaches the parameter by the attachment; a menu press
 * opens the context menu and is withheld from TextButton until its release. A reset from the menu
 * goes through the undoable helper instead of a click.
 */
#include "framework/editor/ParamButton.h"

#include "framework/editor/ControlMenu.h"
#include "framework/editor/ParameterEdit.h"
#include "framework/processor/BaseProcessor.h"
#include "framework/processor/EffectName.h"
#include "framework/processor/HelpTexts.h"
#include "toolkit/ComponentTags.h"

#include <utility>

namespace ambient
{

ParamButton::ParamButton(BaseProcessor& owner, const juce::String& parameterID, const juce::String& label)
    : processor(owner)
    , parameter(owner.parameters.getParameter(parameterID))
{
    // With an unknown ID the text is the label, even if empty, and the button toggles without
    // driving a parameter.
    setButtonText(label.isNotEmpty() || parameter == nullptr ? label : parameter->getName(32));
    setClickingTogglesState(true);
    setWantsKeyboardFocus(true);

    const auto help = ambient::getHelpText(effectName, parameterID);
    vx::setHelp(*this, getButtonText(), help);
    if (parameter != nullptr)
        vx::setHelpHint(*this, "Right-click: reset");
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
    // Released while the button it is attached to is still whole.
    attachment.reset();
}

juce::PopupMenu ParamButton::createMenu()
{
    auto menu = controlMenu::build({});
    controlMenu::appendHostItems(menu, *this, parameter);
    return menu;
}

void ParamButton::handleMenuChoice(int itemID)
{
    // Any other ID that arrives here is ignored.
    if (parameter != nullptr && itemID == controlMenu::resetToDefault)
        resetParameterAsEdit(processor, *parameter);
}

void ParamButton::mouseDown(const juce::MouseEvent& e)
{
    // Kept for the whole press, because the modifiers can change before the release: on macOS
    // Ctrl+click counts as a menu press, and Ctrl may be let go first.
    menuPress = e.mods.isPopupMenu();
    if (!menuPress)
    {
        juce::TextButton::mouseDown(e);
        return;
    }
    showContextMenu();
}

void ParamButton::showContextMenu()
{
    if (parameter != nullptr)
        controlMenu::show(createMenu(), *this, [this](int itemID) { handleMenuChoice(itemID); });
}

void ParamButton::mouseDrag(const juce::MouseEvent& e)
{
    // TextButton never saw a menu press begin, so it must not see its drag either; it could
    // otherwise show the button as held down.
    if (!menuPress)
        juce::TextButton::mouseDrag(e);
}

// The press that opened the menu must not toggle the switch when it is released.
void ParamButton::mouseUp(const juce::MouseEvent& e)
{
    // Reads the flag and clears it in one step, so the next press starts as an ordinary one.
    if (!std::exchange(menuPress, false))
        juce::TextButton::mouseUp(e);
}

std::unique_ptr<juce::AccessibilityHandler> ParamButton::createAccessibilityHandler()
{
    class ToggleHandler : public juce::AccessibilityHandler
    {
    public:
        // Both actions trigger a click, so a screen reader changes the parameter by the same path
        // as the mouse.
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
            // The toggle state is read at each query, so the answer follows changes made by the
            // host too.
            auto state = AccessibilityHandler::getCurrentState().withCheckable();
            return button.getToggleState() ? state.withChecked() : state;
        }

    private:
        ParamButton& button;
    };

    return std::make_unique<ToggleHandler>(*this);
}

} // namespace ambient
