#pragma once

// What an effect hands to the layout engine: its title and a stack of bands, each a tree of
// sections and groups, each section a list of rows of control slots named by parameter ID.
// All sizes are design units (pixels at scale 1).

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace vx::layout
{

namespace NodeKind
{
constexpr int section = 0;
constexpr int across = 1;  // children side by side
constexpr int stacked = 2; // children one below the other
} // namespace NodeKind

namespace RowKind
{
constexpr int large = 0;
constexpr int medium = 1;
constexpr int small = 2;
constexpr int stretch = 3; // slots share the spare width instead of being centred
} // namespace RowKind

// Control type codes of items and cells. Codes 0 and 12 fill their slot, 1 is 26 high, every
// other code 24 high.
namespace CellType
{
constexpr int knob = 0;
constexpr int dropDown = 1;
constexpr int toggle = 2;
constexpr int square = 3; // small square button made by the engine
constexpr int area = 4;   // strip, work area and their columns
constexpr int segmented = 5;
constexpr int titleStrip = 7;
constexpr int headerChoice = 9;
constexpr int spacer = 11; // source strip only: takes room, makes no cell
constexpr int fill = 12;
} // namespace CellType

struct Item
{
    juce::String name; // parameter ID and cell name
    int units = 1;
    int type = CellType::knob;
    juce::String label; // caption above (or below) the control; empty for none
    bool alignToDial = false;
    // A second parameter whose control takes the same place (a cell of the same bounds); the editor
    // shows one of the two. Empty for none.
    juce::String alternate = {};
};

struct Row
{
    int kind = RowKind::large;
    std::vector<Item> items;
    int style = 0; // unit width: 0 -> 112, 2 -> 64, anything else -> 84
};

struct ButtonSpec
{
    juce::String name;
    juce::String label;
    bool marked = false;
    int size = 0; // side of a group button
};

struct HeaderChoice
{
    juce::String name;
    juce::StringArray options;
    int selected = 0; // carried for the editor; the engine does not read it
    int tag = 0;      // carried for the editor; the engine does not read it
};

struct Group
{
    juce::String name;
    juce::String title;
    std::vector<Row> rows;
    int colour = -1; // group colour index; negative: the group's position in its section
    std::vector<ButtonSpec> buttons;
    bool marked = false;
};

struct Node
{
    int kind = NodeKind::section;
    juce::String name;
    juce::String title;
    juce::String strip; // non-empty: a 48-high strip cell of this name under the section header
    std::vector<Row> rows;
    std::vector<Group> groups; // when present, replace rows
    std::vector<ButtonSpec> buttons;
    std::vector<Node> children;
    bool grows = false;
    bool dice = true;

    // Filled in by measuring.
    float width = 0.0f;
    float height = 0.0f;
    float groupWidth = 0.0f;

    std::optional<HeaderChoice> choice;
};

struct SourceItem
{
    juce::String name;
    int type = 0;
    float width = 0.0f; // <= 0: flexible
    int fallbackWidth = 0;
};

struct WorkColumn
{
    juce::String name;
    float width = 0.0f; // <= 0: flexible
    bool square = false;
    int slots = 0;
};

struct Spec
{
    juce::String title;
    std::vector<Node> bands;
    bool headerWideLeft = false;
    bool headerWideRight = false;
    int sourceWidth = 0; // recomputed from sourceItems when there are any
    int workHeight = 0;
    std::vector<SourceItem> sourceItems;
    std::vector<WorkColumn> workColumns;
};

Row makeRow(int kind, std::vector<Item> items);
Node makeSection(const juce::String& id, const juce::String& title, std::vector<Row> rows,
                 const juce::String& strip = {});
Node makeAcross(std::vector<Node> children);

} // namespace vx::layout
