#pragma once

namespace vx
{

// Where a knob of a role puts its dial, caption and value box, in pixels at editor scale 1.
struct KnobGeometry
{
    float dialSize;
    float slotWidth;
    float rowHeight;
    float dialTop;
    float captionTop;
    float captionHeight;
    float valueBoxTop;
    float valueBoxHeight;
};

// Role 0 is the large knob, 1 the medium and 2 the small one; any other role is a large knob.
KnobGeometry knobGeometry(int role);

} // namespace vx
