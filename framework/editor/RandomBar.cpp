/*
 * Passes clicks, drags and typed text on to the processor and shows what the processor then
 * reports. Writes leave through the controls' callbacks; reads come back through refresh, which
 * sets values without notification so that showing a value never writes it back. The amount has
 * two controls, a slider in the classic arrangement and an editable label in the compact one, and
 * useLayout switches from the first to the second with no way back.
 */
#include "framework/editor/RandomBar.h"

#include "framework/editor/AccessibleHelp.h"
#include "toolkit/Fonts.h"
#include "toolkit/Palette.h"
#include "toolkit/PropertyKeys.h"

#include <cmath>

namespace ambient
{
namespace
{
constexpr float amountTrackAlpha = 0.45f;

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int roundEven(float value)
{
    return static_cast<int>(std::nearbyint(value));
}

// Presents the label to screen readers as editable text: pressing it opens the editor, and the
// text interface sets a value without opening it. The reference to the label stays valid because
// the component owns its handler.
class AmountAccessibility : public juce::AccessibilityHandler
{
public:
    explicit AmountAccessibility(juce::Label& owner)
        : juce::AccessibilityHandler(
              owner, juce::AccessibilityRole::editableText,
              juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press,
                                                     [&owner] { owner.showEditor(); }),
              Interfaces{std::make_unique<AmountText>(owner)})
    {
    }

private:
    class AmountText : public juce::AccessibilityTextValueInterface
    {
    public:
        explicit AmountText(juce::Label& owner)
            : label(owner)
        {
        }

        bool isReadOnly() const override { return false; }
        juce::String getCurrentValueAsString() const override { return label.getText(); }
        void setValueAsString(const juce::String& text) override
        {
            // The notification is what triggers onTextChange and so brings the amount to the
            // processor. Without it, the next refresh would put the old text back.
            label.setText(text, juce::sendNotification);
        }

    private:
        juce::Label& label;
    };
};
} // namespace

// Return opens the editor only while none is open; all other keys keep the label's usual
// behaviour.
bool AmountLabel::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::returnKey) && !isBeingEdited())
    {
        showEditor();
        return true;
    }
    return juce::Label::keyPressed(key);
}

std::unique_ptr<juce::AccessibilityHandler> AmountLabel::createAccessibilityHandler()
{
    return std::make_unique<AmountAccessibility>(*this);
}

RandomBar::RandomBar(BaseProcessor& p)
    : processor(p)
{
    addAndMakeVisible(undoButton);
    addAndMakeVisible(redoButton);
    addAndMakeVisible(randomButton);
    undoButton.onClick = [this] { processor.undo(); };
    redoButton.onClick = [this] { processor.redo(); };
    randomButton.onClick = [this] { processor.randomize(); };
    // Icon buttons stay out of the Tab order by default; these are the bar's main controls.
    undoButton.setWantsKeyboardFocus(true);
    redoButton.setWantsKeyboardFocus(true);
    describeControl(undoButton, "Undo", "Go back to the previous settings");
    describeControl(redoButton, "Redo", "Go forward again");
    describeControl(randomButton, "Random", "Randomize around the current settings");
    // An icon says less than a word: the icon buttons name themselves when the pointer rests on them.
    for (auto* button : {&undoButton, &redoButton})
        button->setTooltip(button->getTitle());

    amountSlider.setSliderStyle(juce::Slider::LinearBar);
    // The slider works in whole percent and the processor in 0 to 1, so values are multiplied by
    // 100 on the way in and by 0.01 on the way out: 0.35 shows as 35 %.
    amountSlider.setRange(0.0, 100.0, 1.0);
    amountSlider.setTextValueSuffix(" %");
    amountSlider.setValue(processor.getRandomAmount() * 100.0, juce::dontSendNotification);
    amountSlider.setColour(juce::Slider::trackColourId, vx::colours::vary.withAlpha(amountTrackAlpha));
    amountSlider.setColour(juce::Slider::textBoxTextColourId, vx::colours::textOnDark);
    amountSlider.setWantsKeyboardFocus(true);
    amountSlider.onValueChange = [this]
    { processor.setRandomAmount(static_cast<float>(amountSlider.getValue() * 0.01)); };
    describeControl(amountSlider, "Random amount", "How far each control can move from its current value");
    addAndMakeVisible(amountSlider);

    // Item IDs are the division's index plus 1, because a ComboBox uses 0 for no selection.
    // refresh and varyRateChosen convert with the same offset.
    const auto& divisions = getNoteDivisions();
    for (size_t i = 0; i < divisions.size(); ++i)
        varyRateList.addItem("Vary " + divisions[i].name, static_cast<int>(i) + 1);
    varyRateList.getProperties().set(vx::keys::vxBoxed, true);
    varyRateList.setJustificationType(juce::Justification::centred);
    varyRateList.onChange = [this] { varyRateChosen(); };
    describeControl(varyRateList, "Vary rate",
                    "How often the random range of each knob (Alt+drag on a knob) picks a new value, in "
                    "time with the song");
    addAndMakeVisible(varyRateList);

    processor.addChangeListener(this);
    startTimer(refreshMs);
    refresh();
}

RandomBar::~RandomBar()
{
    // The processor would otherwise keep a pointer to a deleted bar. The timer stops in its own
    // destructor.
    processor.removeChangeListener(this);
}

void RandomBar::varyRateChosen()
{
    const int id = varyRateList.getSelectedId();
    auto& vary = processor.getVary();

    // Leaves when nothing is selected or the rate is already the current one, so that no undo step
    // is made for no change.
    if (id < 1 || id == vary.getRate() + 1)
        return;

    processor.performUndoable([&vary, id] { vary.setRate(id - 1); });
}

// "35 %" gives 0.35, "250" is limited to 1 and "-5" to 0. Text without a number reads as 0.
float RandomBar::amountFromText(const juce::String& text)
{
    // getDoubleValue reads the leading number (spaces and a sign allowed) and ignores the rest.
    return juce::jlimit(0.0f, 1.0f, static_cast<float>(text.getDoubleValue() * 0.01));
}

void RandomBar::refresh()
{
    undoButton.setEnabled(processor.canUndo());
    redoButton.setEnabled(processor.canRedo());

    const float amount = processor.getRandomAmount();
    amountSlider.setValue(amount * 100.0, juce::dontSendNotification);

    const int rateID = processor.getVary().getRate() + 1;
    // A hidden list is left alone, as it is in the compact arrangement, which reserves no room for
    // it.
    if (varyRateList.isVisible() && varyRateList.getSelectedId() != rateID)
        varyRateList.setSelectedId(rateID, juce::dontSendNotification);

    // Skipped during editing, or the timer would overwrite what the user is typing within 250 ms.
    if (layoutMode && !amountLabel.isBeingEdited())
        amountLabel.setText(juce::String(roundEven(amount * 100.0f)) + " %", juce::dontSendNotification);
}

// layoutMode is set first because refresh fills the label only in that mode. The slider is hidden
// but still kept up to date.
void RandomBar::useLayout()
{
    layoutMode = true;
    amountSlider.setVisible(false);

    // No editing on a single click, editing on a double click, and typed text is kept when the
    // editor loses the focus.
    amountLabel.setEditable(false, true, false);
    amountLabel.setJustificationType(juce::Justification::centred);
    amountLabel.setBorderSize({});
    amountLabel.onTextChange = [this] { processor.setRandomAmount(amountFromText(amountLabel.getText())); };
    describeControl(
        amountLabel, "Random amount",
        juce::String::fromUTF8("Double-click to set how far Random can move each control (0\xe2\x80\x93"
                               "100 %)"));
    addAndMakeVisible(amountLabel);

    refresh();
    resized();
}

void RandomBar::resized()
{
    if (layoutMode)
        layOutCompact();
    else
        layOutClassic();
}

// Fills from the left and gives the slider the remainder; each width is limited to what is left,
// so none goes negative. At 300 x 30: undo at 0, redo at 30, Random from 75 to 165 and the slider
// from 175 to the end.
void RandomBar::layOutClassic()
{
    const int w = getWidth();
    const int h = getHeight();

    const int undoWidth = juce::jmin(w, h);
    undoButton.setBounds(0, 0, undoWidth, h);
    int x = undoWidth;
    int rest = w - x;

    const int redoWidth = juce::jmin(rest, h);
    redoButton.setBounds(x, 0, redoWidth, h);
    x += redoWidth;
    rest -= redoWidth;

    const int firstGap = juce::jmin(rest, h / 2);
    x += firstGap;
    rest -= firstGap;

    const int randomWidth = juce::jmin(rest, 3 * h);
    randomButton.setBounds(x, 0, randomWidth, h);
    x += randomWidth;
    rest -= randomWidth;

    const int secondGap = juce::jmin(rest, h / 3);
    x += secondGap;
    rest -= secondGap;

    amountSlider.setBounds(x, 0, rest, h);
}

// Places the rate list, undo and redo from the left and the amount at the right edge; Random gets
// the middle. Sizes are given for a height of 22 and scaled by k. At 300 x 22 with the list shown:
// list 88 wide, undo at 92, redo at 114 and the amount at 264.
void RandomBar::layOutCompact()
{
    const int w = getWidth();
    const int h = getHeight();
    const float k = static_cast<float>(h) / 22.0f;

    int x = 0;
    int rest = w;

    if (varyRateList.isVisible())
    {
        const int listWidth = juce::jmin(w, roundEven(88.0f * k));
        varyRateList.setBounds(0, 0, listWidth, h);
        const int gap = juce::jmin(w - listWidth, roundEven(4.0f * k));
        x = listWidth + gap;
        rest = w - x;
    }

    const int undoWidth = juce::jmin(rest, h);
    undoButton.setBounds(x, 0, undoWidth, h);
    x += undoWidth;
    rest -= undoWidth;

    const int redoWidth = juce::jmin(rest, h);
    redoButton.setBounds(x, 0, redoWidth, h);
    x += redoWidth;
    rest -= redoWidth;

    const int labelWidth = juce::jmin(rest, roundEven(36.0f * k));
    amountLabel.setBounds(w - labelWidth, 0, labelWidth, h);
    amountLabel.setFont(vx::uiFont(12.0f * k));
    rest -= labelWidth;

    const int pad = roundEven(3.0f * k);
    // Random is set last, with padding on both sides: from 139 to 261 in the example. The lower
    // limit of 0 covers a bar too narrow for the padding.
    randomButton.setBounds(x + pad, 0, juce::jmax(0, rest - 2 * pad), h);
}

} // namespace ambient
