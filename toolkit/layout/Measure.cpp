/*
 * Computes natural sizes for a layout tree from the leaves up: rows give a section its size, and
 * sections give theirs to the containers around them. Measuring writes into the nodes themselves,
 * so it has to run before anything reads a node's width, height or groupWidth. Row height and unit
 * width are plain lookups that row placement calls again, which keeps measured and placed sizes in
 * agreement. The title and source strip estimates stand apart from the tree.
 */
#include "toolkit/layout/Measure.h"

#include <algorithm>
#include <cmath>

namespace vx::layout
{

float unitWidth(const Row& row)
{
    switch (row.style)
    {
        case 0:
            return 112.0f;
        case 2:
            return 64.0f;
        default:
            return 84.0f;
    }
}

float rowHeight(const Row& row, bool compact)
{
    switch (row.kind)
    {
        case RowKind::large:
            return 104.0f;
        case RowKind::medium:
            return 90.0f;
        case RowKind::small:
            return compact ? 60.0f : 76.0f;
        default:
            return 40.0f;
    }
}

float rowWidth(const Row& row)
{
    int units = 0;
    for (const auto& item : row.items)
        units += item.units;
    return static_cast<float>(units) * unitWidth(row);
}

namespace
{
// The starting value lets a caller carry the maximum across several row lists, as the group loop
// does.
float widestRow(const std::vector<Row>& rows, float widest = 0.0f)
{
    for (const auto& row : rows)
        widest = std::max(widest, rowWidth(row));
    return widest;
}

// Without groups, height is the chrome, the optional strip and the full row heights: two medium
// rows and no strip give 36 + 180 = 216.
void measureSection(Node& node)
{
    const float top = sectionChrome + (node.strip.isNotEmpty() ? stripHeight : 0.0f);
    float contentWidth = 0.0f;

    if (node.groups.empty())
    {
        contentWidth = widestRow(node.rows);
        node.height = top;
        for (const auto& row : node.rows)
            node.height += rowHeight(row, false);
    }
    else
    {
        // Reset first because widestRow only ever raises the value. Each group then gets the width
        // of the widest row found in any of them, so the columns come out equal.
        node.groupWidth = 0.0f;
        for (const auto& group : node.groups)
            node.groupWidth = widestRow(group.rows, node.groupWidth);
        contentWidth = node.groupWidth * static_cast<float>(node.groups.size());

        // Groups sit side by side and are assumed to be as tall as the first.
        node.height = top + groupTitleHeight;
        for (const auto& row : node.groups.front().rows)
            node.height += rowHeight(row, true);
    }

    node.width = contentWidth + 2.0f * sectionPadding;
}

float gaps(size_t count)
{
    // The test for zero keeps the unsigned subtraction from wrapping when a container has no
    // children.
    return gap * static_cast<float>(count > 0 ? count - 1 : 0);
}
} // namespace

void measure(Node& node)
{
    // Children go first because the container cases below read their finished sizes.
    for (auto& child : node.children)
        measure(child);

    switch (node.kind)
    {
        case NodeKind::section:
            measureSection(node);
            break;
        case NodeKind::across:
            // Widths add up with a gap between neighbours while the tallest child sets the height:
            // children 100 and 200 wide give 308.
            node.width = gaps(node.children.size());
            node.height = 0.0f;
            for (const auto& child : node.children)
            {
                node.width += child.width;
                node.height = std::max(node.height, child.height);
            }
            break;
        case NodeKind::stacked:
        default:
            node.width = 0.0f;
            node.height = gaps(node.children.size());
            for (const auto& child : node.children)
            {
                node.width = std::max(node.width, child.width);
                node.height += child.height;
            }
            break;
    }
}

bool treeGrows(const Node& node)
{
    return node.grows || std::any_of(node.children.begin(), node.children.end(), treeGrows);
}

float estimateTitleWidth(const juce::String& title)
{
    constexpr float wide = 0.66f;
    constexpr float narrow = 0.3f;
    constexpr float other = 0.54f;
    constexpr float titleHeight = 13.0f;
    constexpr float spacing = 1.08f;

    const auto upper = title.toUpperCase();
    float sum = 0.0f;
    // Adds one em fraction per character, then scales by title size and letter spacing: "LFO 1"
    // sums to 2.94, about 41.3 units.
    for (auto p = upper.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            sum += wide;
        else if (juce::CharPointer_ASCII(" il.,:;'|!").indexOf(c) >= 0)
            sum += narrow;
        else
            sum += other;
    }
    return sum * titleHeight * spacing;
}

int sourceStripWidth(const std::vector<SourceItem>& items)
{
    constexpr float margins = 16.0f;
    constexpr float itemGap = 4.0f;

    // An item without a positive width counts with its fallback. Widths of 50.5 and a fallback of
    // 40 give 16 + 4 + 90.5, rounded up to 111 so that nothing is cut off.
    float total = margins + itemGap * static_cast<float>(items.empty() ? 0 : items.size() - 1);
    for (const auto& item : items)
        total += item.width > 0.0f ? item.width : static_cast<float>(item.fallbackWidth);
    return static_cast<int>(std::ceil(total));
}

} // namespace vx::layout
