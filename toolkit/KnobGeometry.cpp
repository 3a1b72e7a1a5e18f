/*
 * Picks one of three constant sets of knob measures by role and returns a copy.
 */
#include "toolkit/KnobGeometry.h"

namespace vx
{

KnobGeometry knobGeometry(int role)
{
    // Numbers follow KnobGeometry's field order, and the parts stack inside the row: dial ends at
    // 4 + 60 = 64, caption at 81, value box at 101 of 104.
    static constexpr KnobGeometry large{60.0f, 112.0f, 104.0f, 4.0f, 67.0f, 14.0f, 84.0f, 17.0f};
    static constexpr KnobGeometry medium{46.0f, 84.0f, 90.0f, 4.0f, 53.0f, 14.0f, 70.0f, 17.0f};
    static constexpr KnobGeometry small{34.0f, 64.0f, 76.0f, 3.0f, 40.0f, 14.0f, 58.0f, 16.0f};

    switch (role)
    {
        case 1:
            return medium;
        case 2:
            return small;
        default:
            return large;
    }
}

} // namespace vx
