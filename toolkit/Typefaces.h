#pragma once

// The typefaces compiled into the module. Each is created the first time it is asked for and then
// shared by the whole process until the module is unloaded.

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace vx
{

enum class Face
{
    uiRegular,
    uiMedium,
    uiItalic,
    title,
    displayLight,
    displayRegular,
    displayMedium,
    displaySemiBold,
    monoRegular,
    monoMedium
};

constexpr int numFaces = 10;

// The shared typeface, or nullptr when its font data could not be read.
juce::Typeface::Ptr typeface(Face face);

// Reads a typeface from font file bytes; nullptr when the bytes are not a usable font.
juce::Typeface::Ptr loadTypeface(const void* data, size_t size);

} // namespace vx
