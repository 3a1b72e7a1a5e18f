// Toggles, drop-down lists, labels, linear and bar sliders.

#include "Gallery.h"

#include "toolkit/Fonts.h"

namespace
{
// Builds a sheet of standard JUCE controls: toggles, drop-down lists, labels and sliders. Small
// factories set up each control without sending notifications, and the board takes ownership when
// the control is added. Anything a factory has no argument for, such as a colour, is set on a
// local before the move. Hover and focus go through the reference that add returns, because they
// concern a control already on the board.
std::unique_ptr<juce::ToggleButton> makeToggle(const juce::String& text, bool on, bool enabled = true)
{
    auto toggle = std::make_unique<juce::ToggleButton>(text);
    toggle->setToggleState(on, juce::dontSendNotification);
    toggle->setEnabled(enabled);
    return toggle;
}

// The selection is an index from zero, not an item id; -1 leaves the list with nothing chosen.
std::unique_ptr<juce::ComboBox> makeList(int selected, bool enabled = true,
                                         juce::Justification justification = juce::Justification::centredLeft)
{
    auto list = std::make_unique<juce::ComboBox>();
    // Ids start at 1 because JUCE reserves 0 for "no selection". Index 0 is therefore id 1, and
    // index 3 is id 4.
    list->addItemList({"1/4 bar", "1/8 bar", "1/16 bar", "Free running"}, 1);
    list->setSelectedItemIndex(selected, juce::dontSendNotification);
    list->setEnabled(enabled);
    list->setJustificationType(justification);
    return list;
}

std::unique_ptr<juce::Label> makeLabel(const juce::String& text, bool enabled = true)
{
    // The first argument is the component's name, which is left empty; the second is the text on
    // show.
    auto label = std::make_unique<juce::Label>(juce::String(), text);
    label->setFont(vx::uiFont(13.0f));
    label->setEnabled(enabled);
    return label;
}

std::unique_ptr<juce::Slider> makeSlider(juce::Slider::SliderStyle style, double minimum, double maximum,
                                         double value, bool enabled = true)
{
    auto slider = std::make_unique<juce::Slider>(style, juce::Slider::NoTextBox);
    // The range has to come before the value, because setValue clips to the current range and a
    // value such as -1.0 could otherwise be cut off.
    slider->setRange(minimum, maximum);
    slider->setValue(value, juce::dontSendNotification);
    slider->setEnabled(enabled);
    return slider;
}

void buildControlSheet(gallery::Board& board)
{
    using S = juce::Button::ButtonState;
    board.heading("Toggles");
    board.add(makeToggle("Freeze", false), 110, 22, "off");
    board.add(makeToggle("Freeze", true), 110, 22, "on");
    auto& hovered = board.add(makeToggle("Freeze", false), 110, 22, "off, hovered");
    // Queued rather than set now, since the toggle would drop the hover when it becomes visible.
    // The reference holds because the board keeps the toggle.
    board.afterShown([&hovered] { hovered.setState(S::buttonOver); });
    board.add(makeToggle("Freeze", true, false), 110, 22, "on, disabled");
    board.add(makeToggle("Freeze", false, false), 110, 22, "off, disabled");
    auto& focused = board.add(makeToggle("Freeze", true), 110, 22, "focused");
    board.showFocused(focused);
    board.add(makeToggle({}, true), 40, 22, "no text");
    board.add(makeToggle({}, false), 40, 20, "no text, off");
    // Held in a local so the colour can be set first; the pointer is null once it has been moved
    // into the board.
    auto tinted = makeToggle("Reverse", true);
    tinted->setColour(juce::ToggleButton::tickColourId, juce::Colour(0xFF79A8B8));
    board.add(std::move(tinted), 110, 22, "own colour");
    board.add(makeToggle("Lock", true), 110, 22, "on dark", true);
    board.add(makeToggle("Freeze", true), 150, 40, "40 high");
    board.add(makeToggle("Freeze", false), 110, 12, "12 high");

    board.heading("Drop-down lists");
    board.add(makeList(0), 140, 24, "idle");
    board.add(makeList(3), 140, 24, "long item");
    board.add(makeList(1, false), 140, 24, "disabled");
    board.add(makeList(1, true, juce::Justification::centred), 140, 24, "centred");
    board.add(makeList(2), 50, 22, "50 wide: no arrow");
    board.add(makeList(-1), 140, 24, "nothing chosen");
    auto& focusedList = board.add(makeList(0), 140, 24, "focused");
    board.showFocused(focusedList);
    board.add(makeList(0), 140, 24, "on dark", true);
    board.add(makeList(0, false), 140, 24, "on dark, disabled", true);

    board.heading("Labels");
    board.add(makeLabel("Grain size"), 120, 22, "label");
    board.add(makeLabel("Grain size", false), 120, 22, "disabled");
    board.add(makeLabel("Grain size"), 120, 22, "on dark", true);
    auto own = makeLabel("Own colour");
    own->setColour(juce::Label::textColourId, juce::Colour(0xFF8FB88D));
    board.add(std::move(own), 120, 22, "own colour on dark", true);
    // Made by hand because makeSlider leaves out the text box, which is the point of this cell.
    // JUCE shows that box as a Label, so it fits among the labels.
    auto boxed = std::make_unique<juce::Slider>(juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
    // With a step of 0.1 the value 42.5 lies on the grid and is shown with one decimal.
    boxed->setRange(0.0, 100.0, 0.1);
    boxed->setValue(42.5);
    boxed->setTextValueSuffix(" ms");
    board.add(std::move(boxed), 220, 24, "slider value box");

    board.heading("Linear sliders");
    board.add(makeSlider(juce::Slider::LinearHorizontal, 0.0, 1.0, 0.35), 160, 20, "unipolar");
    // On a range from -1 to 1 the value 0.5 sits three quarters along: (0.5 + 1) / 2 = 0.75.
    board.add(makeSlider(juce::Slider::LinearHorizontal, -1.0, 1.0, 0.5), 160, 20, "bipolar +0.5");
    board.add(makeSlider(juce::Slider::LinearHorizontal, -1.0, 1.0, 0.0), 160, 20, "bipolar at zero");
    // The lower end of the range, as far from the centre as a bipolar value can go.
    board.add(makeSlider(juce::Slider::LinearHorizontal, -1.0, 1.0, -1.0), 160, 20, "bipolar at minimum");
    board.add(makeSlider(juce::Slider::LinearHorizontal, 0.0, 1.0, 0.6, false), 160, 20, "disabled");
    auto tintedSlider = makeSlider(juce::Slider::LinearHorizontal, 0.0, 1.0, 0.7);
    tintedSlider->setColour(juce::Slider::trackColourId, juce::Colour(0xFFA596D6));
    board.add(std::move(tintedSlider), 160, 20, "own colour");
    auto& focusedSlider =
        board.add(makeSlider(juce::Slider::LinearHorizontal, 0.0, 1.0, 0.5), 160, 20, "focused");
    board.showFocused(focusedSlider);
    // Width and height swap roles for the upright styles: 20 wide and 90 high.
    board.add(makeSlider(juce::Slider::LinearVertical, 0.0, 1.0, 0.3), 20, 90, "vertical");
    // (-0.4 + 1) / 2 = 0.3, the same position as in the cell before, so the two differ only in
    // their range.
    board.add(makeSlider(juce::Slider::LinearVertical, -1.0, 1.0, -0.4), 20, 90, "vertical bipolar");

    board.heading("Bar sliders");
    board.add(makeSlider(juce::Slider::LinearBar, 0.0, 1.0, 0.4), 160, 18, "bar");
    board.add(makeSlider(juce::Slider::LinearBar, 0.0, 1.0, 1.0), 160, 18, "bar full");
    board.add(makeSlider(juce::Slider::LinearBar, 0.0, 1.0, 0.4, false), 160, 18, "bar disabled");
    board.add(makeSlider(juce::Slider::LinearBar, 0.0, 1.0, 0.65), 160, 18, "bar on dark", true);
    auto tintedBar = makeSlider(juce::Slider::LinearBar, 0.0, 1.0, 0.55);
    // The alpha makes the track colour partly see-through, unlike the opaque colour of the linear
    // slider above.
    tintedBar->setColour(juce::Slider::trackColourId, juce::Colour(0xFF79A8B8).withAlpha(0.7f));
    board.add(std::move(tintedBar), 160, 18, "bar own colour");
    board.add(makeSlider(juce::Slider::LinearBarVertical, 0.0, 1.0, 0.7), 18, 90, "vertical bar");
}

const gallery::RegisterSheet controls{"controls", &buildControlSheet};
} // namespace
