/*
 * Pins the layout computed from the diriz_azurova editor spec: its overall size, the section
 * rectangles, the control type of each parameter and the exact places of selected cells. The tests
 * read the finished result from a shared fixture class; the band test also measures the spec
 * itself, to see sizes before spare room is handed out. All numbers are design units, so a change
 * to the spec, to measuring or to the sharing of slack appears as moved coordinates.
 */
#include "LayoutTestHelpers.h"

#include "effect/DirizAzurovaEditorLayout.h"
#include "effect/DirizAzurovaParameters.h"
#include "toolkit/layout/Measure.h"

#include <map>

namespace
{
using namespace layout_test;

struct EditorLayout : ::testing::Test
{
    // GoogleTest builds a new fixture object for each test, so the layout is computed afresh and
    // no test sees another's changes.
    Result result = computeLayout(diriz_azurova::makeEditorSpec());
};

// The width is the wider band's 664 plus a margin of 12 on both sides. The height is 48 above the
// bands, 266 + 8 + 112 for the bands and their gap, and 38 below them.
TEST_F(EditorLayout, DesignSizeIs688By472WithoutDiagnostics)
{
    EXPECT_EQ(result.width, 688);
    EXPECT_EQ(result.height, 472);
    EXPECT_TRUE(result.messages.isEmpty()) << result.messages.joinIntoString("\n");
}

TEST_F(EditorLayout, BandsAndSectionsHaveTheirMeasuredSizes)
{
    // A spec of its own, because measure() writes the sizes into the bands it is given; hence also
    // the loop by reference.
    auto spec = diriz_azurova::makeEditorSpec();
    ASSERT_EQ(spec.bands.size(), 2u);
    for (auto& band : spec.bands)
        measure(band);
    EXPECT_FLOAT_EQ(spec.bands[0].width, 608);
    EXPECT_FLOAT_EQ(spec.bands[0].height, 264);
    EXPECT_FLOAT_EQ(spec.bands[1].width, 664);
    EXPECT_FLOAT_EQ(spec.bands[1].height, 112);

    struct Expected
    {
        const char* name;
        const char* title;
        // The height a section needs by itself, before it is stretched to its band. Pitch needs
        // 246 but is drawn 266 high, like Grains beside it. In width, 446 - 38 = 408 and 210 - 18
        // = 192, which with the gap of 8 make the measured 608.
        float measuredHeight;
        Rect rect;
    };
    // Two units of rounding slack go to the first band; its 56 spare width splits 38 / 18.
    const std::vector<Expected> expected{
        {"grains", "Grains", 264, {12, 48, 446, 266}},
        {"pitch", "Pitch / Shape", 246, {466, 48, 210, 266}},
        {"buffer", "Buffer", 112, {12, 322, 280, 112}},
        {"void", "Void", 112, {300, 322, 216, 112}},
        {"output-section", "Output", 112, {524, 322, 152, 112}},
    };
    // Must stop the test on a mismatch, since the loop indexes both lists together. Comparing by
    // index also fixes the order of the sections.
    ASSERT_EQ(result.sections.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& e = expected[i];
        const auto& s = result.sections[i];
        EXPECT_EQ(s.name, e.name);
        EXPECT_EQ(s.title, e.title);
        EXPECT_FLOAT_EQ(s.measuredHeight, e.measuredHeight);
        expectSection(result, e.name, e.rect);
        // For example "grains$dice". The dice cell is looked up by name among the same cells as
        // the parameters, and the suffix keeps the two apart.
        EXPECT_EQ(s.diceCell, juce::String(e.name) + "$dice");
    }
}

TEST_F(EditorLayout, EveryParameterHasOneCellOfItsControlType)
{
    // Knobs fill their slots; switches, segmented choices and the drop-down list are inset.
    const std::map<juce::String, std::pair<int, int>> controls{
        {"count", {CellType::knob, RowKind::large}},
        {"size", {CellType::knob, RowKind::large}},
        {"spray", {CellType::knob, RowKind::large}},
        {"engine", {CellType::segmented, RowKind::small}},
        {"density", {CellType::knob, RowKind::small}},
        {"spread", {CellType::knob, RowKind::small}},
        {"sizeJitter", {CellType::knob, RowKind::small}},
        {"transpose", {CellType::knob, RowKind::medium}},
        {"pitchRand", {CellType::knob, RowKind::medium}},
        {"lock", {CellType::toggle, RowKind::stretch}},
        {"freePitch", {CellType::toggle, RowKind::stretch}},
        {"pitchMode", {CellType::segmented, RowKind::stretch}},
        {"shape", {CellType::dropDown, RowKind::stretch}},
        {"freeze", {CellType::toggle, RowKind::small}},
        {"reverse", {CellType::toggle, RowKind::small}},
        {"feedback", {CellType::knob, RowKind::small}},
        {"revChance", {CellType::knob, RowKind::small}},
        {"voidSize", {CellType::knob, RowKind::small}},
        {"voidMix", {CellType::knob, RowKind::small}},
        {"voidTone", {CellType::knob, RowKind::small}},
        {"mix", {CellType::knob, RowKind::small}},
        {"output", {CellType::knob, RowKind::small}},
        {"sync", {CellType::toggle, RowKind::small}},
        {"sizeNote", {CellType::knob, RowKind::large}},
        {"densityNote", {CellType::knob, RowKind::small}},
        {"midiScale", {CellType::toggle, RowKind::stretch}},
    };
    // Together with the lookup of each id below, this keeps the table in step with the parameter
    // list: a new parameter needs a row here as well as a cell in the layout.
    ASSERT_EQ(controls.size(), static_cast<size_t>(diriz_azurova::numParameters));

    for (const auto* id : diriz_azurova::parameterIDs)
    {
        SCOPED_TRACE(id);
        const auto found = controls.find(id);
        ASSERT_NE(found, controls.end());
        int count = 0;
        // Walks all cells instead of calling findCell, which returns a single cell and could not
        // reveal a second one of the same name.
        for (const auto& cell : result.cells)
            if (cell.name == id)
            {
                ++count;
                EXPECT_EQ(cell.type, found->second.first);
                EXPECT_EQ(cell.rowKind, found->second.second);
                EXPECT_EQ(cell.colour, -1);
            }
        EXPECT_EQ(count, 1);
    }
}

TEST_F(EditorLayout, MonitorStripSitsUnderTheGrainsHeader)
{
    // Follows from the section at {12, 48, 446, 266}: 12 in from each side gives x 24 and width
    // 422, and 24 below the section's top gives y 72.
    expectCell(result, "positions", {24, 72, 422, 48});
    EXPECT_EQ(result.findCell("positions")->type, CellType::area);
    EXPECT_EQ(result.sections.at(0).cellNames[0], "positions");
}

TEST_F(EditorLayout, KnobRowsSitUnderTheStripHalfASpacingDown)
{
    // Grains: 2 of slack over two rows; the 336-wide large row is centred in 422.
    expectCell(result, "count", {67, 120.5f, 112, 104});
    // The row starts at 24 + (422 - 336) / 2 = 67, and two knobs of 112 put spray at 291. The
    // strip ends at 120; each row gets 1 of the slack, half of it above, hence 120.5, and the next
    // row lies 105 further down at 225.5.
    expectCell(result, "spray", {291, 120.5f, 112, 104});
    // Second row: 384 wide, engine spans two units as an inset segmented control, Sync is an inset
    // switch beside it.
    expectCell(result, "engine", {47, 225.5f + 26, 120, 24});
    // The row has six units of 64 and starts at 24 + (422 - 384) / 2 = 43. Engine covers 43 to 171
    // and Sync 171 to 235, each inset by 4 at both sides; a height of 24 centred in 76 starts 26
    // down.
    expectCell(result, "sync", {175, 225.5f + 26, 56, 24});
    expectCell(result, "density", {235, 225.5f, 64, 76});
    // The synced knobs take exactly the places of the knobs they stand in for.
    expectCell(result, "sizeNote", {179, 120.5f, 112, 104});
    expectCell(result, "densityNote", {235, 225.5f, 64, 76});
}

TEST_F(EditorLayout, ScaleAndWindowCaptionsSitAboveTheirControls)
{
    ASSERT_EQ(result.captions.size(), 2u);
    const auto* pitchMode = result.findCell("pitchMode");
    const auto* shape = result.findCell("shape");
    // Both pointers are dereferenced in the checks below, so a missing cell has to end the test
    // here.
    ASSERT_TRUE(pitchMode != nullptr && shape != nullptr);

    EXPECT_EQ(result.captions[0].text, "Scale");
    EXPECT_FLOAT_EQ(result.captions[0].y, pitchMode->y - 14);
    EXPECT_EQ(result.captions[1].text, "Window");
    EXPECT_FLOAT_EQ(result.captions[1].y, shape->y - 14);
    // The stretch rows take the section's whole inner width, 210 - 24: the Scale chips all of it, the
    // Window list the half beside MIDI Scale.
    EXPECT_FLOAT_EQ(result.captions[0].w, 186);
    // Half of 186. The caption spans the whole slot, while the list below it is inset by 4 on each
    // side: 93 - 8 = 85.
    EXPECT_FLOAT_EQ(result.captions[1].w, 93);
    EXPECT_FLOAT_EQ(shape->w, 85);
    EXPECT_FLOAT_EQ(shape->h, 26);
}

TEST_F(EditorLayout, EveryCellLiesInsideItsSection)
{
    for (const auto& section : result.sections)
    {
        SCOPED_TRACE(section.name);
        // A section without cells would let the loop below pass with almost nothing checked.
        ASSERT_FALSE(section.cellNames.isEmpty());
        // A copy, because the dice cell is not among cellNames and is added here for the check
        // alone.
        auto names = section.cellNames;
        names.add(section.diceCell);
        for (const auto& name : names)
        {
            SCOPED_TRACE(name);
            const auto* cell = result.findCell(name);
            ASSERT_NE(cell, nullptr);
            // Touching the border is allowed; only a cell that reaches beyond it fails.
            EXPECT_GE(cell->x, section.x);
            EXPECT_GE(cell->y, section.y);
            EXPECT_LE(cell->x + cell->w, section.x + section.w);
            EXPECT_LE(cell->y + cell->h, section.y + section.h);
        }
    }
}
} // namespace
