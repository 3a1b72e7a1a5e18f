#pragma once

// The gallery renders the toolkit's controls into PNG sheets. Each sheet lives in a source file of
// its own and registers itself with a static RegisterSheet; the sheet fills a Board with captioned
// cells, and the tool snapshots the board at scale 1 and 2.

#include "toolkit/AmbientLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace gallery
{

class Board;

using SheetBuilder = void (*)(Board&);

struct SheetEntry
{
    juce::String name;
    SheetBuilder build;
};

// Every registered sheet, sorted by name.
std::vector<SheetEntry> registeredSheets();

struct RegisterSheet
{
    RegisterSheet(const char* name, SheetBuilder build);
};

using Painter = std::function<void(juce::Graphics&, juce::Rectangle<float>)>;

// A sheet: a title, rows of cells that each hold one control (or a painting) with a caption under it.
class Board : public juce::Component
{
public:
    explicit Board(const juce::String& title);
    ~Board() override;

    ambient::LookAndFeel& look() noexcept { return lookAndFeel; }

    // Starts a new row under a heading.
    void heading(const juce::String& text);

    // A cell holding the control at the given size; on dark, the cell is a dark band marked so.
    juce::Component& place(std::unique_ptr<juce::Component> control, int width, int height,
                           const juce::String& caption, bool onDark = false);

    template<class Control>
    Control& add(std::unique_ptr<Control> control, int width, int height, const juce::String& caption,
                 bool onDark = false)
    {
        auto& placed = *control;
        place(std::move(control), width, height, caption, onDark);
        return placed;
    }

    // A cell drawn by a function, for painters that are not components.
    void paintCell(int width, int height, const juce::String& caption, Painter painter, bool onDark = false);

    // Shown with the keyboard focus (rendered separately where a display allows focus).
    void showFocused(juce::Component& control) { focusCells.push_back(&control); }
    const std::vector<juce::Component*>& focused() const noexcept { return focusCells; }

    // Runs once the board is laid out and shown: button states set earlier would be reset by the
    // button itself when it becomes visible.
    void afterShown(std::function<void()> step) { shownSteps.push_back(std::move(step)); }

    // The board's final size; call once every cell is placed.
    void finish();

    void paint(juce::Graphics& g) override;

    static constexpr int maxWidth = 960;

private:
    struct Caption
    {
        juce::Rectangle<int> area;
        juce::String text;
        bool heading;
    };

    juce::Rectangle<int> nextCell(int width, int height, int captionWidth);

    ambient::LookAndFeel lookAndFeel;
    juce::String title;
    std::vector<std::unique_ptr<juce::Component>> cells;
    std::vector<Caption> captions;
    std::vector<juce::Component*> focusCells;
    std::vector<std::function<void()>> shownSteps;
    int x = 0;
    int y = 0;
    int rowBottom = 0;
    int right = 0;
};

} // namespace gallery
