// Writes the knob body pictures as PNG files, drawn by the same procedure the painter falls back
// on, so the compiled-in images and the drawn body always agree.

#include "toolkit/KnobBody.h"
#include "tools/shared/PngFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: nimbet-knob-bodies <folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    struct Body
    {
        const char* name;
        int size;
    };
    for (const auto& body : {Body{"knobbody.png", 512}, Body{"knobbodysmall.png", 256}})
    {
        const auto file = folder.getChildFile(body.name);
        if (!nimbet::tools::writePng(vx::renderKnobBody(body.size), file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << "\n";
    }
    return 0;
}
