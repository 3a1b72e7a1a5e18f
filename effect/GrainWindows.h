// Grain windows and the pan law.
//
// Four 1025-point window tables (the extra point lets the interpolated read at the last index need no
// bounds test), each with a loudness gain that brings its RMS toward that of the Smooth window, so that
// switching shapes does not jump in level. Windows are looked up, never computed per sample.
#pragma once

#include "DspConstants.h"

#include <array>
#include <cstddef>

namespace diriz_azurova
{

enum GrainShape
{
    shapeSmooth = 0,
    shapeSnappy = 1,
    shapeSustained = 2,
    shapeSloped = 3
};

constexpr int numGrainShapes = 4;
// The entries, and zeros after them so that a load of sixteen floats at any index below windowPoints
// stays inside the table.
constexpr int windowTableSize = windowPoints + 16;

struct GrainWindows
{
    std::array<std::array<float, windowTableSize>, numGrainShapes> tables{};
    std::array<float, numGrainShapes> gains{};

    GrainWindows();

    // Interpolated value at x in 0 … windowPoints of one of the tables.
    static float lookup(const float* table, float x) noexcept
    {
        int i = static_cast<int>(x);
        if (i > windowPoints - 1)
            i = windowPoints - 1;
        return table[i] + (table[i + 1] - table[i]) * (x - static_cast<float>(i));
    }
};

struct PanGains
{
    float left = 1.0f;
    float right = 1.0f;
};

// Constant power with unity at the centre: √2·cos and √2·sin of (pan + 1)·π/4.
PanGains panGains(float pan) noexcept;

} // namespace diriz_azurova
