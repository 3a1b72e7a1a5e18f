/*
 * Maps a group index to a colour from a fixed table built on the first call.
 */
#include "toolkit/GroupColours.h"

#include "toolkit/Palette.h"

#include <array>

namespace vx
{

juce::Colour groupColour(int index)
{
    static const std::array<juce::Colour, 6> table{colours::groupLavender, colours::groupTeal,
                                                   colours::vary,          colours::groupAmber,
                                                   colours::groupRose,     colours::groupSand};
    constexpr int size = static_cast<int>(table.size());
    // The second modulo brings negative remainders back into range: -1 becomes 5 (groupSand), and
    // 7 becomes 1 (groupTeal).
    return table[static_cast<size_t>(((index % size) + size) % size)];
}

} // namespace vx
