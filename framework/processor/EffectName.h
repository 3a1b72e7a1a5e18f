#pragma once

namespace ambient
{

// The build's effect: the key of its help-text row and the last folder of its user preset path. A
// build constant, given to the framework by the build that makes it part of an effect's plug-in.
inline constexpr const char* effectName = NIMBET_EFFECT_NAME;

} // namespace ambient
