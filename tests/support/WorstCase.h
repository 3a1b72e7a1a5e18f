#pragma once

// The heaviest settings the engine can be given: the Density engine at its fastest with every voice in
// use, the longest grains jittered and sprayed across the whole buffer, full random pitch, the most
// feedback and the whole void. The benchmark measures them, the stored recordings and the block-size
// tests play them.

#include "effect/DirizAzurovaParameterTable.h"
#include "effect/GrainSettings.h"

#include <utility>

namespace nimbet::test
{

using diriz_azurova::Param;

inline constexpr std::pair<Param, float> worstCaseSettings[] = {
    {Param::engine, 1.0f},      {Param::density, 100.0f},    {Param::count, 64.0f},
    {Param::size, 1000.0f},     {Param::sizeJitter, 100.0f}, {Param::spray, 100.0f},
    {Param::pitchRand, 100.0f}, {Param::feedback, 95.0f},    {Param::voidSize, 100.0f},
    {Param::voidMix, 100.0f}};

// The engine's value of one parameter.
inline float& valueOf(diriz_azurova::GrainParameterValues& values, Param parameter)
{
    switch (parameter)
    {
#define NIMBET_TEST_VALUE_CASE(identifier, ...)                                                              \
    case Param::identifier:                                                                                  \
        return values.identifier;
        DIRIZ_AZUROVA_PARAMETERS(NIMBET_TEST_VALUE_CASE)
#undef NIMBET_TEST_VALUE_CASE
    }
    return values.count;
}

// The defaults with the worst-case settings on top.
inline diriz_azurova::GrainParameterValues worstCaseValues()
{
    diriz_azurova::GrainParameterValues values;
    for (const auto& [parameter, value] : worstCaseSettings)
        valueOf(values, parameter) = value;
    return values;
}

} // namespace nimbet::test
