// nimbet-screenshots <folder>
//     The effect's real editor rendered into PNG files at scale 1 and 2 (see EditorShots.h).
// nimbet-screenshots --measure-idle-cpu [seconds [scale]]
//     The message thread's CPU use with the editor open, idle and with grains playing (see CpuUse.h).
// Both need a display with a window manager; xvfb-run with openbox will do.

#include "tools/screenshots/CpuUse.h"
#include "tools/screenshots/EditorShots.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
constexpr double defaultMeasureSeconds = 10.0;

int usage()
{
    std::cerr << "usage: nimbet-screenshots <folder>\n"
                 "       nimbet-screenshots --measure-idle-cpu [seconds [scale]]\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();

    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::String first(argv[1]);

    if (first == "--measure-idle-cpu")
    {
        const double seconds = argc > 2 ? juce::String(argv[2]).getDoubleValue() : defaultMeasureSeconds;
        const double scale = argc > 3 ? juce::String(argv[3]).getDoubleValue() : 1.0;
        if (seconds <= 0.0 || scale < 0.6 || scale > 2.5)
            return usage();
        return nimbet::screenshots::measureEditorCpu(seconds, scale);
    }

    if (argc != 2 || first.startsWith("-"))
        return usage();

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(first);
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }
    return nimbet::screenshots::writeEditorShots(folder) ? 0 : 1;
}
