/*
 * Checks where placeRow puts the cells and captions of a single row, against positions worked out
 * by hand. Most tests build a row, lay it out through place from the origin and compare the Result
 * with those numbers. A table then drives one parameterised test over row kinds and control types,
 * for controls lined up with a dial.
 */
#include "LayoutTestHelpers.h"

#include "toolkit/layout/RowPlacement.h"

namespace
{
using namespace layout_test;

Result place(const Row& row, float width, bool compact = false, int colour = -1)
{
    Result result;
    placeRow(row, 0.0f, 0.0f, width, compact, colour, result);
    return result;
}

TEST(RowPlacement, StretchRowSharesSpareWidthByUnits)
{
    // Unit 84, 4 units in 400: 64 spare, so the slots are 84 + 16 and 252 + 48.
    const auto row = makeRow(
        RowKind::stretch, {{"one", 1, CellType::knob, {}, false}, {"three", 3, CellType::knob, {}, false}});
    const auto result = place(row, 400.0f);
    expectCell(result, "one", {0, 0, 100, 40});
    expectCell(result, "three", {100, 0, 300, 40});
}

TEST(RowPlacement, OtherRowsAreCentred)
{
    // Two slots of 64 take 128 of the 200, so half of the spare 72 goes on the left: the first
    // starts at 36, the second at 100.
    const auto result = place(knobRow(RowKind::small, 2, "k"), 200.0f);
    expectCell(result, "k1", {36, 0, 64, 76});
    expectCell(result, "k2", {100, 0, 64, 76});
}

TEST(RowPlacement, CompactSmallRowsAreSixtyHighAndCarryTheColour)
{
    const auto result = place(knobRow(RowKind::small, 1, "k"), 64.0f, true, 3);
    expectCell(result, "k1", {0, 0, 64, 60});
    EXPECT_EQ(result.cells.at(0).colour, 3);
    EXPECT_EQ(result.cells.at(0).rowKind, RowKind::small);
}

TEST(RowPlacement, SwitchWithLabelSitsAtTheSlotBottomUnderItsCaption)
{
    // Worked from the bottom of the 76 high row: the switch starts at 76 - 24 = 52 and its caption
    // ends there, at 38 + 14. The switch is inset by 4 on both sides, the caption spans the slot.
    const auto row = makeRow(RowKind::small, {{"freeze", 1, CellType::toggle, "Freeze", false}});
    const auto result = place(row, 64.0f);
    expectCell(result, "freeze", {4, 52, 56, 24});
    ASSERT_EQ(result.captions.size(), 1u);
    const auto& caption = result.captions[0];
    EXPECT_EQ(caption.text, "Freeze");
    EXPECT_FLOAT_EQ(caption.x, 0);
    EXPECT_FLOAT_EQ(caption.y, 38);
    EXPECT_FLOAT_EQ(caption.w, 64);
    EXPECT_FLOAT_EQ(caption.h, 14);
}

TEST(RowPlacement, UnlabelledControlsAreCentredInTheirSlotAndDropDownsAreTaller)
{
    // Slots are 112 per unit and 104 high: the switch lands at (104 - 24) / 2 = 40, the drop-down
    // at (104 - 26) / 2 = 39. The fill cell takes its whole slot, without the inset of 4.
    const auto row = makeRow(RowKind::large, {{"sw", 1, CellType::toggle, {}, false},
                                              {"list", 2, CellType::dropDown, {}, false},
                                              {"fill", 1, CellType::fill, {}, false}});
    const auto result = place(row, 448.0f);
    expectCell(result, "sw", {4, 40, 104, 24});
    expectCell(result, "list", {116, 39, 216, 26});
    expectCell(result, "fill", {336, 0, 112, 104});
    EXPECT_TRUE(result.captions.empty());
}

struct DialCase
{
    int rowKind;
    int type;
    const char* label;
    float controlY;
    float captionY; // negative: no caption
};

class AlignToDial : public ::testing::TestWithParam<DialCase>
{
};

TEST_P(AlignToDial, CentresOnTheDialAndMovesCaptionsThatWouldLeaveTheRow)
{
    const auto& c = GetParam();
    const auto row = makeRow(c.rowKind, {{"c", 1, c.type, c.label, true}});
    Result result;
    // The row starts at y 100, so ignoring the origin would fail; the table's offsets count from
    // the row's top.
    placeRow(row, 0.0f, 100.0f, 200.0f, false, -1, result);

    const auto* cell = result.findCell("c");
    ASSERT_NE(cell, nullptr);
    EXPECT_FLOAT_EQ(cell->y, 100.0f + c.controlY);
    if (c.captionY < 0)
    {
        EXPECT_TRUE(result.captions.empty());
    }
    else
    {
        ASSERT_EQ(result.captions.size(), 1u);
        EXPECT_FLOAT_EQ(result.captions[0].y, 100.0f + c.captionY);
    }
}

// Captions sit 14 above the control, as in 22 - 14 = 8. In a small row 8 - 14 = -6 would leave the
// row, so the caption goes below, at 40.
INSTANTIATE_TEST_SUITE_P(Table, AlignToDial,
                         ::testing::Values(DialCase{RowKind::large, CellType::toggle, "", 22, -1},
                                           DialCase{RowKind::large, CellType::toggle, "On", 22, 8},
                                           DialCase{RowKind::medium, CellType::toggle, "On", 15, 1},
                                           DialCase{RowKind::small, CellType::toggle, "On", 8, 40},
                                           DialCase{RowKind::small, CellType::dropDown, "On", 7, 40},
                                           DialCase{RowKind::stretch, CellType::toggle, "On", 15, 1},
                                           DialCase{RowKind::large, CellType::knob, "", 0, -1}));

TEST(RowPlacement, NoItemsMakeNoCells)
{
    const auto result = place(makeRow(RowKind::stretch, {}), 300.0f);
    EXPECT_TRUE(result.cells.empty());
}
} // namespace
