// Choice buttons: segmented rows of two to five choices, selected, disabled, on dark and at
// several sizes.

#include "Gallery.h"

#include "toolkit/ChoiceButtons.h"

namespace
{
// Shows vx::ChoiceButtons rows by size, selection and state. makeChoices prepares each row, and
// the board then takes ownership along with the cell's size and caption. Selections are indices
// into these lists, so reordering or shortening a list changes what the cells show.
const juce::StringArray scales{"Chromatic", "Octaves", "Fifths", "Minor", "Major"};
const juce::StringArray engines{"Count", "Density"};

// The index counts from zero, so 4 is the last of the five scales; -1 is passed for the row with
// nothing selected.
std::unique_ptr<vx::ChoiceButtons> makeChoices(const juce::StringArray& choices, int selected,
                                               bool enabled = true)
{
    auto row = std::make_unique<vx::ChoiceButtons>(choices);
    row->select(selected);
    row->setEnabled(enabled);
    return row;
}

void buildChoiceSheet(gallery::Board& board)
{
    board.heading("Five choices, 320 x 22");
    board.add(makeChoices(scales, 0), 320, 22, "first selected");
    board.add(makeChoices(scales, 2), 320, 22, "middle selected");
    board.add(makeChoices(scales, 4), 320, 22, "last selected");
    board.add(makeChoices(scales, -1), 320, 22, "none selected");

    board.heading("Two and three choices");
    board.add(makeChoices(engines, 0), 140, 22, "Count");
    board.add(makeChoices(engines, 1), 140, 22, "Density");
    // 100 does not divide by three, so this cell shows where the spare pixel goes: 33 + 34 + 33.
    board.add(makeChoices({"Off", "Slow", "Fast"}, 1), 100, 22, "100 wide: 33 34 33");
    board.add(makeChoices({"1/4", "1/8", "1/16"}, 2), 120, 18, "18 high");
    board.add(makeChoices(engines, 1), 180, 28, "28 high");

    board.heading("Disabled");
    board.add(makeChoices(scales, 1, false), 320, 22, "selected segment keeps its text");
    board.add(makeChoices(engines, 0, false), 140, 22, "two choices");

    board.heading("On dark");
    board.add(makeChoices(scales, 3), 320, 22, "five choices", true);
    board.add(makeChoices(engines, 1), 140, 22, "two choices", true);
    board.add(makeChoices(engines, 0, false), 140, 22, "disabled", true);

    board.heading("Tight widths (compact text is never squeezed)");
    // Five choices share 240 px at 48 each on average, and 38 each at 190, against 64 in the 320
    // px rows.
    board.add(makeChoices(scales, 2), 240, 22, "240 wide");
    board.add(makeChoices(scales, 2), 190, 22, "190 wide");
}

const gallery::RegisterSheet choices{"choices", &buildChoiceSheet};
} // namespace
