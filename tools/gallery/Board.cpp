/*
 * Lays out a gallery sheet of captioned controls in rows that wrap, and keeps the list of sheets
 * that can be built. Each placement advances a cursor shared by headings and cells, so the order
 * of calls is the reading order on the sheet. Captions are stored as rectangles and painted by the
 * board itself, while controls live in child cells. The board gets its size only in finish, which
 * therefore comes after the last placement.
 */
#include "Gallery.h"

#include "toolkit/Fonts.h"
#include "toolkit/Palette.h"
#include "toolkit/PropertyKeys.h"

#include <algorithm>

namespace gallery
{
namespace
{
constexpr int margin = 20;
constexpr int gap = 12;
constexpr int padding = 8;
constexpr int captionHeight = 16;
constexpr int headingHeight = 22;
constexpr int titleHeight = 34;

const juce::Colour boardBackground{0xFF1A191C}; // like the section panels the controls sit on
const juce::Colour darkBand{0xFF07080A};

juce::Font captionFont()
{
    return vx::uiFont(10.5f);
}

std::vector<SheetEntry>& registry()
{
    // A local static is constructed on first use, so sheets can register during static
    // initialisation from any source file, whatever order those files are initialised in.
    static std::vector<SheetEntry> sheets;
    return sheets;
}

// Holds one control; a dark cell is marked so the look draws its controls for dark areas.
class Cell : public juce::Component
{
public:
    Cell(std::unique_ptr<juce::Component> c, bool onDarkBand)
        : control(std::move(c))
        , dark(onDarkBand)
    {
        if (dark)
            getProperties().set(vx::keys::vxOnDark, true);
        if (control != nullptr)
            addAndMakeVisible(*control);
    }

    void resized() override
    {
        // The padding matches what nextCell adds on each side, so the control ends up with exactly
        // the size asked for.
        if (control != nullptr)
            control->setBounds(getLocalBounds().reduced(padding));
    }

    void paint(juce::Graphics& g) override
    {
        if (dark)
        {
            g.setColour(darkBand);
            g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.0f);
        }
    }

private:
    std::unique_ptr<juce::Component> control;
    bool dark;
};

// Lets a plain drawing function take part in the layout as if it were a control.
class PaintedControl : public juce::Component
{
public:
    explicit PaintedControl(Painter p)
        : painter(std::move(p))
    {
    }

    void paint(juce::Graphics& g) override { painter(g, getLocalBounds().toFloat()); }

private:
    Painter painter;
};
} // namespace

std::vector<SheetEntry> registeredSheets()
{
    // Sorts a copy by name, because registration order depends on how the program was linked and
    // would make the output order vary.
    auto sheets = registry();
    std::sort(sheets.begin(), sheets.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return sheets;
}

RegisterSheet::RegisterSheet(const char* name, SheetBuilder build)
{
    registry().push_back({name, build});
}

Board::Board(const juce::String& boardTitle)
    : title(boardTitle)
{
    setLookAndFeel(&lookAndFeel);
    // The cursor starts below the title, and x equal to the margin means that the current row is
    // still empty.
    x = margin;
    y = margin + titleHeight;
    rowBottom = y;
    right = margin;
}

Board::~Board()
{
    // The controls go while the look is still alive, and the board then lets go of it, since a
    // component must not keep pointing to a look that is destroyed.
    cells.clear();
    setLookAndFeel(nullptr);
}

void Board::heading(const juce::String& text)
{
    // An empty row is reused; a started one is closed by moving below its lowest caption. The
    // extra 6 separates a heading from earlier content, so the first heading on a board stays at
    // 54 and the cells after it start at 80.
    y = (x == margin ? y : rowBottom + gap);
    if (!captions.empty() || !cells.empty())
        y += 6;
    captions.push_back({{margin, y, maxWidth - 2 * margin, headingHeight}, text, true});
    y += headingHeight + 4;
    x = margin;
    rowBottom = y;
}

juce::Rectangle<int> Board::nextCell(int width, int height, int captionWidth)
{
    // A slot is as wide as the cell or its caption, whichever is wider; the cell sits in its middle.
    const int w = width + 2 * padding;
    const int h = height + 2 * padding;
    const int slot = std::max(w, captionWidth);
    // The first slot of a row never wraps, so a control wider than the board is still placed and
    // does not leave an empty row behind.
    if (x > margin && x + slot > maxWidth - margin)
    {
        x = margin;
        y = rowBottom + gap;
    }
    // A 40 wide control gives a cell of 56; under a caption of 100 the slot is 100 and the cell
    // starts 22 in.
    const juce::Rectangle<int> area{x + (slot - w) / 2, y, w, h};
    x += slot + gap;
    // Tracks the tallest cell with its caption, so the next row clears all of them. The right edge
    // leaves out the trailing gap and later sets the board's width.
    rowBottom = std::max(rowBottom, y + h + captionHeight);
    right = std::max(right, x - gap);
    return area;
}

juce::Component& Board::place(std::unique_ptr<juce::Component> control, int width, int height,
                              const juce::String& caption, bool onDark)
{
    // Taken before ownership moves into the cell. The control itself stays where it is in memory,
    // so the returned reference holds for as long as the board keeps the cell; a null control is
    // not allowed.
    auto& placed = *control;
    const int captionWidth = juce::roundToInt(vx::textWidth(captionFont(), caption)) + 4;
    const auto area = nextCell(width, height, captionWidth);
    auto cell = std::make_unique<Cell>(std::move(control), onDark);
    cell->setBounds(area);
    addAndMakeVisible(*cell);
    cells.push_back(std::move(cell));
    // Centred on the cell but free to be wider than it, which is the room the slot reserved. The
    // 14 high text runs from 1 to 15 below the cell.
    captions.push_back({juce::Rectangle<int>(std::max(area.getWidth(), captionWidth), captionHeight - 2)
                            .withCentre({area.getCentreX(), area.getBottom() + captionHeight / 2}),
                        caption, false});
    return placed;
}

void Board::paintCell(int width, int height, const juce::String& caption, Painter painter, bool onDark)
{
    place(std::make_unique<PaintedControl>(std::move(painter)), width, height, caption, onDark);
}

void Board::finish()
{
    // A sheet with little on it still gets 320 of width, which leaves room for its title.
    setSize(std::max(right + margin, 320), rowBottom + margin);
    setVisible(true);
    // Run last, so the steps find the board at its final size and marked visible.
    for (const auto& step : shownSteps)
        step();
}

void Board::paint(juce::Graphics& g)
{
    g.fillAll(boardBackground);
    g.setColour(vx::colours::sectionTitle);
    g.setFont(vx::sectionTitleFont(16.0f));
    g.drawText(title.toUpperCase(), margin, margin, getWidth() - 2 * margin, titleHeight - 10,
               juce::Justification::centredLeft, true);

    for (const auto& caption : captions)
    {
        if (caption.heading)
        {
            g.setColour(vx::colours::accent.withAlpha(0.8f));
            g.setFont(vx::uiFont(12.5f, true));
            g.drawText(caption.text, caption.area, juce::Justification::bottomLeft, true);
            g.setColour(vx::colours::outline);
            // The rule sits in the 4 pixels that heading leaves free before the next row, and
            // spans the final board width instead of the caption's own area.
            g.fillRect(caption.area.getX(), caption.area.getBottom() + 1, getWidth() - 2 * margin, 1);
        }
        else
        {
            g.setColour(vx::colours::textDim);
            g.setFont(captionFont());
            // One line only, squeezed to no less than 85% of its width before the text is
            // shortened.
            g.drawFittedText(caption.text, caption.area, juce::Justification::centredTop, 1, 0.85f);
        }
    }
}

} // namespace gallery
