/*
 * Feeds small layout descriptions to the engine and checks the sizes, cells and messages that come
 * out. measure() works bottom up and gives a tree of sections its natural size; computeLayout()
 * goes on to choose the design size, hands spare space back down the tree and emits named cells.
 * The expected numbers are worked out by hand from a few constants: margins of 12, gaps of 8,
 * content from y = 48 and sides rounded up to multiples of 8. Changing one of these in the engine
 * therefore shifts the expectations of many tests at once.
 */
#include "LayoutTestHelpers.h"

#include "toolkit/Fonts.h"
#include "toolkit/layout/Measure.h"

namespace
{
using namespace layout_test;

// With no title given, the header needs its minimum of 222, so the design is at least 224 wide
// even around a narrow band.
Spec singleBand(Node band, const juce::String& title = {})
{
    Spec spec;
    spec.title = title;
    spec.bands.push_back(std::move(band));
    return spec;
}

TEST(LayoutMeasure, ThreeLargeKnobsMake360By140)
{
    auto section = makeSection("s", "S", {knobRow(RowKind::large, 3, "k")});
    measure(section);
    // Three units of 112 plus 12 of padding on either side. The height is one row of 104 plus 36,
    // made up of 24 for the title and 12 below.
    EXPECT_FLOAT_EQ(section.width, 360.0f);
    EXPECT_FLOAT_EQ(section.height, 140.0f);

    const auto result = computeLayout(singleBand(section));
    for (const auto* name : {"k1", "k2", "k3"})
    {
        const auto* cell = result.findCell(name);
        ASSERT_NE(cell, nullptr);
        EXPECT_FLOAT_EQ(cell->w, 112.0f);
        EXPECT_FLOAT_EQ(cell->h, 104.0f);
        EXPECT_EQ(cell->rowKind, RowKind::large);
        EXPECT_EQ(cell->type, CellType::knob);
        // -1 marks a cell outside any group. Only rows within a group get a colour.
        EXPECT_EQ(cell->colour, -1);
    }
}

TEST(LayoutMeasure, RowKindsSetUnitWidthAndHeight)
{
    struct Case
    {
        int kind;
        float width;  // of a section with one row of two knobs
        float height; // of that section
    };
    // Less the padding of 24 across and 36 down, these give the size of one unit: 112 by 104, 84
    // by 90, 64 by 76 and 84 by 40. A stretching row is as wide as a medium one but much lower.
    for (const auto& c : {Case{RowKind::large, 248, 140}, Case{RowKind::medium, 192, 126},
                          Case{RowKind::small, 152, 112}, Case{RowKind::stretch, 192, 76}})
    {
        SCOPED_TRACE(c.kind);
        auto section = makeSection("s", "S", {knobRow(c.kind, 2, "k")});
        measure(section);
        EXPECT_FLOAT_EQ(section.width, c.width);
        EXPECT_FLOAT_EQ(section.height, c.height);
    }
}

TEST(LayoutMeasure, StripAddsFortyEightAndUnitsWiden)
{
    auto row = knobRow(RowKind::small, 2, "k");
    // The first knob now counts as three units, so the row is 3 + 1 = 4 units of 64 wide and
    // outgrows the single large knob below it.
    row.items[0].units = 3;
    auto section = makeSection("s", "S", {row, knobRow(RowKind::large, 1, "l")}, "strip");
    measure(section);
    EXPECT_FLOAT_EQ(section.width, 4 * 64 + 24);
    // 84 is the usual 36 plus 48 for the strip, followed by the two rows.
    EXPECT_FLOAT_EQ(section.height, 84 + 76 + 104);
}

TEST(LayoutMeasure, GroupsAreAsWideAsTheWidestRowAndAsTallAsTheFirstGroup)
{
    auto section = makeSection("s", "S", {});
    section.groups.push_back({"a", "A", {knobRow(RowKind::small, 2, "a")}, -1, {}, false});
    section.groups.push_back(
        {"b", "B", {knobRow(RowKind::small, 3, "b"), knobRow(RowKind::large, 1, "c")}, -1, {}, false});
    measure(section);
    // The widest row of either group sets the width of both: three small units make 192, against
    // 128 for group a and 112 for the large knob.
    EXPECT_FLOAT_EQ(section.groupWidth, 192.0f);
    EXPECT_FLOAT_EQ(section.width, 2 * 192 + 24);
    // 20 is the group's title and 60 a small row, which is lower inside a group than the 76 it
    // takes elsewhere. The second group's extra large row adds nothing, because the first group
    // alone decides the height.
    EXPECT_FLOAT_EQ(section.height, 36 + 20 + 60);
}

TEST(LayoutMeasure, GroupsAddGapsAcrossAndDown)
{
    auto across = makeAcross({makeSection("a", "A", {knobRow(RowKind::small, 1, "a")}),
                              makeSection("b", "B", {knobRow(RowKind::large, 1, "b")})});
    Node stacked;
    stacked.kind = NodeKind::stacked;
    stacked.children = {across, makeSection("c", "C", {knobRow(RowKind::small, 5, "c")})};
    measure(stacked);

    // Side by side, widths add up with one gap and the tallest child sets the height. Stacked, the
    // roles swap: the five small knobs at 5 * 64 + 24 = 344 outdo the 232 of the pair above them.
    EXPECT_FLOAT_EQ(stacked.children[0].width, 88 + 136 + 8);
    EXPECT_FLOAT_EQ(stacked.children[0].height, 140);
    EXPECT_FLOAT_EQ(stacked.width, 344);
    EXPECT_FLOAT_EQ(stacked.height, 140 + 8 + 112);
}

TEST(TitleEstimate, CountsCharacterClassesAfterUpperCasing)
{
    struct Case
    {
        const char* title;
        float sum;
    };
    // The sums are in ems. Letters and digits count 0.66, a space and narrow punctuation 0.3, and
    // anything else 0.54, including the accented letter. Upper-casing comes first, so a narrow
    // "il" is as wide as "AB".
    for (const auto& c :
         {Case{"AB", 1.32f}, Case{"ab", 1.32f}, Case{"il", 1.32f}, Case{"09", 1.32f}, Case{"A B", 1.62f},
          Case{".,:;'|!", 2.1f}, Case{"-/?", 1.62f}, Case{"\xc3\xa9", 0.54f}, Case{"", 0.0f}})
    {
        SCOPED_TRACE(c.title);
        // 13 is the font size and 1.08 a factor on top. "AB" gives 1.32 * 13 * 1.08 = 18.5328. The
        // text goes through fromUTF8 because juce::String takes a plain char pointer as ASCII.
        EXPECT_NEAR(estimateTitleWidth(juce::String::fromUTF8(c.title)), c.sum * 13.0f * 1.08f, 1.0e-3f);
    }
    EXPECT_NEAR(estimateTitleWidth("AB"), 18.5328f, 1.0e-3f);
}

TEST(DesignSize, HeaderMinimumWinsOverNarrowContent)
{
    // Narrow header: 120 + (title + 54) + 8 + 40; wide: 198 ... 190.
    auto spec = singleBand(makeSection("s", "S", {knobRow(RowKind::small, 1, "k")}), capitals(10));
    // Ten capitals take 10 * 0.66 * 14.04 = 92.66, so the header needs 314.66, rounded up to 320.
    // The section with its margins needs only 112 and has no say.
    EXPECT_EQ(computeLayout(spec).width, 320); // 222 + 92.66
    spec.headerWideLeft = true;
    EXPECT_EQ(computeLayout(spec).width, 400); // 392.66
    spec.headerWideRight = true;
    EXPECT_EQ(computeLayout(spec).width, 544); // 542.66
}

TEST(DesignSize, BothSidesAreMultiplesOfEightAndTheFirstBandTakesTheSlack)
{
    for (int smallRows = 0; smallRows < 4; ++smallRows)
        for (int knobs = 1; knobs <= 9; ++knobs)
        {
            std::vector<Row> rows{knobRow(RowKind::medium, knobs, "k")};
            for (int i = 0; i < smallRows; ++i)
                rows.push_back(knobRow(RowKind::small, 1, "s" + juce::String(i)));
            auto spec = singleBand(makeSection("top", "Top", rows));
            spec.bands.push_back(makeSection("bottom", "Bottom", {knobRow(RowKind::stretch, 1, "b")}));

            const auto result = computeLayout(spec);
            SCOPED_TRACE(juce::String(smallRows) + " small rows, " + juce::String(knobs) + " knobs");
            EXPECT_EQ(result.width % 8, 0);
            EXPECT_EQ(result.height % 8, 0);
            // Margins of 24 plus the section's own width. This is only a lower bound, since the
            // header decides when there are few knobs.
            EXPECT_GE(static_cast<float>(result.width), 24.0f + static_cast<float>(knobs * 84 + 24));

            // The gap, the top section, the bottom section, and 86 for the frame, the height an
            // empty design has before rounding.
            const float natural = 8 + (126 + 76.0f * static_cast<float>(smallRows)) + 76 + 86;
            const float slack = static_cast<float>(result.height) - natural;
            EXPECT_GE(slack, 0.0f);
            // Rounding up to a multiple of 8 can add at most just under 8. A larger slack would
            // mean that the height skipped a step.
            EXPECT_LT(slack, 8.0f);

            const auto* top = result.findSection("top");
            const auto* bottom = result.findSection("bottom");
            ASSERT_TRUE(top != nullptr && bottom != nullptr);
            // The whole slack lands in the first band. The second keeps its measured height and
            // merely moves down.
            EXPECT_FLOAT_EQ(top->h - top->measuredHeight, slack);
            EXPECT_FLOAT_EQ(bottom->h, bottom->measuredHeight);
            EXPECT_FLOAT_EQ(bottom->y, 48 + top->h + 8);
            EXPECT_FLOAT_EQ(top->w, static_cast<float>(result.width - 24));
            EXPECT_TRUE(result.messages.isEmpty());
        }
}

TEST(Diagnostics, UnbalancedBandNamesTheLowChild)
{
    // 264 = strip + large + small; 246 = medium + three stretch rows; 200 = strip + small + stretch.
    auto tall =
        makeSection("tall", "Tall", {knobRow(RowKind::large, 1, "t"), knobRow(RowKind::small, 1, "u")}, "st");
    auto close = makeSection("close", "Close",
                             {knobRow(RowKind::medium, 1, "c"), knobRow(RowKind::stretch, 1, "d"),
                              knobRow(RowKind::stretch, 1, "e"), knobRow(RowKind::stretch, 1, "f")});
    auto low =
        makeSection("low", "Low", {knobRow(RowKind::small, 1, "l"), knobRow(RowKind::stretch, 1, "m")}, "sl");

    // 246 against 264 counts as balanced and gives no message, so the complaint below comes from
    // the third child alone.
    EXPECT_TRUE(computeLayout(singleBand(makeAcross({tall, close}))).messages.isEmpty());

    const auto result = computeLayout(singleBand(makeAcross({tall, close, low})));
    // 264 + 86 is rounded up to 352, which makes the band 266 high and leaves low with 66 to
    // spare, hence the second message. The balance message comes first, and the test fixes this
    // order too.
    EXPECT_EQ(result.messages,
              juce::StringArray("Unbalanced band: low 200 of 264", "low: vertical slack >48"));
}

TEST(Diagnostics, SlackBeyondFortyEightIsReportedAndSpreadOverTheRows)
{
    // "low" (204: strip + three stretch rows) sits in a 264-high band that also gets 2 of rounding slack.
    auto tall =
        makeSection("tall", "Tall", {knobRow(RowKind::large, 1, "t"), knobRow(RowKind::small, 1, "u")}, "st");
    auto low = makeSection("low", "Low",
                           {knobRow(RowKind::stretch, 1, "a"), knobRow(RowKind::stretch, 1, "b"),
                            knobRow(RowKind::stretch, 1, "c")},
                           "sl");
    const auto result = computeLayout(singleBand(makeAcross({tall, low})));

    EXPECT_TRUE(result.messages.contains("low: vertical slack >48"));
    EXPECT_TRUE(result.messages.contains("Unbalanced band: low 204 of 264"));
    EXPECT_FALSE(result.messages.contains("tall: vertical slack >48"));

    const auto* section = result.findSection("low");
    ASSERT_NE(section, nullptr);
    // The band is 264 plus 2 from rounding, so 266 - 204 = 62.
    const float slack = section->h - 204.0f;
    EXPECT_FLOAT_EQ(slack, 62.0f);
    const float spacing = slack / 3.0f;
    // Slack is divided by the number of rows, with half a share above the first row: 62 / 3 is
    // 20.67, so the row starts 10.33 below the strip. Title and strip stay where they are.
    const float firstRow = section->y + 24 + 48 + spacing / 2;
    EXPECT_FLOAT_EQ(result.findCell("a1")->y, firstRow);
    EXPECT_FLOAT_EQ(result.findCell("b1")->y, firstRow + 40 + spacing);
    EXPECT_FLOAT_EQ(result.findCell("c1")->y, firstRow + 80 + 2 * spacing);
    // The last row ends half a spacing above the section's bottom.
    EXPECT_FLOAT_EQ(result.findCell("c1")->y + 40 + spacing / 2 + 12, section->y + section->h);
}

TEST(Diagnostics, NarrowWorkspaceIsReportedButStillLaidOut)
{
    auto spec = singleBand(makeSection("s", "S", {knobRow(RowKind::small, 1, "k")}));
    // With 50 for the workspace the natural height is 86 + 50 + 8 + 112 = 256, already a multiple
    // of 8. No slack is added, and the columns stay exactly 50 high.
    spec.workHeight = 50;
    spec.workColumns = {{"wide", 500.0f, false, 0}, {"flex", 0.0f, false, 0}};
    const auto result = computeLayout(spec);
    EXPECT_EQ(result.messages, juce::StringArray("Workspace narrower than its fixed parts"));
    expectCell(result, "wide", {12, 48, 500, 50});
    // 200 wide, 508 fixed: the flexible column gets what is left, negative as it is.
    expectCell(result, "flex", {520, 48, 200 - 508, 50});
}

TEST(AcrossGroup, SparesWidthInProportionAndTheLastChildAbsorbsRounding)
{
    // Children 88, 152, 216 (472 with gaps) in 520: extra 48 -> 9.26, 16, 22.74 -> 9, 16, 23.
    auto spec = singleBand(makeAcross({makeSection("a", "A", {knobRow(RowKind::small, 1, "a")}),
                                       makeSection("b", "B", {knobRow(RowKind::small, 2, "b")}),
                                       makeSection("c", "C", {knobRow(RowKind::small, 3, "c")})}),
                           capitals(10));
    spec.headerWideLeft = spec.headerWideRight = true;
    // 544 less the margins leaves the 520 to share out. The first two shares are rounded and the
    // last child takes the remainder, so the three end flush with the right margin: 293 + 239 =
    // 532.
    const auto result = computeLayout(spec);
    ASSERT_EQ(result.width, 544);
    expectSection(result, "a", {12, 48, 97, 114});
    expectSection(result, "b", {117, 48, 168, 114});
    expectSection(result, "c", {293, 48, 239, 114});
}

TEST(AcrossGroup, HalfwaySharesRoundToEven)
{
    // 108 and 276 (392 with the gap) in 408: the first share is exactly 4.5, which rounds to 4.
    auto spec = singleBand(makeAcross({makeSection("a", "A", {knobRow(RowKind::medium, 1, "a")}),
                                       makeSection("b", "B", {knobRow(RowKind::medium, 3, "b")})}),
                           capitals(22));
    // The 22 capitals bring the header to 425.86, which gives a width of 432 and 408 inside. Of
    // the 16 to spare, a gets 16 * 108 / 384 = 4.5. Rounding halves up would make it 113 wide
    // instead of 112.
    const auto result = computeLayout(spec);
    ASSERT_EQ(result.width, 432);
    expectSection(result, "a", {12, 48, 112, 130});
    expectSection(result, "b", {132, 48, 288, 130});
}

TEST(AcrossGroup, OnlyGrowingTreesTakeSpareWidth)
{
    auto middle = makeAcross({makeSection("b", "B", {knobRow(RowKind::small, 2, "b")})});
    // As soon as one child's tree contains a growing section, the others keep their measured
    // width. The flag sits on the inner section, so the search has to go below the direct
    // children.
    middle.children[0].grows = true; // deep in the middle child's tree
    auto spec = singleBand(makeAcross({makeSection("a", "A", {knobRow(RowKind::small, 1, "a")}), middle,
                                       makeSection("c", "C", {knobRow(RowKind::small, 3, "c")})}),
                           capitals(10));
    spec.headerWideLeft = spec.headerWideRight = true;
    const auto result = computeLayout(spec);
    expectSection(result, "a", {12, 48, 88, 114});
    // All 48 of spare width go to b, from 152 to 200, while a and c stay at 88 and 216.
    expectSection(result, "b", {108, 48, 200, 114});
    expectSection(result, "c", {316, 48, 216, 114});
}

TEST(StackedGroup, SharesSpareHeightEquallyWithTheRestToTheLast)
{
    // A 264-high section beside three 76-high ones (244 stacked); the band gets 266: extra 22 -> 7, 7, 8.
    Node stacked;
    // Unlike the shares across, these do not depend on the children's sizes: each gets the same
    // whole part of the extra height and the last also takes what is left over.
    stacked.kind = NodeKind::stacked;
    for (const auto* name : {"p", "q", "r"})
        stacked.children.push_back(makeSection(name, name, {knobRow(RowKind::stretch, 1, name)}));
    auto tall =
        makeSection("tall", "Tall", {knobRow(RowKind::large, 1, "t"), knobRow(RowKind::small, 1, "u")}, "st");
    const auto result = computeLayout(singleBand(makeAcross({tall, stacked})));

    // Across, 136 and 108 share 4 of spare width: 2 and 2.
    ASSERT_EQ(result.width, 280);
    ASSERT_EQ(result.height, 352);
    expectSection(result, "p", {158, 48, 110, 83});
    expectSection(result, "q", {158, 139, 110, 83});
    // The last section is one pixel higher than the others and ends at 314, level with the bottom
    // of the 266-high band.
    expectSection(result, "r", {158, 230, 110, 84});
}

TEST(SectionPlacement, OneSectionOfThreeKnobs)
{
    const auto result = computeLayout(singleBand(makeSection("s", "S", {knobRow(RowKind::large, 3, "k")})));
    ASSERT_EQ(result.width, 384);
    ASSERT_EQ(result.height, 232); // 226 natural, 6 of slack
    expectSection(result, "s", {12, 48, 360, 146});
    // 75 is the section's top at 48, plus 24 for the title, plus 3, half of the 6 of slack, since
    // a single row has half its share above it.
    expectCell(result, "k1", {24, 75, 112, 104});
    expectCell(result, "k2", {136, 75, 112, 104});
    expectCell(result, "k3", {248, 75, 112, 104});
    // The dice ends 12 inside the section's right edge: 372 - 12 - 18 = 342.
    expectCell(result, "s$dice", {342, 51, 18, 18});

    const auto& info = result.sections.at(0);
    EXPECT_EQ(info.cellNames, juce::StringArray("k1", "k2", "k3"));
    EXPECT_EQ(info.diceCell, "s$dice");
    EXPECT_FLOAT_EQ(info.measuredHeight, 140);
    // The dice is a cell like the knobs but is named separately in the section's info, so it
    // counts here and is absent from cellNames.
    EXPECT_EQ(result.cells.size(), 4u);
}

TEST(SectionPlacement, HeaderItemsRunRightToLeft)
{
    auto section = makeSection("s", "S", {knobRow(RowKind::large, 3, "k")}, "strip");
    section.choice = HeaderChoice{"mode", {"One", "Two", ""}, 0, 0};
    section.buttons = {{"first", "Load", false, 0}, {"second", "Save all", true, 0}};
    const auto result = computeLayout(singleBand(section));

    const auto font = vx::uiFont(10.5f);
    // An option is as wide as its text plus 24. The third option has no text and still takes its
    // 24.
    const float choiceWidth = (vx::textWidth(font, "One") + 24) + (vx::textWidth(font, "Two") + 24) + 24;
    const float secondWidth = vx::textWidth(font, "Save all") + 14;
    const float firstWidth = vx::textWidth(font, "Load") + 14;

    const float right = 12 + 360 - 12;
    // The dice takes 18 and a gap of 4, hence the 22 below. Further items are 3 apart, and the
    // buttons are placed last one first so that they read in the given order from left to right.
    expectCell(result, "s$dice", {right - 18, 51, 18, 18});
    expectCell(result, "mode", {right - 22 - choiceWidth, 51, choiceWidth, 20});
    const float secondX = right - 22 - choiceWidth - 3 - secondWidth;
    expectCell(result, "second", {secondX, 51, secondWidth, 20});
    expectCell(result, "first", {secondX - 3 - firstWidth, 51, firstWidth, 20});
    EXPECT_EQ(result.findCell("mode")->type, CellType::headerChoice);
    // The button's flag is what sets its type: second has it and becomes a choice cell, first does
    // not and becomes a square.
    EXPECT_EQ(result.findCell("second")->type, CellType::headerChoice);
    EXPECT_EQ(result.findCell("first")->type, CellType::square);
    EXPECT_EQ(result.findCell("s$dice")->type, CellType::square);
    EXPECT_EQ(result.findCell("strip")->type, CellType::area);

    // Names are listed in the order of placement: the strip, the rows, then the header from right
    // to left.
    EXPECT_EQ(result.sections.at(0).cellNames,
              juce::StringArray({"strip", "k1", "k2", "k3", "mode", "second", "first"}));
}

TEST(SectionPlacement, WithoutDiceTheHeaderItemsStartAtTheRightEdge)
{
    auto section = makeSection("s", "S", {knobRow(RowKind::large, 3, "k")});
    section.dice = false;
    section.buttons = {{"b", "Go", false, 0}};
    const auto result = computeLayout(singleBand(section));

    EXPECT_EQ(result.findCell("s$dice"), nullptr);
    EXPECT_TRUE(result.sections.at(0).diceCell.isEmpty());
    const auto* button = result.findCell("b");
    ASSERT_NE(button, nullptr);
    // No room is kept for the dice, so the button ends where the dice would have ended.
    EXPECT_FLOAT_EQ(button->x + button->w, 12 + 360 - 12);
    EXPECT_EQ(result.sections.at(0).cellNames, juce::StringArray({"k1", "k2", "k3", "b"}));
}

TEST(SectionPlacement, GroupsGetTitleStripsButtonsAndColouredCompactRows)
{
    auto section = makeSection("s", "S", {});
    section.groups.push_back({"a", "Alpha", {knobRow(RowKind::small, 2, "a")}, -1, {}, false});
    section.groups.push_back(
        {"b", "Beta", {knobRow(RowKind::small, 3, "b")}, -1, {{"bb", "", false, 12}}, true});
    // Both columns are 192 wide, from 24 to 216 and from 216 to 408, because the three knobs of b
    // set the width for a as well.
    const auto result = computeLayout(singleBand(section));

    ASSERT_EQ(result.width, 432);
    expectSection(result, "s", {12, 48, 408, 122}); // 116 measured, 6 of slack

    expectCell(result, "a", {28, 74, 184, 16});
    // Two knobs take 128 of the 192, so a's row is centred with 32 to spare on either side: 24 +
    // 32 = 56. The rows of b fill their column and start at its edge.
    expectCell(result, "a1", {56, 95, 64, 60});
    expectCell(result, "a2", {120, 95, 64, 60});
    // The strip would be 184 wide as in a. The button takes 12 and a gap of 2 from its right end,
    // which leaves 170.
    expectCell(result, "b", {220, 74, 170, 16});
    expectCell(result, "bb", {392, 76, 12, 12});
    expectCell(result, "b1", {216, 95, 64, 60});
    expectCell(result, "b3", {344, 95, 64, 60});

    EXPECT_EQ(result.findCell("a")->type, CellType::titleStrip);
    EXPECT_EQ(result.findCell("a")->colour, -1);
    // Both groups ask for colour -1, which stands for their position in the section: 0 for a and 1
    // for b. The title strip's cell stays uncoloured, since the group header carries the colour.
    EXPECT_EQ(result.findCell("a1")->colour, 0);
    EXPECT_EQ(result.findCell("b3")->colour, 1);
    EXPECT_EQ(result.findCell("bb")->type, CellType::square);

    ASSERT_EQ(result.groupHeaders.size(), 2u);
    const auto& beta = result.groupHeaders[1];
    EXPECT_EQ(beta.name, "b");
    EXPECT_EQ(beta.title, "Beta");
    EXPECT_EQ(beta.colour, 1);
    EXPECT_TRUE(beta.marked);
    EXPECT_FLOAT_EQ(beta.x, 220);
    EXPECT_FLOAT_EQ(beta.w, 170);
    EXPECT_FLOAT_EQ(beta.h, 16);
    EXPECT_FALSE(result.groupHeaders[0].marked);
}

TEST(SectionPlacement, ExplicitGroupColourColoursItsHeaderAndRows)
{
    auto section = makeSection("s", "S", {});
    section.groups.push_back({"a", "Alpha", {knobRow(RowKind::small, 2, "a")}, 4, {}, false});
    const auto result = computeLayout(singleBand(section));
    // An explicit colour replaces the position, which would have been 0 here.
    EXPECT_EQ(result.groupHeaders.at(0).colour, 4);
    EXPECT_EQ(result.findCell("a1")->colour, 4);
}

TEST(TopLevel, SourceStripAndWorkAreaComeBeforeTheBands)
{
    auto spec = singleBand(makeSection("s", "S", {knobRow(RowKind::small, 1, "k")}));
    spec.sourceWidth = 999; // overwritten from the items
    // The third field is a fixed width; where it is 0 the item is flexible and the fourth is what
    // it asks for when the strip is measured: 100 + 10 + 50 + 30 = 190.
    spec.sourceItems = {{"a", 2, 100.0f, 0},
                        {"gap", CellType::spacer, 10.0f, 0},
                        {"title", CellType::titleStrip, 0.0f, 50},
                        {"b", 2, 0.0f, 30}};
    spec.workHeight = 100;
    spec.workColumns = {
        {"sq", 0.0f, true, 0}, {"fixed", 50.0f, false, 2}, {"f1", 0.0f, false, 0}, {"f2", -1.0f, false, 0}};
    const auto result = computeLayout(spec);

    // Source strip 16 + 12 + 190 = 218 wide, so the design is 248 wide; 354 natural -> 360 high.
    ASSERT_EQ(result.width, 248);
    ASSERT_EQ(result.height, 360);
    EXPECT_TRUE(result.messages.isEmpty());

    expectCell(result, "$source", {12, 48, 224, 40});
    expectCell(result, "a", {20, 56, 100, 24});
    EXPECT_EQ(result.findCell("gap"), nullptr);
    // What is asked for only decides the design's width. Once that is known, the flexible items
    // share what is left equally: 224 - 28 - 110 = 86 gives 43 each, even for title, which asked
    // for 50. The gap item takes up room but makes no cell.
    expectCell(result, "title", {138, 60, 43, 16});
    expectCell(result, "b", {185, 56, 43, 24});
    EXPECT_EQ(result.findCell("title")->type, CellType::titleStrip);
    EXPECT_EQ(result.findCell("title")->rowKind, 3);

    // The rounding slack (6) goes to the work area.
    expectCell(result, "$work", {12, 96, 224, 106});
    // A square column is as wide as the area is high, including the slack. That leaves 224 - 106 -
    // 50 - 24 = 44 for the two flexible columns, and a width of -1 counts as flexible just as 0
    // does.
    expectCell(result, "sq", {12, 96, 106, 106});
    expectCell(result, "fixed", {126, 96, 50, 106});
    // A column divided in two gets a numbered cell for each part besides its own, with a gap of 4:
    // (106 - 4) / 2 = 51.
    expectCell(result, "fixed/0", {126, 96, 50, 51});
    expectCell(result, "fixed/1", {126, 151, 50, 51});
    expectCell(result, "f1", {184, 96, 22, 106});
    expectCell(result, "f2", {214, 96, 22, 106});

    // With a work area present the first band gets none of the slack and keeps its measured 112.
    expectSection(result, "s", {12, 210, 224, 112});
}

TEST(TopLevel, EmptySpecStillHasAFrame)
{
    const auto result = computeLayout({});
    EXPECT_EQ(result.width, 224); // header minimum 222
    // Nothing takes up the 2 of rounding here, and having no band to give it to is not reported as
    // a problem.
    EXPECT_EQ(result.height, 88); // 86
    EXPECT_TRUE(result.cells.empty());
    EXPECT_TRUE(result.messages.isEmpty());
}
} // namespace
