/*
 * Fills a section's rectangle with cells, working down from the header band through the optional
 * strip to the rows or groups, and then adds the header items. Height beyond the measured size is
 * divided among the rows, so the node must have been measured first. The section's record is
 * appended at the start and completed at the end, when the cells added in between reveal which
 * names belong to it. All output goes to the shared result, in whose cell list each section
 * occupies one unbroken run.
 */
#include "toolkit/layout/SectionPlacement.h"

#include "toolkit/Fonts.h"
#include "toolkit/layout/Measure.h"
#include "toolkit/layout/RowPlacement.h"

#include <algorithm>

namespace vx::layout
{
namespace
{
// More spare height than this in a section means its Spec wants another row or a shorter band.
constexpr float slackTolerance = 48.01f;

constexpr float headerItemTop = 3.0f;
constexpr float headerItemHeight = 20.0f;
constexpr float headerItemGap = 3.0f;
constexpr float diceSize = 18.0f;
constexpr float diceGap = 4.0f;
constexpr float segmentPadding = 24.0f;
constexpr float minSegmentWidth = 16.0f;
constexpr float buttonPadding = 14.0f;
constexpr float headerTextHeight = 10.5f;

constexpr float groupTitleTop = 2.0f;
constexpr float groupTitleInset = 4.0f;
constexpr float groupButtonGap = 2.0f;

// For cells that come from no row: they carry the stretch kind and no group colour.
void addCell(Result& result, const juce::String& name, float x, float y, float w, float h, int type)
{
    result.cells.push_back({name, x, y, w, h, RowKind::stretch, type, -1});
}

// Needs at least one group, because the inner width is divided by their number; placeSection calls
// it only in that case.
void placeGroups(const Node& section, float x, float top, float w, float spacing, Result& result)
{
    const float groupWidth = (w - 2.0f * sectionPadding) / static_cast<float>(section.groups.size());

    for (size_t g = 0; g < section.groups.size(); ++g)
    {
        const auto& group = section.groups[g];
        const float gx = x + sectionPadding + static_cast<float>(g) * groupWidth;
        // A negative colour means none was chosen, so the group's position serves as its index.
        const int colour = group.colour < 0 ? static_cast<int>(g) : group.colour;

        float buttonsWidth = 0.0f;
        for (const auto& button : group.buttons)
            buttonsWidth += static_cast<float>(button.size) + groupButtonGap;
        // The title takes what the buttons leave. In a group 200 wide with one button of 16, the
        // title gets 200 - 8 - 18 = 174 and the button ends 4 before the group's right edge.
        const float titleWidth = groupWidth - 2.0f * groupTitleInset - buttonsWidth;
        const float titleX = gx + groupTitleInset;
        const float titleY = top + groupTitleTop;

        addCell(result, group.name, titleX, titleY, titleWidth, 16.0f, CellType::titleStrip);
        result.groupHeaders.push_back(
            {group.name, group.title, titleX, titleY, titleWidth, 16.0f, colour, group.marked});

        float bx = titleX + titleWidth + groupButtonGap;
        for (const auto& button : group.buttons)
        {
            const auto size = static_cast<float>(button.size);
            addCell(result, button.name, bx, top + (groupTitleHeight - size) / 2.0f, size, size,
                    CellType::square);
            bx += size + groupButtonGap;
        }

        float ry = top + groupTitleHeight;
        for (const auto& row : group.rows)
        {
            // Half the spacing goes above the row and half below. The compact flag has to match
            // the one used in measuring, or the rows would no longer add up to the measured
            // height.
            placeRow(row, gx, ry + spacing / 2.0f, groupWidth, true, colour, result);
            ry += rowHeight(row, true) + spacing;
        }
    }
}

// Right to left: dice, header choice, then the header buttons. Returns the dice cell's name.
juce::String placeHeaderItems(const Node& section, float x, float y, float w, Result& result)
{
    juce::String diceCell;
    const auto font = uiFont(headerTextHeight);
    const float itemY = y + headerItemTop;
    // The right edge still free; every item placed moves it left by its own width plus a gap. With
    // x at 0 and w at 300 it starts at 288, and a dice leaves it at 266.
    float right = x + w - sectionPadding;

    if (section.dice)
    {
        diceCell = section.name + diceSuffix;
        addCell(result, diceCell, right - diceSize, itemY, diceSize, diceSize, CellType::square);
        right -= diceSize + diceGap;
    }

    if (section.choice)
    {
        float choiceWidth = 0.0f;
        // Each option gets a segment sized to its own text, so the choice is as wide as the sum
        // and not a multiple of the widest.
        for (const auto& option : section.choice->options)
            choiceWidth += std::max(textWidth(font, option) + segmentPadding, minSegmentWidth);
        addCell(result, section.choice->name, right - choiceWidth, itemY, choiceWidth, headerItemHeight,
                CellType::headerChoice);
        right -= choiceWidth + headerItemGap;
    }

    // Taken in reverse because placement runs leftwards; on screen the buttons then read in their
    // listed order.
    for (auto button = section.buttons.rbegin(); button != section.buttons.rend(); ++button)
    {
        const float buttonWidth = textWidth(font, button->label) + buttonPadding;
        right -= buttonWidth;
        addCell(result, button->name, right, itemY, buttonWidth, headerItemHeight,
                button->marked ? CellType::headerChoice : CellType::square);
        right -= headerItemGap;
    }
    return diceCell;
}
} // namespace

void placeSection(const Node& section, float x, float y, float w, float h, Result& result)
{
    // The index and the cell count mark where this section begins, so its record can be found and
    // its cells gathered once everything is placed.
    const size_t recordIndex = result.sections.size();
    result.sections.push_back({section.name, section.title, x, y, w, h, section.height, {}, {}});
    const size_t firstCell = result.cells.size();

    // A section measured at 150 and given 200 has 50 to spare, enough for the message. Two rows
    // then get 25 each, which puts the first one 12.5 lower.
    const float slack = h - section.height;
    if (slack > slackTolerance)
        result.messages.add(section.name + ": vertical slack >48");

    // Groups take their row count from the first one, the same group that determined the measured
    // height. Negative slack gives no spacing, so rows keep their heights and run past the
    // rectangle instead of overlapping.
    const auto& spacedRows = section.groups.empty() ? section.rows : section.groups.front().rows;
    const float spacing =
        spacedRows.empty() ? 0.0f : std::max(0.0f, slack) / static_cast<float>(spacedRows.size());

    // Only the header part of the chrome is skipped here; the other 12 units remain as the margin
    // below the last row.
    float top = y + sectionHeaderHeight;
    if (section.strip.isNotEmpty())
    {
        addCell(result, section.strip, x + sectionPadding, top, w - 2.0f * sectionPadding, stripHeight,
                CellType::area);
        top += stripHeight;
    }

    if (section.groups.empty())
    {
        for (const auto& row : section.rows)
        {
            placeRow(row, x + sectionPadding, top + spacing / 2.0f, w - 2.0f * sectionPadding, false, -1,
                     result);
            top += rowHeight(row, false) + spacing;
        }
    }
    else
    {
        placeGroups(section, x, top, w, spacing, result);
    }

    auto diceCell = placeHeaderItems(section, x, y, w, result);

    auto& info = result.sections[recordIndex];
    info.diceCell = std::move(diceCell);
    // Covers strip, titles, buttons and alternates as well as row items. The dice is left out by
    // name, and without a dice every cell is taken.
    for (size_t i = firstCell; i < result.cells.size(); ++i)
        if (result.cells[i].name != info.diceCell || info.diceCell.isEmpty())
            info.cellNames.add(result.cells[i].name);
}

} // namespace vx::layout
