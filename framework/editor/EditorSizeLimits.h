#pragma once

// The editor's resize limits and aspect ratio, and whether the size being applied is one somebody
// chose. A host may size the editor's window far outside the limits for a moment (an LV2 host gives
// its view 10 x 10 before the real size); the limits turn that into the smallest size, which must
// not be remembered as the size the user wants the editor to reopen at.

#include <juce_gui_basics/juce_gui_basics.h>

namespace ambient
{

class EditorSizeLimits : public juce::ComponentBoundsConstrainer
{
public:
    // True while a size that had to be pulled into the limits is being applied.
    bool isApplyingClampedSize() const { return applyingClampedSize; }

    void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                     const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                     bool isStretchingBottom, bool isStretchingRight) override;

    void applyBoundsToComponent(juce::Component& component, juce::Rectangle<int> bounds) override;

private:
    bool requestOutsideLimits = false;
    bool applyingClampedSize = false;
};

} // namespace ambient
