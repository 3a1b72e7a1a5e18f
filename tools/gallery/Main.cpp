// nimbet-gallery <folder> [sheet ...]
// Renders every registered sheet (or the named ones) into <folder>/<sheet>.png at scale 1 and
// <folder>/<sheet>@2x.png at scale 2. Runs without a display; controls shown with the keyboard
// focus need one (xvfb-run with a window manager will do) and are drawn unfocused otherwise.

#include "Gallery.h"
#include "tools/shared/PngFile.h"

#include <iostream>

namespace
{
bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty() &&
           juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

// Keyboard focus needs a window that holds the focus, so the focused cells are painted again, one
// at a time, while the board is on the desktop.
void paintFocusedCells(gallery::Board& board, juce::Image& sheet, float scale)
{
    if (board.focused().empty())
        return;
    if (!hasDisplay())
    {
        std::cerr << board.getName() << ": no display, focused controls are drawn without focus\n";
        return;
    }

    board.addToDesktop(0);
    board.setVisible(true);
    for (auto* control : board.focused())
    {
        control->setWantsKeyboardFocus(true);
        for (int attempt = 0; attempt < 50 && !control->hasKeyboardFocus(true); ++attempt)
        {
            board.toFront(true);
            control->grabKeyboardFocus();
            juce::Thread::sleep(10);
        }
        if (!control->hasKeyboardFocus(true))
        {
            std::cerr << board.getName() << ": could not focus a control, drawn without focus\n";
            continue;
        }
        const auto cell = control->getParentComponent()->getBoundsInParent();
        const auto image = board.createComponentSnapshot(cell, true, scale);
        juce::Graphics g(sheet);
        g.drawImageAt(image, juce::roundToInt(static_cast<float>(cell.getX()) * scale),
                      juce::roundToInt(static_cast<float>(cell.getY()) * scale));
    }
    board.removeFromDesktop();
}

bool renderSheet(const gallery::SheetEntry& sheet, const juce::File& folder)
{
    gallery::Board board(sheet.name);
    board.setName(sheet.name);
    sheet.build(board);
    board.finish();

    for (const int scale : {1, 2})
    {
        auto image = board.createComponentSnapshot(board.getLocalBounds(), true, static_cast<float>(scale));
        paintFocusedCells(board, image, static_cast<float>(scale));
        const auto file = folder.getChildFile(sheet.name + (scale == 1 ? ".png" : "@2x.png"));
        if (!nimbet::tools::writePng(image, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return false;
        }
        std::cout << file.getFullPathName() << "\n";
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: nimbet-gallery <folder> [sheet ...]\nsheets:";
        for (const auto& sheet : gallery::registeredSheets())
            std::cerr << " " << sheet.name;
        std::cerr << "\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    juce::StringArray wanted;
    for (int i = 2; i < argc; ++i)
        wanted.add(argv[i]);

    bool ok = true;
    int rendered = 0;
    for (const auto& sheet : gallery::registeredSheets())
        if (wanted.isEmpty() || wanted.contains(sheet.name))
        {
            ok = renderSheet(sheet, folder) && ok;
            ++rendered;
        }

    if (rendered == 0)
    {
        std::cerr << "no sheet of that name\n";
        return 2;
    }
    return ok ? 0 : 1;
}
