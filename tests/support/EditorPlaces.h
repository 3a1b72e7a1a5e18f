#pragma once

// Where things are in the effect's editor at its design size (688 x 472), for tests that must click them
// from outside the plug-in, as a host's user would: a test that runs the editor checks each place.

namespace nimbet::test
{

struct EditorPoint
{
    int x;
    int y;
};

// The centre of the Size knob's dial.
inline constexpr EditorPoint sizeDialCentre{235, 154};

} // namespace nimbet::test
