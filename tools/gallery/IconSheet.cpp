// The thirteen icons: with and without pill, enabled and disabled, on dark and not, hovered,
// pressed and toggled, and around the smallest size that still gets a pill.

#include "Gallery.h"

#include "toolkit/IconButton.h"
#include "toolkit/PropertyKeys.h"

namespace
{
// Shows every icon kind in rows of one look each, then single icons by state and size. iconRow
// walks the kinds, makeIcon builds a ShownIcon from an IconLook, and the board takes it over. The
// position in this list is the icon kind, so the order must match the kinds in vx; the name serves
// as both button name and caption.
const char* const iconNames[vx::numIconKinds]{"undo", "redo", "up",    "down",   "left", "right", "save",
                                              "dice", "info", "power", "folder", "plus", "cross"};

// Filled by position: {true, true, false, true} means pill, enabled, not toggled, hot.
struct IconLook
{
    bool pill = false;
    bool enabled = true;
    bool toggled = false;
    bool hot = false;
    bool down = false;
};

// Hover and press come from the mouse, which a snapshot has none of: this icon is shown as told.
class ShownIcon : public vx::IconButton
{
public:
    ShownIcon(int iconKind, const IconLook& iconLook)
        : vx::IconButton(iconNames[iconKind], iconKind)
        , look(iconLook)
    {
        // The pill is a property on the component, while enabled and toggled are ordinary button
        // states.
        getProperties().set(vx::keys::vxIconPill, look.pill);
        setEnabled(look.enabled);
        setToggleState(look.toggled, juce::dontSendNotification);
    }

    // Drops the two flags JUCE passes for hover and press and hands on those from the look, so the
    // picture does not depend on the mouse.
    void paintButton(juce::Graphics& g, bool, bool) override
    {
        vx::IconButton::paintButton(g, look.hot, look.down);
    }

private:
    // A copy, because the looks passed in are mostly temporaries.
    IconLook look;
};

std::unique_ptr<ShownIcon> makeIcon(int kind, const IconLook& look)
{
    return std::make_unique<ShownIcon>(kind, look);
}

void iconRow(gallery::Board& board, const juce::String& heading, int side, const IconLook& look, bool onDark)
{
    board.heading(heading);
    for (int kind = 0; kind < vx::numIconKinds; ++kind)
        board.add(makeIcon(kind, look), side, side, iconNames[kind], onDark);
}

void buildIconSheet(gallery::Board& board)
{
    iconRow(board, "Icons, 24 px", 24, {}, false);
    iconRow(board, "With pill, 28 px", 28, {true}, false);
    iconRow(board, "With pill, disabled", 28, {true, false}, false);
    iconRow(board, "Without pill, disabled", 24, {false, false}, false);
    iconRow(board, "On dark (pill asked for, never drawn)", 28, {true}, true);
    iconRow(board, "On dark, disabled", 28, {true, false}, true);

    board.heading("States");
    board.add(makeIcon(vx::iconSave, {true}), 28, 28, "idle");
    board.add(makeIcon(vx::iconSave, {true, true, false, true}), 28, 28, "hovered");
    // The fifth value is down; hot stays false, so this shows a press without hover.
    board.add(makeIcon(vx::iconSave, {true, true, false, false, true}), 28, 28, "pressed");
    board.add(makeIcon(vx::iconSave, {true, true, true}), 28, 28, "toggled");
    board.add(makeIcon(vx::iconDice, {false}), 28, 28, "idle", true);
    board.add(makeIcon(vx::iconDice, {false, true, false, true}), 28, 28, "hovered", true);
    board.add(makeIcon(vx::iconDice, {false, true, false, false, true}), 28, 28, "pressed", true);
    board.add(makeIcon(vx::iconDice, {false, true, true}), 28, 28, "toggled", true);

    board.heading("Sizes with pill asked for (none at 20 and below)");
    // 20 and 21 stand on either side of the limit named in the heading.
    for (const int side : {14, 18, 20, 21, 24, 32, 48})
        board.add(makeIcon(vx::iconUndo, {true}), side, side, juce::String(side) + " px");
    // The one cell that is not square, to show how an icon sits in a wide button.
    board.add(makeIcon(vx::iconRedo, {true}), 64, 40, "64 x 40");
}

const gallery::RegisterSheet icons{"icons", &buildIconSheet};
} // namespace
