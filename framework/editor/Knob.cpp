/*
 * Ties one parameter to a rotary slider, a caption that switches between name and value, and a box
 * for typing. A drag reaches the parameter through the slider attachment, a keyboard step through
 * a bare host gesture, and a typed value or reset through the undoable helpers. When the parameter
 * is in the processor's vary list, the slider also gets hooks to its random range and a timer
 * refreshes it. The knob starts in the classic layout; setRole or setGeometry sets geometrySet,
 * and from then on resizing and painting scale the geometry by the knob's width.
 */
#include "framework/editor/Knob.h"

#include "framework/editor/ControlMenu.h"
#include "framework/editor/EditorBase.h"
#include "framework/editor/ParameterEdit.h"
#include "framework/editor/TypedValue.h"
#include "framework/processor/BaseProcessor.h"
#include "framework/processor/EffectName.h"
#include "framework/processor/HelpTexts.h"
#include "toolkit/ComponentTags.h"
#include "toolkit/Fonts.h"
#include "toolkit/KnobReadout.h"
#include "toolkit/Palette.h"
#include "toolkit/PropertyKeys.h"

#include <algorithm>
#include <cmath>

namespace ambient
{
namespace
{

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundEven(float value)
{
    return static_cast<int>(std::nearbyint(value));
}

// Binds the slider's range hooks to entry `index` of the processor's vary list.
void installRangeHooks(vx::VarySlider& slider, BaseProcessor& processor, int index, Knob& knob)
{
    // The hooks hold references to the processor, its vary list and the knob, so these must
    // outlive any call the slider makes through them.
    auto& vary = processor.getVary();

    // An index beyond the list's limit reads as a range of 0, which refreshCaption treats as
    // having no range to show.
    slider.getRange = [&vary, index] { return index < maxVaryParameters ? vary.getAmount(index) : 0.0f; };
    slider.setRange = [&vary, index](float range) { vary.setAmount(index, range); };
    // pushUndoState runs once before the first setRange of an edit and once after the last, so the
    // two calls bracket the whole edit.
    slider.onRangeEditStart = [&processor] { processor.pushUndoState(); };
    slider.onRangeEditEnd = [&processor, &knob]
    {
        processor.pushUndoState();
        processor.sendChangeMessage();
        knob.refreshCaption();
    };
    slider.getLiveOffset = [&vary, index]
    { return index < maxVaryParameters ? vary.getOffset(index) : 0.0f; };
}

} // namespace

Knob::Knob(BaseProcessor& owner, const juce::String& parameterID, const juce::String& label)
    : processor(owner)
    , parameter(owner.parameters.getParameter(parameterID))
{
    // A given label wins over the parameter's own name, which is asked for in at most 32
    // characters. With an unknown ID and no label the name stays empty.
    name = label.isNotEmpty() || parameter == nullptr ? label : parameter->getName(maxNameLength);

    caption.setText(name, juce::dontSendNotification);
    caption.setJustificationType(juce::Justification::centred);
    caption.setInterceptsMouseClicks(false, false);
    caption.setColour(juce::Label::textColourId, vx::colours::caption);
    // The slider announces the name; the caption would only repeat it.
    caption.setAccessible(false);

    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider.setName(name);
    slider.setTitle(name);
    slider.setWantsKeyboardFocus(true);

    // An unknown parameter ID leaves a dial with no attachment, menu or keyboard hook; the other
    // methods check for null for the same reason.
    if (parameter != nullptr)
    {
        attachment = std::make_unique<juce::SliderParameterAttachment>(*parameter, slider, nullptr);
        // The attachment has given the slider the parameter's own range, so the default must be
        // converted from 0 to 1 into plain units here.
        slider.setDoubleClickReturnValue(true, parameter->convertFrom0to1(parameter->getDefaultValue()),
                                         juce::ModifierKeys::altModifier);
        // A step of 1 or more counts as whole numbers; a step of 0.5, or 0 for a continuous range,
        // does not.
        integerValues = parameter->getNormalisableRange().interval >= 1.0f;
        slider.onContextMenu = [this] { showMenu(); };
        slider.onKeyboardValue = [this](double value) { setValueInGesture(value); };
    }

    slider.addListener(this);
    // The dial covers part of the knob and takes the mouse there, so its enter, exit and release
    // events are also sent here to keep the caption right.
    slider.addMouseListener(this, false);

    auto help = ambient::getHelpText(effectName, parameterID);

    // The range suffix must join the help text before it is handed to setHelp and the slider
    // below. Knobs outside the vary list never start the timer.
    if (const auto index = processor.getVary().indexOf(parameterID); parameter != nullptr && index >= 0)
    {
        installRangeHooks(slider, processor, index, *this);
        startTimer(timerIntervalMs);
        help << rangeHelpSuffix;
    }

    vx::setHelp(*this, name, help);
    if (parameter != nullptr)
        vx::setHelpHint(*this, slider.hasRangeFeatures() ? rangeMenuHint : menuHint);
    // Screen readers announce the slider: its title, value text and this description.
    slider.setDescription(help);
    slider.setHelpText(help);

    valueEntry.setJustification(juce::Justification::centred);
    valueEntry.setTitle(name);
    valueEntry.onReturnKey = [this] { applyTypedValue(valueEntry.getText()); };
    valueEntry.onEscapeKey = [this] { closeValueEntry(); };
    valueEntry.onFocusLost = [this] { closeValueEntry(); };
    valueEntry.onClickOutside = [this] { closeValueEntry(); };
    // The dial is what JUCE hands the keys back to when the window regains the focus the menu's window
    // took: they belong to the box while it is open, before any key comes in.
    slider.onFocusGained = [this] { valueEntry.takeKeysBack(); };

    addAndMakeVisible(caption);
    addAndMakeVisible(slider);
    // Added last so it lies above dial and caption, and left invisible until showValueEntry opens
    // it.
    addChildComponent(valueEntry);
}

Knob::~Knob()
{
    // Timer and listeners stop first so that no callback reaches a knob being torn down, and the
    // attachment goes while its slider still exists.
    stopTimer();
    slider.removeListener(this);
    slider.removeMouseListener(this);
    attachment.reset();
}

void Knob::setRole(int role)
{
    geometry = vx::knobGeometry(role);
    // Must be set before resized, which picks the layout by this flag.
    geometrySet = true;
    getProperties().set(vx::keys::vxKnobRole, role);
    // The painter reads the role from the slider it draws.
    slider.getProperties().set(vx::keys::vxKnobRole, role);
    // The label is hidden but still in use: it holds the text that paint draws and the bounds of
    // the readout.
    caption.setVisible(false);
    resized();
    repaint();
}

void Knob::setGeometry(const vx::KnobGeometry& newGeometry)
{
    geometry = newGeometry;
    geometrySet = true;
    // Called directly because a new geometry does not change the knob's bounds, so JUCE would not
    // call it.
    resized();
    repaint();
}

void Knob::refreshCaption()
{
    // A range edit takes precedence over hovering, and hovering over the plain name. While
    // hovered, holding Alt shows the range instead of the value, but only if the range is above 0.
    // hasRangeFeatures is tested before getRange because the hook is installed only for vary
    // parameters.
    const auto hovered = slider.isMouseOverOrDragging();
    juce::String text;

    if (slider.rangeEdit)
        text = slider.rangeText();
    else if (hovered)
        text = slider.hasRangeFeatures() && slider.getRange() > 0.0f &&
                       juce::ModifierKeys::currentModifiers.isAltDown()
                   ? slider.rangeText()
                   : slider.getTextFromValue(slider.getValue());
    else
        text = name;

    caption.setText(text, juce::dontSendNotification);
    caption.setColour(juce::Label::textColourId, hovered ? vx::colours::text : vx::colours::caption);

    // With a geometry the text is drawn by paint, so changing the label alone would leave the old
    // readout on screen.
    if (geometrySet)
        repaint();
}

juce::PopupMenu Knob::createMenu()
{
    auto menu = controlMenu::build({parameter != nullptr, slider.hasRangeFeatures(),
                                    slider.hasRangeFeatures() ? slider.getRange() : 0.0f});
    controlMenu::appendHostItems(menu, *this, parameter);
    return menu;
}

void Knob::showMenu()
{
    if (parameter != nullptr)
        controlMenu::show(createMenu(), slider, [this](int itemID) { handleMenuChoice(itemID); });
}

void Knob::handleMenuChoice(int itemID)
{
    if (parameter == nullptr)
        return;

    // Range items are numbered upward from firstRangeStep, so firstRangeStep + 2 picks
    // rangeSteps[2]. An ID that matches no branch, such as one outside the list, does nothing; the
    // bounds test must come before the cast to size_t.
    const int step = itemID - controlMenu::firstRangeStep;

    if (itemID == controlMenu::typeValue)
        showValueEntry();
    else if (itemID == controlMenu::resetToDefault)
        resetParameterAsEdit(processor, *parameter);
    else if (itemID == controlMenu::drawRange)
        slider.armRangeDraw();
    else if (step >= 0 && step < static_cast<int>(controlMenu::rangeSteps.size()))
        slider.setRangeAsEdit(controlMenu::rangeSteps[(size_t)step]);
}

juce::Rectangle<int> Knob::readoutArea() const
{
    if (!geometrySet || geometry.slotWidth <= 0.0f)
        return caption.getBounds();

    const auto w = static_cast<float>(getWidth());
    const auto s = w / geometry.slotWidth;
    const auto area = juce::Rectangle<float>(0.0f, s * geometry.captionTop, w, s * geometry.captionHeight);
    // The box grows around the caption strip's centre to at least 1.5 times the font height: a 12
    // pixel strip with a 10 pixel font becomes 15 high, 1.5 more above and below. Clipping to the
    // knob keeps it from being cut off at the edge.
    return area.withSizeKeepingCentre(w, juce::jmax(area.getHeight(), 1.5f * vx::readoutFontHeight(s)))
        .getSmallestIntegerContainer()
        .getIntersection(getLocalBounds());
}

void Knob::showValueEntry()
{
    if (parameter == nullptr)
        return;

    const auto area = readoutArea();
    // The classic layout has no slot width to scale by, so the font is taken at scale 1.
    const float s =
        geometrySet && geometry.slotWidth > 0.0f ? static_cast<float>(getWidth()) / geometry.slotWidth : 1.0f;
    valueEntry.setFont(vx::monoFont(vx::readoutFontHeight(s), true));
    valueEntry.setIndents(0, 0);
    valueEntry.setBorder({});
    valueEntry.open(area, parameter->getCurrentValueAsText());
}

bool Knob::applyTypedValue(const juce::String& text)
{
    if (parameter == nullptr)
        return false;

    const auto value = readTypedValue(*parameter, text);
    if (!value.has_value())
    {
        // Left open with the text marked, so the next keystroke replaces it.
        valueEntry.selectAll();
        if (auto* editor = findParentComponentOfClass<EditorBase>())
            editor->getHelpBar().showNotice(name, "\"" + text.trim() + "\" is not a value of " + name +
                                                      "; for example " + parameter->getCurrentValueAsText() +
                                                      " (Escape leaves it as it is)");
        return false;
    }

    // The text is already parsed, so the box can close and clear any notice before the value
    // changes. The value is normalised, as setParameterAsEdit passes it on unconverted.
    closeValueEntry();
    setParameterAsEdit(processor, *parameter, *value);
    return true;
}

void Knob::closeValueEntry()
{
    // Return, Escape, lost focus and a click outside can all lead here, and one may set off
    // another; the check turns a repeated close into nothing.
    if (!valueEntry.isVisible())
        return;

    // JUCE expects a component to be showing when it grabs the keyboard focus, hence the check on
    // the dial.
    if (valueEntry.close() && slider.isShowing())
        slider.grabKeyboardFocus();
    if (auto* editor = findParentComponentOfClass<EditorBase>())
        editor->getHelpBar().clearNotice();
    refreshCaption();
}

// Keyboard steps are one gesture each for the host; like a drag, the next undo snapshot takes them.
void Knob::setValueInGesture(double plainValue)
{
    if (parameter == nullptr)
        return;

    parameter->beginChangeGesture();
    // The slider works in plain units and the host in 0 to 1: on a linear range of 0 to 200, 50 is
    // sent as 0.25.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(static_cast<float>(plainValue)));
    parameter->endChangeGesture();
}

void Knob::sliderDragStarted(juce::Slider*)
{
    if (geometrySet)
        refreshCaption();
}

void Knob::timerCallback()
{
    slider.refresh();

    // Drawing a range leaves the slider's value alone, so sliderValueChanged does not report it
    // and the caption has to be polled here.
    if (slider.rangeEdit)
        refreshCaption();
}

void Knob::paint(juce::Graphics& g)
{
    if (!geometrySet || geometry.slotWidth <= 0.0f)
        return;

    const auto w = static_cast<float>(getWidth());
    const auto s = w / geometry.slotWidth;
    vx::drawKnobReadout(g, {0.0f, s * geometry.captionTop, w, s * geometry.captionHeight}, s, slider,
                        caption.getText(), integerValues);
}

void Knob::resized()
{
    if (geometrySet)
        resizedLayout();
    else
        resizedClassic();
}

void Knob::resizedLayout()
{
    // A geometry without a slot width gives no scale, and dividing by it would fail; the children
    // keep their bounds.
    if (geometry.slotWidth <= 0.0f)
        return;

    const auto w = static_cast<float>(getWidth());
    const auto s = w / geometry.slotWidth;
    // Only the width sets the scale. With a slot of 100 and a dial of 60, a knob 150 wide has
    // scale 1.5, a dial of 90 and a left edge at (150 - 90) / 2 = 30.
    const auto d = roundEven(s * geometry.dialSize);

    slider.setBounds(roundEven((w - s * geometry.dialSize) / 2.0f), roundEven(s * geometry.dialTop), d, d);
    caption.setBounds(0, roundEven(s * geometry.captionTop), roundEven(w),
                      roundEven(s * geometry.captionHeight));
}

void Knob::resizedClassic()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // A seventh of the height, but at least 12. A knob 100 wide and 140 high gets a caption of 20,
    // leaving 120; the dial is the smallest of 88, 120 and 100, so 88, placed at x 6 and y 120 - 4
    // - 88 = 28.
    const auto captionHeight = h / 7 < 13 ? 12 : h / 7;
    // Below 12 pixels of height the caption takes all there is and the dial shrinks to nothing.
    const auto shown = std::min(h, captionHeight);

    caption.setFont(vx::uiFont(0.86f * static_cast<float>(captionHeight)));
    caption.setBounds(0, h - shown, w, shown);

    const auto remaining = h - shown;
    const auto dial = std::min({static_cast<int>(4.4f * static_cast<float>(captionHeight)), remaining, w});
    slider.setBounds((w - dial) / 2, remaining - captionHeight / 5 - dial, dial, dial);
}

} // namespace ambient
