#pragma once

namespace ambient
{

// The build's effect: the key of its help-text row and the last folder of its user preset path.
// Each effect defines it once.
extern const char* const effectName;

} // namespace ambient
