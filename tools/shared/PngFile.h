#pragma once

// Writing a rendered picture to disk, for the tools that draw the plug-in's parts for looking at.

#include <juce_graphics/juce_graphics.h>

namespace nimbet::tools
{

// Replaces the file; false when it cannot be opened or the encoder fails.
inline bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream(image, out);
}

} // namespace nimbet::tools
