#pragma once

// A component whose own painting does not change from frame to frame (an editor's backdrop, header
// and decorations). An animated child that paints that backdrop into its own cached background can
// be opaque, so that each of its frames repaints the child alone, not the parent behind it.

#include <juce_gui_basics/juce_gui_basics.h>

namespace vx
{

class StaticBackdrop
{
public:
    virtual ~StaticBackdrop() = default;

    // Paints what lies behind the child (the backdrop only, no sibling), in the child's coordinates.
    virtual void paintBackdropBehind(juce::Graphics& g, const juce::Component& child) = 0;

    // Changes whenever what paintBackdropBehind draws changes (size, scale, decorations).
    virtual int backdropVersion() const = 0;
};

} // namespace vx
