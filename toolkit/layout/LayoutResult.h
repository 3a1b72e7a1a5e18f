#pragma once

// What the layout engine returns: the design size and named rectangles in design units.

#include <juce_core/juce_core.h>

#include <vector>

namespace vx::layout
{

struct Cell
{
    juce::String name;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    int rowKind = 3; // the row's kind; 3 for cells the engine makes itself
    int type = 0;
    int colour = -1; // group colour index, -1 for none
};

struct SectionInfo
{
    juce::String name;
    juce::String title;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    float measuredHeight = 0.0f;
    juce::StringArray cellNames; // every cell of the section except its dice cell
    juce::String diceCell;       // empty when the section has none
};

struct GroupHeader
{
    juce::String name;
    juce::String title;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 16.0f;
    int colour = 0;
    bool marked = false;
};

struct Caption
{
    juce::String text;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 14.0f;
};

struct Result
{
    int width = 0; // multiples of 8
    int height = 0;
    std::vector<SectionInfo> sections;
    std::vector<Cell> cells;
    juce::StringArray messages; // diagnostics for whoever writes a Spec; never shown
    std::vector<GroupHeader> groupHeaders;
    std::vector<Caption> captions;

    const Cell* findCell(const juce::String& name) const;
    const SectionInfo* findSection(const juce::String& name) const;
};

// Suffix of a section's dice cell and the names of the engine's own areas.
constexpr const char* diceSuffix = "$dice";
constexpr const char* sourceCellName = "$source";
constexpr const char* workCellName = "$work";

} // namespace vx::layout
