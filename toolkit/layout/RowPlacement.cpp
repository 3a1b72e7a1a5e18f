/*
 * Turns one row description into cells and captions by walking its items from left to right, each
 * taking a slot whose width follows from its units. Within the slot the vertical position is
 * settled in steps: centred first, then moved to the dial's centre line, then adjusted for a
 * label, so a later step overrides an earlier one. Results are only appended, which lets the
 * caller recognise a section's cells by their position in the list.
 */
#include "toolkit/layout/RowPlacement.h"

#include "toolkit/layout/Measure.h"

#include <algorithm>

namespace vx::layout
{
namespace
{
constexpr float captionHeight = 14.0f;
constexpr float controlInset = 4.0f; // left and right of a control that does not fill its slot

bool fillsSlot(int type)
{
    return type == CellType::knob || type == CellType::fill;
}

float controlHeight(int type)
{
    return type == CellType::dropDown ? 26.0f : 24.0f;
}

// Where the knob dial sits in a row of this kind: its top offset and its diameter.
struct Dial
{
    float top;
    float size;
    float captionBelow; // caption position under the dial, from the row top
};

Dial dialOf(int rowKind)
{
    switch (rowKind)
    {
        case RowKind::large:
            return {4.0f, 60.0f, 67.0f};
        case RowKind::small:
            return {3.0f, 34.0f, 40.0f};
        default:
            return {4.0f, 46.0f, 53.0f};
    }
}
} // namespace

void placeRow(const Row& row, float x, float y, float width, bool compact, int colour, Result& result)
{
    int totalUnits = 0;
    for (const auto& item : row.items)
        totalUnits += item.units;

    const float unit = unitWidth(row);
    const float units = static_cast<float>(totalUnits);
    // Negative when the row is wider than its space; a centred row then sticks out equally on both
    // sides, and stretch slots shrink.
    const float spare = width - units * unit;
    const bool stretch = row.kind == RowKind::stretch;
    const float rh = rowHeight(row, compact);

    if (!stretch)
        x += spare / 2.0f;

    for (const auto& item : row.items)
    {
        const float itemUnits = static_cast<float>(item.units);
        float slot = itemUnits * unit;
        // Units of 1 and 3 at 84 each in a width of 400 leave 64 spare, so the slots become 100
        // and 300.
        if (stretch && totalUnits != 0)
            slot += itemUnits * spare / units;

        float cx = x, cy = y, cw = slot, ch = rh;
        if (!fillsSlot(item.type))
        {
            ch = controlHeight(item.type);
            cw = slot - 2.0f * controlInset;
            cx = x + controlInset + (slot < 2.0f * controlInset ? (2.0f * controlInset - slot) / 2.0f : 0.0f);
            cy = y + (std::max(0.0f, rh) - ch) / 2.0f;
        }

        const auto dial = dialOf(row.kind);
        // Lines the control up with the middle of neighbouring dials: a 24 high control in a large
        // row starts at 4 + 30 - 12 = 22.
        if (item.alignToDial && item.type != CellType::knob)
            cy = y + dial.top + dial.size / 2.0f - ch / 2.0f;

        if (item.label.isNotEmpty())
        {
            float captionY = 0.0f;
            if (!item.alignToDial)
            {
                // Without dial alignment the control drops to the row's bottom edge to make room
                // for its caption above.
                cy = y + rh - ch;
                captionY = cy - captionHeight;
            }
            else
            {
                captionY = cy - captionHeight;
                // A caption that would start above the row goes under the dial instead. In a small
                // row a 24 high control starts at 8, its caption would start at -6, so it moves to
                // 40.
                if (captionY < y)
                    captionY = y + dial.captionBelow;
            }
            result.captions.push_back({item.label, x, captionY, slot, captionHeight});
        }

        result.cells.push_back({item.name, cx, cy, cw, ch, row.kind, item.type, colour});
        // The alternate shares the exact rectangle, so two controls can take turns in one slot.
        if (item.alternate.isNotEmpty())
            result.cells.push_back({item.alternate, cx, cy, cw, ch, row.kind, item.type, colour});
        x += slot;
    }
}

} // namespace vx::layout
