// Note values for the tempo-synced grain controls: their texts (the choice entries hosts show) and
// their lengths in quarter notes, shortest first so that turning a control clockwise always lengthens.
// A bar is four quarter notes. Plain C++: the parameter rows and the engine both read it.
#pragma once

#include <cstddef>
#include <iterator>

namespace diriz_azurova
{

inline constexpr const char* noteValueTexts[] = {
    "1/64",  "1/32 T", "1/64 D", "1/32",  "1/16 T", "1/32 D", "1/16",  "1/8 T", "1/16 D", "1/8",
    "1/4 T", "1/8 D",  "1/4",    "1/2 T", "1/4 D",  "1/2",    "1/2 D", "1 bar", "2 bars"};

inline constexpr double noteValueBeats[] = {
    0.0625,    1.0 / 12.0, 0.09375, 0.125,     1.0 / 6.0, 0.1875, 0.25, 1.0 / 3.0, 0.375, 0.5,
    2.0 / 3.0, 0.75,       1.0,     4.0 / 3.0, 1.5,       2.0,    3.0,  4.0,       8.0};

static_assert(std::size(noteValueTexts) == std::size(noteValueBeats));

// Grain Size reaches 2 bars; the Density grid stops at 1 bar (a grain a bar is sparse enough).
inline constexpr int numSizeNoteValues = 19;
inline constexpr int numDensityNoteValues = 18;
inline constexpr int defaultSizeNote = 9;    // "1/8"
inline constexpr int defaultDensityNote = 6; // "1/16"

// The length of entry index (clamped to the list) in quarter notes.
inline double noteValueInBeats(int index, int listSize) noexcept
{
    const int last = listSize - 1;
    return noteValueBeats[static_cast<std::size_t>(index < 0 ? 0 : index > last ? last : index)];
}

} // namespace diriz_azurova
