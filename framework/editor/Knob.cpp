#include "framework/editor/Knob.h"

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

int roundEven(float value)
{
    return static_cast<int>(std::nearbyint(value));
}

// Binds the slider's range hooks to entry `index` of the processor's vary list.
void installRangeHooks(vx::VarySlider& slider, BaseProcessor& processor, int index, Knob& knob)
{
    auto& vary = processor.getVary();

    slider.getRange = [&vary, index] { return index < maxVaryParameters ? vary.getAmount(index) : 0.0f; };
    slider.setRange = [&vary, index](float range) { vary.setAmount(index, range); };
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

Knob::Knob(BaseProcessor& processor, const juce::String& parameterID, const juce::String& label)
{
    auto* parameter = processor.parameters.getParameter(parameterID);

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

    if (parameter != nullptr)
    {
        attachment = std::make_unique<juce::SliderParameterAttachment>(*parameter, slider, nullptr);
        slider.setDoubleClickReturnValue(true, parameter->convertFrom0to1(parameter->getDefaultValue()),
                                         juce::ModifierKeys::altModifier);
        integerValues = parameter->getNormalisableRange().interval >= 1.0f;
    }

    slider.addListener(this);
    slider.addMouseListener(this, false);

    auto help = ambient::getHelpText(effectName, parameterID);

    if (const auto index = processor.getVary().indexOf(parameterID); parameter != nullptr && index >= 0)
    {
        installRangeHooks(slider, processor, index, *this);
        startTimer(timerIntervalMs);
        help << rangeHelpSuffix;
    }

    vx::setHelp(*this, name, help);
    // Screen readers announce the slider: its title, value text and this description.
    slider.setDescription(help);
    slider.setHelpText(help);

    addAndMakeVisible(caption);
    addAndMakeVisible(slider);
}

Knob::~Knob()
{
    stopTimer();
    slider.removeListener(this);
    slider.removeMouseListener(this);
    attachment.reset();
}

void Knob::setRole(int role)
{
    geometry = vx::knobGeometry(role);
    geometrySet = true;
    getProperties().set(vx::keys::vxKnobRole, role);
    // The painter reads the role from the slider it draws.
    slider.getProperties().set(vx::keys::vxKnobRole, role);
    caption.setVisible(false);
    resized();
    repaint();
}

void Knob::setGeometry(const vx::KnobGeometry& newGeometry)
{
    geometry = newGeometry;
    geometrySet = true;
    resized();
    repaint();
}

void Knob::refreshCaption()
{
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

    if (geometrySet)
        repaint();
}

void Knob::sliderDragStarted(juce::Slider*)
{
    if (geometrySet)
        refreshCaption();
}

void Knob::timerCallback()
{
    slider.refresh();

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
    if (geometry.slotWidth <= 0.0f)
        return;

    const auto w = static_cast<float>(getWidth());
    const auto s = w / geometry.slotWidth;
    const auto d = roundEven(s * geometry.dialSize);

    slider.setBounds(roundEven((w - s * geometry.dialSize) / 2.0f), roundEven(s * geometry.dialTop), d, d);
    caption.setBounds(0, roundEven(s * geometry.captionTop), roundEven(w),
                      roundEven(s * geometry.captionHeight));
}

void Knob::resizedClassic()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto captionHeight = h / 7 < 13 ? 12 : h / 7;
    const auto shown = std::min(h, captionHeight);

    caption.setFont(vx::uiFont(0.86f * static_cast<float>(captionHeight)));
    caption.setBounds(0, h - shown, w, shown);

    const auto remaining = h - shown;
    const auto dial = std::min({static_cast<int>(4.4f * static_cast<float>(captionHeight)), remaining, w});
    slider.setBounds((w - dial) / 2, remaining - captionHeight / 5 - dial, dial, dial);
}

} // namespace ambient
