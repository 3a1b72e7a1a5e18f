/*
 * Finds cells and sections by exact name with a linear scan, giving the first match or null; the
 * pointer refers into the result's own vectors, so growing them can invalidate it.
 */
#include "toolkit/layout/LayoutResult.h"

#include <algorithm>

namespace vx::layout
{

const Cell* Result::findCell(const juce::String& name) const
{
    const auto found =
        std::find_if(cells.begin(), cells.end(), [&](const Cell& c) { return c.name == name; });
    return found == cells.end() ? nullptr : &*found;
}

const SectionInfo* Result::findSection(const juce::String& name) const
{
    const auto found =
        std::find_if(sections.begin(), sections.end(), [&](const SectionInfo& s) { return s.name == name; });
    return found == sections.end() ? nullptr : &*found;
}

} // namespace vx::layout
