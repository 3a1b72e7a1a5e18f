/*
 * Paints the background of a computed layout in passes: section panels with titles, dividers,
 * group strips, then captions, so later passes lie over earlier ones. Groups are matched to
 * sections by position and to their cells by colour. Geometry stays in design units until it is
 * multiplied by s for drawing.
 */
#include "toolkit/layout/LayoutDecorations.h"

#include "toolkit/Decorations.h"
#include "toolkit/Fonts.h"
#include "toolkit/GroupColours.h"
#include "toolkit/Palette.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vx::layout
{
namespace
{

constexpr float sectionTitleHeight = 11.5f;
constexpr float smallestSectionTitle = 9.0f;
constexpr float dividerTopGap = 14.0f;
constexpr float dividerBottomGap = 22.0f;

// The right and bottom edges are excluded, so a centre on the border of two touching sections
// belongs to just one of them.
bool centreInside(const SectionInfo& section, float x, float y, float w, float h)
{
    const auto cx = x + w * 0.5f;
    const auto cy = y + h * 0.5f;
    return cx >= section.x && cy >= section.y && cx < section.x + section.w && cy < section.y + section.h;
}

juce::Rectangle<float> rectOf(const GroupHeader& header)
{
    return {header.x, header.y, header.w, header.h};
}

// The union of the group's cells inside the section, or its header when it has none there.
juce::Rectangle<float> groupExtent(const Result& layout, const SectionInfo& section,
                                   const GroupHeader& header)
{
    // Within the section, cells are matched by colour alone, so two groups of one colour there get
    // the same extent.
    std::optional<juce::Rectangle<float>> extent;

    for (const auto& cell : layout.cells)
    {
        if (cell.colour != header.colour || !centreInside(section, cell.x, cell.y, cell.w, cell.h))
            continue;

        const juce::Rectangle<float> r{cell.x, cell.y, cell.w, cell.h};
        extent = extent.has_value() ? extent->getUnion(r) : r;
    }

    return extent.value_or(rectOf(header));
}

void paintSection(juce::Graphics& g, const SectionInfo& section, float s)
{
    drawSectionPanel(g, {section.x * s, section.y * s, section.w * s, section.h * s}, s, true);

    // Takes 12 units of padding on each side and 22 more for a dice: a 200-wide section with one
    // keeps 154 for its title.
    auto available = std::max(0.0f, section.w - 24.0f);
    if (section.diceCell.isNotEmpty())
        available = std::max(0.0f, available - 22.0f);
    available *= s;

    const auto title = section.title.toUpperCase();
    auto font = sectionTitleFont(sectionTitleHeight * s);
    const auto width = textWidth(font, title);

    // Shrinks in proportion: at scale 1, a title 170 wide in 154 goes from 11.5 to about 10.4. The
    // size stops at 9, so a very long title can still exceed its room.
    if (width > available && available > 0.0f)
        font =
            sectionTitleFont(std::max(smallestSectionTitle * s, sectionTitleHeight * s * available / width));

    g.setColour(colours::sectionTitle);
    g.setFont(font);
    g.drawText(title, juce::Rectangle<float>{(section.x + 12.0f) * s, section.y * s, available, 24.0f * s},
               juce::Justification::centredLeft, false);
}

void paintDividers(juce::Graphics& g, const Result& layout, const SectionInfo& section, float s)
{
    std::vector<const GroupHeader*> headers;

    for (const auto& header : layout.groupHeaders)
        if (centreInside(section, header.x, header.y, header.w, header.h))
            headers.push_back(&header);

    // Sorting by x makes adjacent entries neighbours whatever order the layout lists them in;
    // equal x keeps that order.
    std::stable_sort(headers.begin(), headers.end(),
                     [](const GroupHeader* a, const GroupHeader* b) { return a->x < b->x; });

    for (size_t i = 1; i < headers.size(); ++i)
    {
        const auto& left = *headers[i - 1];
        const auto& right = *headers[i];

        // Headers more than 1 unit apart in y count as different rows and get no divider between
        // them.
        if (std::abs(left.y - right.y) > 1.0f)
            continue;

        const auto x = std::round(dividerPosition(layout, section, left, right) * s);
        // At scale 1, a header ending at 60 in a section ending at 200 gives a line from 74 to
        // 178.
        const auto y0 = (right.y + right.h + dividerTopGap) * s;
        const auto length = (section.y + section.h - dividerBottomGap) * s - y0;
        const auto width = std::max(1.0f, 0.75f * s);

        // Two lines side by side, a half-transparent outline and a faint white one s pixels to its
        // right; neither gets thinner than one pixel at small scales.
        g.setColour(colours::outline.withAlpha(static_cast<juce::uint8>(128)));
        g.fillRect(juce::Rectangle<float>{x - 0.5f * s, y0, width, length});
        g.setColour(colours::white.withAlpha(static_cast<juce::uint8>(15)));
        g.fillRect(juce::Rectangle<float>{x + 0.5f * s, y0, width, length});
    }
}

} // namespace

// Halfway between the cells of the two groups: edges at 100 and 120 give 110. Extents that touch
// or overlap, as they do when both groups share a colour, fall back to halfway between the
// headers.
float dividerPosition(const Result& layout, const SectionInfo& section, const GroupHeader& left,
                      const GroupHeader& right)
{
    const auto leftExtent = groupExtent(layout, section, left);
    const auto rightExtent = groupExtent(layout, section, right);

    if (leftExtent.getRight() < rightExtent.getX())
        return (leftExtent.getRight() + rightExtent.getX()) * 0.5f;

    return (left.x + left.w + right.x) * 0.5f;
}

void paintDecorations(const Result& layout, juce::Graphics& g, float s, const GroupActive& groupActive)
{
    // All panels are painted before the first divider, so one section's panel cannot cover
    // another's lines.
    for (const auto& section : layout.sections)
        paintSection(g, section, s);

    for (const auto& section : layout.sections)
        paintDividers(g, layout, section, s);

    for (const auto& header : layout.groupHeaders)
    {
        const auto active = groupActive ? groupActive(header) : true;
        drawGroupTitleStrip(g, rectOf(header) * s, (header.marked ? 8.0f : 5.0f) * s,
                            groupColour(header.colour), active, header.title, uiFont(12.0f * s, true), s);
    }

    g.setColour(colours::caption);
    g.setFont(uiFont(12.0f * s));

    for (const auto& caption : layout.captions)
        g.drawText(caption.text, juce::Rectangle<float>{caption.x, caption.y, caption.w, caption.h} * s,
                   juce::Justification::centred, false);
}

} // namespace vx::layout
