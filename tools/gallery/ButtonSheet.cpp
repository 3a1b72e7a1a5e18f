// Text buttons in every style: raised, pressed, toggled, lit, own colours, on dark, segmented,
// the "<" and ">" chevrons.

#include "Gallery.h"

#include "toolkit/PropertyKeys.h"

namespace
{
// Fills a board with captioned text buttons in many looks and registers the builder under a sheet
// name. A ButtonLook goes to makeButton, which sets what can be set before display, and the button
// then moves into the board. Hover and press are queued on the placed button through afterShown,
// and focus is recorded through showFocused. Segmented rows take another path: addSegments
// assembles several buttons in one component and places that as a single cell.
constexpr int buttonWidth = 96;
constexpr int buttonHeight = 24;

// Filled by position in the brace lists below, so the member order matters: {"pressed", false,
// false, true, buttonDown} reads as not toggled, not lit, enabled, held down. Members left out
// keep their defaults.
struct ButtonLook
{
    const char* caption;
    bool toggled = false;
    bool lit = false;
    bool enabled = true;
    // Applied by addButton, not by makeButton, so a look handed straight to makeButton appears in
    // its normal state.
    juce::Button::ButtonState state = juce::Button::buttonNormal;
    bool focused = false;
};

// Uses only toggled, lit and enabled from the look. Caption, state and focus are left to the
// caller, because they need the board.
std::unique_ptr<juce::TextButton> makeButton(const juce::String& text, const ButtonLook& look)
{
    auto button = std::make_unique<juce::TextButton>(text);
    button->setToggleState(look.toggled, juce::dontSendNotification);
    // Lit is not a JUCE button state, so it travels as a named property on the component.
    button->getProperties().set(vx::keys::lit, look.lit);
    button->setEnabled(look.enabled);
    return button;
}

// Shows the button hovered or pressed once the board is up.
void showState(gallery::Board& board, juce::Button& button, juce::Button::ButtonState state)
{
    // A new button is already normal, so only the other states need a step. The step keeps a plain
    // reference, so the button must still exist when the board runs it.
    if (state != juce::Button::buttonNormal)
        board.afterShown([&button, state] { button.setState(state); });
}

juce::TextButton& addButton(gallery::Board& board, const juce::String& text, const ButtonLook& look,
                            int width, int height, const juce::String& caption, bool onDark = false)
{
    // Moving the pointer into the board does not move the button itself, so the returned reference
    // can be used for the queued state.
    auto& button = board.add(makeButton(text, look), width, height, caption, onDark);
    showState(board, button, look.state);
    return button;
}

const std::vector<ButtonLook>& looks()
{
    using S = juce::Button::ButtonState;
    // Built on the first call and shared by both rows. Each entry becomes one cell, in this order.
    static const std::vector<ButtonLook> all{
        {"raised"},
        {"hovered", false, false, true, S::buttonOver},
        {"pressed", false, false, true, S::buttonDown},
        {"disabled", false, false, false},
        {"toggled", true},
        {"toggled, hovered", true, false, true, S::buttonOver},
        {"toggled, pressed", true, false, true, S::buttonDown},
        {"toggled, disabled", true, false, false},
        {"lit", false, true},
        {"lit, hovered", false, true, true, S::buttonOver},
        {"lit, disabled", false, true, false},
        {"focused", false, false, true, S::buttonNormal, true},
    };
    return all;
}

void addRow(gallery::Board& board, const juce::String& text, bool onDark, int height = buttonHeight)
{
    for (const auto& look : looks())
    {
        auto& button = addButton(board, text, look, buttonWidth, height, look.caption, onDark);
        // Focus is only recorded here, which is why the look's flag has no effect outside this
        // function.
        if (look.focused)
            board.showFocused(button);
    }
}

// Connected buttons side by side, as choice buttons tile them.
struct SegmentRow : juce::Component
{
    // Owns the segments: addAndMakeVisible makes a button a child but does not take ownership, so
    // they live as long as this list.
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
};

// Builds the whole row before placing it, since the cell needs the summed width. A selected index
// of -1 matches no segment and leaves all untoggled. The widths list needs at least one entry.
void addSegments(gallery::Board& board, const juce::StringArray& texts, int selected, std::vector<int> widths,
                 const juce::String& caption, bool compact, bool onDark,
                 const std::function<void(int, juce::TextButton&)>& tweak)
{
    auto row = std::make_unique<SegmentRow>();
    const int n = texts.size();
    int x = 0;
    for (int i = 0; i < n; ++i)
    {
        auto button = std::make_unique<juce::TextButton>(texts[i]);
        // Of three segments the first connects on the right, the middle on both sides and the last
        // on the left. A single segment connects nowhere.
        int edges = 0;
        if (i > 0)
            edges |= juce::Button::ConnectedOnLeft;
        if (i < n - 1)
            edges |= juce::Button::ConnectedOnRight;
        button->setConnectedEdges(edges);
        button->setToggleState(i == selected, juce::dontSendNotification);
        button->getProperties().set(vx::keys::vxCompactChoice, compact);
        // Segments beyond the end of the list reuse its last width: {64} with three texts gives 64
        // each and a row 192 wide.
        const int w = widths[static_cast<size_t>(juce::jmin(i, static_cast<int>(widths.size()) - 1))];
        button->setBounds(x, 0, w, 22);
        x += w;
        // Runs after the toggle state and properties are set, so a tweak can override them. An
        // empty function is skipped.
        if (tweak)
            tweak(i, *button);
        row->addAndMakeVisible(*button);
        // Must come last, as the local pointer is null after the move.
        row->buttons.push_back(std::move(button));
    }
    board.add(std::move(row), x, 22, caption, onDark);
}

void buildButtonSheet(gallery::Board& board)
{
    board.heading("Text buttons");
    addRow(board, "Randomise", false);

    board.heading("Text buttons on a dark area");
    addRow(board, "Save", true);

    board.heading("Own colours");
    const auto teal = juce::Colour(0xFF79A8B8);
    const auto sand = juce::Colour(0xFFD2C08A);
    const struct
    {
        const char* caption;
        juce::Colour off;
        juce::Colour on;
        bool toggled;
        bool lit;
        juce::Button::ButtonState state;
    } own[]{{"face", teal.darker(0.6f), {}, false, false, juce::Button::buttonNormal},
            {"face, hovered", teal.darker(0.6f), {}, false, false, juce::Button::buttonOver},
            {"face, pressed", teal.darker(0.6f), {}, false, false, juce::Button::buttonDown},
            {"face, lit", teal.darker(0.6f), {}, false, true, juce::Button::buttonNormal},
            {"on colour, toggled", {}, sand, true, false, juce::Button::buttonNormal},
            {"on colour, lit", {}, sand, false, true, juce::Button::buttonNormal},
            {"dark on colour", {}, teal.darker(1.2f), true, false, juce::Button::buttonNormal}};
    for (const auto& o : own)
    {
        auto button = std::make_unique<juce::TextButton>("Freeze");
        // A default Colour is fully transparent and stands for "not set" here, so the button keeps
        // its usual colour for that state.
        if (!o.off.isTransparent())
            button->setColour(juce::TextButton::buttonColourId, o.off);
        if (!o.on.isTransparent())
            button->setColour(juce::TextButton::buttonOnColourId, o.on);
        button->setToggleState(o.toggled, juce::dontSendNotification);
        button->getProperties().set(vx::keys::lit, o.lit);
        showState(board, board.add(std::move(button), buttonWidth, buttonHeight, o.caption), o.state);
    }

    board.heading("Segmented");
    const juce::StringArray modes{"FREE", "SCALE", "CHORD"};
    addSegments(board, modes, 1, {64}, "one toggled", false, false, {});
    addSegments(board, modes, -1, {64}, "none toggled", false, false, {});
    addSegments(board, modes, 0, {64}, "lit and hovered", false, false,
                [&board](int i, juce::TextButton& b)
                {
                    // FREE is toggled, SCALE lit and CHORD hovered, so one row shows three states
                    // side by side.
                    if (i == 1)
                        b.getProperties().set(vx::keys::lit, true);
                    // The row is not on the board yet, but the button is already on the heap and
                    // keeps its address, so the queued step can refer to it.
                    if (i == 2)
                        showState(board, b, juce::Button::buttonOver);
                });
    addSegments(board, modes, 2, {64}, "disabled", false, false,
                [](int, juce::TextButton& b) { b.setEnabled(false); });
    addSegments(board, {"1/4", "1/8", "1/16", "1/32"}, 1, {34}, "compact", true, false, {});
    addSegments(board, modes, 1, {64}, "on dark", false, true, {});

    board.heading("Chevrons and squeezed text");
    for (const auto* text : {"<", ">"})
    {
        // The look's caption is not shown here; the cell gets the quoted text instead.
        board.add(makeButton(text, {"raised"}), 24, 24, juce::String("\"") + text + "\"");
        // Goes through addButton because makeButton alone would drop the pressed state.
        addButton(board, text, {"pressed", false, false, true, juce::Button::buttonDown}, 24, 24,
                  juce::String("\"") + text + "\" pressed");
        board.add(makeButton(text, {"on dark"}), 24, 24, juce::String("\"") + text + "\" on dark", true);
    }
    // One width for each segment: 24 + 90 + 24 makes a cell 138 wide.
    addSegments(board, {"<", "Init", ">"}, -1, {24, 90, 24}, "preset stepper", false, false, {});
    board.add(makeButton("A rather long button text", {"squeezed"}), 90, buttonHeight, "squeezed");
    board.add(makeButton("GRAIN SIZE", {"label case"}), buttonWidth, buttonHeight, "capitals");
    board.add(makeButton("Tall", {"tall"}), buttonWidth, 36, "36 high");
}

// Nothing refers to this object by name; its constructor does the registering.
const gallery::RegisterSheet buttons{"buttons", &buildButtonSheet};
} // namespace
