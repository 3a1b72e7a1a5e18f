/*
 * Builds small rows for layout tests and compares the cells and sections of a computed Result,
 * looked up by name, against expected rectangles. SCOPED_TRACE puts the looked-up name into each
 * failure message, so one test can check many boxes in a row.
 */
#pragma once

#include "toolkit/layout/ComputeLayout.h"

#include <gtest/gtest.h>

namespace layout_test
{
using namespace vx::layout;

// A row of n knobs named prefix1, prefix2, ...
inline Row knobRow(int kind, int count, const juce::String& prefix)
{
    std::vector<Item> items;
    for (int i = 1; i <= count; ++i)
        items.push_back({prefix + juce::String(i), 1, CellType::knob, {}, false});
    return makeRow(kind, std::move(items));
}

// A title whose estimated width is n capitals, to steer the header minimum.
inline juce::String capitals(int n)
{
    return juce::String::repeatedString("A", n);
}

struct Rect
{
    float x, y, w, h;
};

inline void expectCell(const Result& result, const juce::String& name, Rect r)
{
    SCOPED_TRACE(name.toStdString());
    const auto* cell = result.findCell(name);
    // ASSERT_NE returns from this helper alone, so a missing cell skips the four comparisons while
    // the calling test carries on.
    ASSERT_NE(cell, nullptr);
    EXPECT_FLOAT_EQ(cell->x, r.x);
    EXPECT_FLOAT_EQ(cell->y, r.y);
    EXPECT_FLOAT_EQ(cell->w, r.w);
    EXPECT_FLOAT_EQ(cell->h, r.h);
}

inline void expectSection(const Result& result, const juce::String& name, Rect r)
{
    SCOPED_TRACE(name.toStdString());
    const auto* section = result.findSection(name);
    ASSERT_NE(section, nullptr);
    EXPECT_FLOAT_EQ(section->x, r.x);
    EXPECT_FLOAT_EQ(section->y, r.y);
    EXPECT_FLOAT_EQ(section->w, r.w);
    EXPECT_FLOAT_EQ(section->h, r.h);
}
} // namespace layout_test
