/*
 * Turns a Spec into a Result: the bands are measured, the design size is chosen from what they and
 * the fixed parts need, and the spare space is handed down while cells are placed. computeLayout
 * runs these stages in order, because the placing functions read the widths and heights present
 * after measuring. solve, solveAcross and solveStacked recurse through a band's tree down to its
 * sections, adding to one shared Result. Vertically the source strip comes first, then the work
 * area, then the bands, with a single y carried from one to the next.
 */
#include "toolkit/layout/ComputeLayout.h"

#include "toolkit/layout/Measure.h"
#include "toolkit/layout/SectionPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vx::layout
{
namespace
{
constexpr int grid = 8;
constexpr float contentTop = 48.0f;  // below the editor's header
constexpr float contentLeft = 12.0f; // and the same on the right
constexpr float frameHeight = 86.0f; // header above and help bar below the content
constexpr float sourceHeight = 40.0f;

// A band child this much lower than its band leaves a visible hole.
constexpr float unbalancedTolerance = 48.0f;

// Header reserves left of the title (preset bar) and right of it (random bar, marks).
constexpr float headerLeftNarrow = 120.0f, headerLeftWide = 198.0f;
constexpr float headerRightNarrow = 40.0f, headerRightWide = 190.0f;
constexpr float titleChrome = 12.0f + 6.0f + 28.0f + 8.0f; // padding, separator, icon, gap
constexpr float titleGap = 8.0f;

// %g drops trailing zeros, so 120.0 reads as 120 in a message.
juce::String formatNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

// A value already on the grid stays put: 640 gives 640, while 641 gives ceil(80.125) = 81 steps,
// 648. Rounding only upwards keeps room for the content.
int roundUpToGrid(float value)
{
    return grid * static_cast<int>(std::ceil(value / static_cast<float>(grid)));
}

// Declared ahead because solveAcross and solveStacked call back into solve for their children.
void solve(const Node& node, float x, float y, float w, float h, Result& result);

// Fits the children side by side into w, sharing out what exceeds the measured width. They end
// flush with w only if node.width equals the child widths plus the gaps between them.
void solveAcross(const Node& node, float x, float y, float w, float h, Result& result)
{
    bool anyGrows = false;
    std::vector<bool> eligible;
    for (const auto& child : node.children)
    {
        eligible.push_back(treeGrows(child));
        anyGrows = anyGrows || eligible.back();
    }
    // With no growing child, all of them share the extra width, so the row still fills w.
    if (!anyGrows)
        eligible.assign(node.children.size(), true);

    float total = 0.0f;
    size_t last = node.children.size();
    for (size_t i = 0; i < node.children.size(); ++i)
        if (eligible[i])
        {
            total += node.children[i].width;
            last = i;
        }

    // Shares in proportion to width, rounded (ties to even); the last eligible child takes the rest.
    const float extra = w - node.width;
    float given = 0.0f;
    float cx = x;
    for (size_t i = 0; i < node.children.size(); ++i)
    {
        const auto& child = node.children[i];
        float share = 0.0f;
        // For extra 10 and three eligible children of width 100, a share is 3.33, rounded to 3,
        // and the last takes 10 - 6 = 4, so rounding errors do not add up. If the total is zero,
        // the last eligible child gets everything.
        if (i == last)
            share = extra - given;
        else if (eligible[i] && total != 0.0f)
            share = std::nearbyint(extra * child.width / total);
        given += share;

        solve(child, cx, y, child.width + share, h, result);
        cx += child.width + share + gap;
    }
}

void solveStacked(const Node& node, float x, float y, float w, float h, Result& result)
{
    const float extra = h - node.height;
    const auto count = static_cast<float>(node.children.size());
    float given = 0.0f;
    float cy = y;
    for (size_t i = 0; i < node.children.size(); ++i)
    {
        const auto& child = node.children[i];
        // Extra height is split evenly, not by size, with halves rounded up: 5 over two children
        // gives 3, then 2. The last child takes the remainder so that the stack fills its space.
        const float share = i + 1 == node.children.size() ? extra - given : std::floor(extra / count + 0.5f);
        given += share;

        solve(child, x, cy, w, child.height + share, result);
        cy += child.height + share + gap;
    }
}

void solve(const Node& node, float x, float y, float w, float h, Result& result)
{
    switch (node.kind)
    {
        case NodeKind::section:
            placeSection(node, x, y, w, h, result);
            break;
        case NodeKind::across:
            solveAcross(node, x, y, w, h, result);
            break;
        case NodeKind::stacked:
        // An unknown kind is treated as a stack.
        default:
            solveStacked(node, x, y, w, h, result);
            break;
    }
}

// Needs measured heights and compares only the band's direct children: in a band 200 high, a child
// of 152 passes and one of 151 is reported.
void checkBalance(const Node& band, Result& result)
{
    if (band.kind != NodeKind::across)
        return;
    for (const auto& child : band.children)
        if (band.height - child.height > unbalancedTolerance)
            result.messages.add("Unbalanced band: " + child.name + " " + formatNumber(child.height) + " of " +
                                formatNumber(band.height));
}

void addArea(Result& result, const juce::String& name, float x, float y, float w, float h, int type)
{
    result.cells.push_back({name, x, y, w, h, RowKind::stretch, type, -1});
}

void placeSourceStrip(const Spec& spec, float width, Result& result)
{
    constexpr float itemLeft = 8.0f; // inside the strip
    constexpr float itemGap = 4.0f;

    addArea(result, sourceCellName, contentLeft, contentTop, width, sourceHeight, CellType::area);

    const auto& items = spec.sourceItems;
    // Gaps count between all items, spacers included. The empty case is tested first because
    // size() - 1 would wrap around at an unsigned zero.
    float fixed = itemGap * static_cast<float>(items.empty() ? 0 : items.size() - 1);
    int flexible = 0;
    for (const auto& item : items)
    {
        if (item.width > 0.0f)
            fixed += item.width;
        else
            ++flexible;
    }
    // The room left after margins, gaps and fixed widths is split equally: width 376 with one
    // fixed item of 100 and two flexible ones leaves 376 - 16 - 108 = 252, so 126 each. The max
    // keeps the division valid when nothing is flexible.
    const float flexibleWidth = (width - 2.0f * itemLeft - fixed) / static_cast<float>(std::max(1, flexible));

    float x = contentLeft + itemLeft;
    for (const auto& item : items)
    {
        const float w = item.width > 0.0f ? item.width : flexibleWidth;
        // Either height is centred in the 40-unit strip: 16 starts 12 down, 24 starts 8 down.
        const float h = item.type == CellType::titleStrip ? 16.0f : 24.0f;
        if (item.type != CellType::spacer)
            addArea(result, item.name, x, contentTop + (sourceHeight - h) / 2.0f, w, h, item.type);
        x += w + itemGap;
    }
}

void placeWorkArea(const Spec& spec, float y, float width, float height, Result& result)
{
    constexpr float slotGap = 4.0f;

    addArea(result, workCellName, contentLeft, y, width, height, CellType::area);

    const auto& columns = spec.workColumns;
    float fixed = gap * static_cast<float>(columns.empty() ? 0 : columns.size() - 1);
    int flexible = 0;
    for (const auto& column : columns)
    {
        // square wins over a set width, here and in the placing loop below; the two must agree or
        // the columns would not add up to the width.
        if (column.square)
            fixed += height;
        else if (column.width > 0.0f)
            fixed += column.width;
        else
            ++flexible;
    }
    if (width < fixed)
        result.messages.add("Workspace narrower than its fixed parts");
    const float flexibleWidth = (width - fixed) / static_cast<float>(std::max(1, flexible));

    float x = contentLeft;
    for (const auto& column : columns)
    {
        const float w = column.square ? height : (column.width > 0.0f ? column.width : flexibleWidth);
        addArea(result, column.name, x, y, w, height, CellType::area);

        if (column.slots >= 1)
        {
            const auto n = static_cast<float>(column.slots);
            // Slots fill the height with gaps between them: 200 high with three slots gives (200 -
            // 8) / 3 = 64 each, starting at 0, 68 and 136.
            const float slotHeight = (height - slotGap * (n - 1.0f)) / n;
            for (int j = 0; j < column.slots; ++j)
                addArea(result, column.name + "/" + juce::String(j), x,
                        y + static_cast<float>(j) * (slotHeight + slotGap), w, slotHeight, CellType::area);
        }
        x += w + gap;
    }
}
} // namespace

Result computeLayout(Spec spec)
{
    Result result;

    float bandHeights = 0.0f;
    float bandMax = 0.0f;
    for (auto& band : spec.bands)
    {
        // spec is taken by value, so measuring changes this copy and not the caller's description.
        // The balance check, the totals and the placing all depend on it having run.
        measure(band);
        bandHeights += band.height;
        bandMax = std::max(bandMax, band.width);
    }
    for (const auto& band : spec.bands)
        checkBalance(band, result);

    // Without items the given sourceWidth stands, and a non-zero one still reserves and places an
    // empty strip.
    if (!spec.sourceItems.empty())
        spec.sourceWidth = sourceStripWidth(spec.sourceItems);

    // With both reserves narrow this is 120 + 54 + 8 + 40 = 222 units plus the estimated title
    // width.
    const float headerMin = (spec.headerWideLeft ? headerLeftWide : headerLeftNarrow) +
                            (estimateTitleWidth(spec.title) + titleChrome) + titleGap +
                            (spec.headerWideRight ? headerRightWide : headerRightNarrow);
    const float sides = 2.0f * contentLeft;
    result.width =
        roundUpToGrid(std::max({headerMin, static_cast<float>(spec.sourceWidth) + sides, bandMax + sides}));

    // Must count the same heights and gaps that the placing below steps through, or the content
    // would miss its bottom edge. A single band of 300 alone gives 386, rounded up to 392; the
    // slack of 6 makes that band 306 high.
    const float natural = gap * static_cast<float>(spec.bands.empty() ? 0 : spec.bands.size() - 1) +
                          bandHeights + frameHeight + (spec.sourceWidth != 0 ? sourceHeight + gap : 0.0f) +
                          (spec.workHeight != 0 ? static_cast<float>(spec.workHeight) + gap : 0.0f);
    result.height = roundUpToGrid(natural);
    const float slack = static_cast<float>(result.height) - natural;

    const float contentWidth = static_cast<float>(result.width) - sides;
    float y = contentTop;

    if (spec.sourceWidth != 0)
    {
        placeSourceStrip(spec, contentWidth, result);
        y += sourceHeight + gap;
    }

    if (spec.workHeight != 0)
    {
        const float height = static_cast<float>(spec.workHeight) + slack;
        placeWorkArea(spec, y, contentWidth, height, result);
        y += height + gap;
    }

    // The rounding slack goes to the work area when there is one, else to the first band.
    for (size_t i = 0; i < spec.bands.size(); ++i)
    {
        const auto& band = spec.bands[i];
        const float extra = i == 0 && spec.workHeight == 0 ? slack : 0.0f;
        solve(band, contentLeft, y, contentWidth, band.height + extra, result);
        y += band.height + extra + gap;
    }

    return result;
}

} // namespace vx::layout
