/*
 * Holds the effect's name as a single constant, read-only C string.
 */
#include "framework/processor/EffectName.h"

namespace ambient
{

const char* const effectName = "Diriz Azurova";

} // namespace ambient
