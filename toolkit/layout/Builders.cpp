/*
 * Fills in the description structs so a layout can be written as nested calls; vectors are taken
 * by value and moved in, and fields not set here keep their defaults.
 */
#include "toolkit/layout/LayoutDescription.h"

namespace vx::layout
{

Row makeRow(int kind, std::vector<Item> items)
{
    Row row;
    row.kind = kind;
    row.items = std::move(items);
    // Stretch (3) maps to style 1, the 84-unit width; other kinds double as their style.
    row.style = kind == RowKind::stretch ? 1 : kind;
    return row;
}

Node makeSection(const juce::String& id, const juce::String& title, std::vector<Row> rows,
                 const juce::String& strip)
{
    Node node;
    node.kind = NodeKind::section;
    node.name = id;
    node.title = title;
    node.strip = strip;
    node.rows = std::move(rows);
    return node;
}

Node makeAcross(std::vector<Node> children)
{
    Node node;
    node.kind = NodeKind::across;
    node.children = std::move(children);
    return node;
}

} // namespace vx::layout
