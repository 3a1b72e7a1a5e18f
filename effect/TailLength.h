// How long the effect sounds on after its input stops, as it tells hosts: the void's longest decay
// with room to spare. Plain C++, so the render tool knows it where a host cannot ask (LV2).
#pragma once

namespace diriz_azurova
{

inline constexpr double tailSeconds = 20.0;

} // namespace diriz_azurova
