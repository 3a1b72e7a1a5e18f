/*
 * Tabulates each grain shape's window once at construction, then derives a level-matching gain per
 * shape from the finished tables, so the tables must be filled first. Pan gains are computed
 * separately, on each call.
 */
#include "GrainWindows.h"

#include "DspConstants.h"

#include <algorithm>
#include <cmath>

namespace diriz_azurova
{

namespace
{

float windowValue(int shape, float a) noexcept
{
    switch (shape)
    {
        case shapeSmooth:
            return 0.5f - 0.5f * std::cos(twoPi * a);
        case shapeSnappy:
        {
            // Exponential decay with a short raised-cosine tail so the grain ends at silence.
            const float t = a <= 0.94f ? 1.0f : 0.5f + 0.5f * std::cos((a - 0.94f) * pi / 0.06f);
            // Without the tail the grain would stop at exp(-4.5), about 0.011, and could click.
            return std::exp(-4.5f * a) * t;
        }
        case shapeSustained:
            if (a < 0.15f)
                return 0.5f - 0.5f * std::cos(twoPi * a / 0.3f);
            if (a > 0.85f)
                return 0.5f - 0.5f * std::cos(twoPi * (1.0f - a) / 0.3f);
            return 1.0f;
        case shapeSloped:
        default:
            return 1.0f - a;
    }
}
} // namespace

GrainWindows::GrainWindows()
{
    for (int k = 0; k < numGrainShapes; ++k)
        for (int i = 0; i <= windowPoints; ++i)
            tables[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] =
                windowValue(k, static_cast<float>(i) / static_cast<float>(windowPoints));

    std::array<double, numGrainShapes> rms{};
    for (std::size_t k = 0; k < numGrainShapes; ++k)
    {
        double sum = 0.0;
        // The extra end point at a = 1 is left out, matching the divisor.
        for (std::size_t i = 0; i < windowPoints; ++i)
        {
            const double v = static_cast<double>(tables[k][i]);
            sum += v * v;
        }
        rms[k] = std::sqrt(sum / static_cast<double>(windowPoints));
    }

    // Relative to shape 0, whose gain is 1. Half its RMS gives 2^0.8, about 1.74, limited to 1.7.
    for (std::size_t k = 0; k < numGrainShapes; ++k)
        gains[k] = static_cast<float>(std::min(std::max(std::pow(rms[0] / rms[k], 0.8), 0.6), 1.7));
}

PanGains panGains(float pan) noexcept
{
    // Maps -1 … 1 to a quarter circle; root2 makes the centre 1 on both sides and a hard pan about
    // 1.41.
    const float angle = (pan + 1.0f) * pi / 4.0f;
    const float root2 = std::sqrt(2.0f);
    return {root2 * std::cos(angle), root2 * std::sin(angle)};
}

} // namespace diriz_azurova
