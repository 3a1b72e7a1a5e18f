#include "StereoResampler.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace diriz_azurova
{
namespace
{
constexpr int zeroCrossings = 32;
constexpr int phasesPerCrossing = 512;
constexpr double kaiserBeta = 9.0;
// The passband ends this far below the lower Nyquist frequency: room for the kernel's transition.
constexpr double cutoffGuard = 0.95;

constexpr double pi = 3.14159265358979323846;

// The kernel against the distance from its centre in zero crossings, 0 … zeroCrossings, and one more
// entry so that interpolation at the last phase reads a zero.
std::vector<float> makeKernelTable()
{
    std::vector<float> table(static_cast<std::size_t>(zeroCrossings * phasesPerCrossing + 2), 0.0f);
    const double norm = std::cyl_bessel_i(0.0, kaiserBeta);
    for (int i = 0; i <= zeroCrossings * phasesPerCrossing; ++i)
    {
        const double x = static_cast<double>(i) / phasesPerCrossing;
        const double sinc = i == 0 ? 1.0 : std::sin(pi * x) / (pi * x);
        const double r = x / zeroCrossings;
        const double window =
            std::cyl_bessel_i(0.0, kaiserBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) / norm;
        table[static_cast<std::size_t>(i)] = static_cast<float>(sinc * window);
    }
    return table;
}
} // namespace

std::vector<float> resampleStereo(const float* interleaved, int64_t frames, double fromRate, double toRate)
{
    if (frames <= 0 || !(fromRate > 0.0) || !(toRate > 0.0))
        return {};

    const auto outFrames = static_cast<int64_t>(std::floor(static_cast<double>(frames) * toRate / fromRate));
    std::vector<float> out(static_cast<std::size_t>(2 * std::max<int64_t>(outFrames, 0)), 0.0f);

    static const std::vector<float> table = makeKernelTable();

    const double step = fromRate / toRate;                                // input frames per output frame
    const double cutoff = std::min(1.0, toRate / fromRate) * cutoffGuard; // of the input's Nyquist
    const double reach = zeroCrossings / cutoff; // the kernel's half width in input frames
    const double phaseScale = cutoff * phasesPerCrossing;
    const auto gain = static_cast<float>(cutoff);

    for (int64_t k = 0; k < outFrames; ++k)
    {
        const double centre = static_cast<double>(k) * step;
        const auto first = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(centre - reach)));
        const auto last = std::min<int64_t>(frames - 1, static_cast<int64_t>(std::floor(centre + reach)));

        float left = 0.0f;
        float right = 0.0f;
        for (int64_t i = first; i <= last; ++i)
        {
            const double phase = std::abs(static_cast<double>(i) - centre) * phaseScale;
            const auto index = static_cast<std::size_t>(phase);
            if (index >= table.size() - 1)
                continue;
            const auto frac = static_cast<float>(phase - static_cast<double>(index));
            const float weight = table[index] + frac * (table[index + 1] - table[index]);
            left += weight * interleaved[2 * i];
            right += weight * interleaved[2 * i + 1];
        }
        out[static_cast<std::size_t>(2 * k)] = gain * left;
        out[static_cast<std::size_t>(2 * k + 1)] = gain * right;
    }
    return out;
}

} // namespace diriz_azurova
