#include "GrainSettings.h"

#include <algorithm>
#include <cmath>

namespace diriz_azurova
{

namespace
{
int32_t roundHalfAway(float value) noexcept
{
    return static_cast<int32_t>(std::lround(value));
}

bool isOn(float value) noexcept
{
    return value > 0.5f;
}
} // namespace

GrainSettings makeGrainSettings(const GrainParameterValues& v, float sampleRate) noexcept
{
    GrainSettings s;
    s.count = std::clamp(roundHalfAway(v.count), 1, 64);
    s.size = std::clamp(v.size, 10.0f, 1000.0f);
    s.shape = static_cast<int32_t>(v.shape);
    s.spray = v.spray / 100.0f;
    s.spread = v.spread / 100.0f;
    s.transpose = roundHalfAway(v.transpose);
    s.pitchMode = static_cast<int32_t>(v.pitchMode);
    s.pitchRandom = v.pitchRand / 100.0f;
    s.freePitch = isOn(v.freePitch);
    s.freeze = isOn(v.freeze);
    s.reverse = isOn(v.reverse);
    s.feedback = std::clamp(v.feedback / 100.0f, 0.0f, 0.95f);
    s.voidSize = v.voidSize / 100.0f;
    s.voidMix = v.voidMix / 100.0f;
    s.voidTone = v.voidTone / 100.0f;
    s.densityEngine = isOn(v.engine);
    s.density = v.density;
    s.reverseChance = v.revChance / 100.0f;
    s.sizeJitter = v.sizeJitter / 100.0f;
    s.sampleRate = sampleRate;
    return s;
}

float mixTarget(const GrainParameterValues& values) noexcept
{
    return values.mix / 100.0f;
}

float outputGainTarget(const GrainParameterValues& values) noexcept
{
    return std::pow(10.0f, values.output / 20.0f);
}

} // namespace diriz_azurova
