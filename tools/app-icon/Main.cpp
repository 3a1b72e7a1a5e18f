// Draws the app's SVG icon at each size the freedesktop icon theme has a folder for, with JUCE's own
// SVG renderer, so that regenerating the PNGs needs nothing but this build.

#include "tools/shared/PngFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: nimbet-app-icon <icon.svg> <folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto source = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]);
    const auto drawing = juce::Drawable::createFromSVGFile(source);

    if (drawing == nullptr)
    {
        std::cerr << "cannot read the SVG " << source.getFullPathName() << "\n";
        return 1;
    }

    for (const int size : {16, 32, 48, 64, 128, 256})
    {
        juce::Image image(juce::Image::ARGB, size, size, true);
        juce::Graphics g(image);
        drawing->drawWithin(
            g, juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size)),
            juce::RectanglePlacement::centred, 1.0f);

        const auto file = folder.getChildFile("tessival-nimbet-" + juce::String(size) + ".png");

        if (!nimbet::tools::writePng(image, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << file.getFullPathName() << "\n";
    }

    return 0;
}
