/*
 * Rounds line widths down to whole units but keeps one physical pixel: 2.6 gives 2, while 0.75 at
 * twofold scaling gives 0.5.
 */
#include "toolkit/Hairline.h"

#include <cmath>

namespace vx
{

float hairline(juce::Graphics& g, float width)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    return juce::jmax(std::floor(width), 1.0f / juce::jmax(1.0f, scale));
}

} // namespace vx
