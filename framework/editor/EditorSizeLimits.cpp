/*
 * Records whether a requested size broke the limits and exposes that while the size is applied.
 * This relies on checkBounds running before applyBoundsToComponent, as JUCE's
 * setBoundsForComponent does.
 */
#include "framework/editor/EditorSizeLimits.h"

namespace ambient
{

void EditorSizeLimits::checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                   const juce::Rectangle<int>& limits, bool isStretchingTop,
                                   bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    // Must be read before the base call, which changes bounds in place to fit the limits.
    requestOutsideLimits = bounds.getWidth() < getMinimumWidth() || bounds.getWidth() > getMaximumWidth() ||
                           bounds.getHeight() < getMinimumHeight() || bounds.getHeight() > getMaximumHeight();

    ComponentBoundsConstrainer::checkBounds(bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                            isStretchingBottom, isStretchingRight);
}

void EditorSizeLimits::applyBoundsToComponent(juce::Component& component, juce::Rectangle<int> bounds)
{
    // Restores the previous value on leaving the scope, so the flag covers just the resize
    // callbacks made inside this call.
    const juce::ScopedValueSetter<bool> applying(applyingClampedSize, requestOutsideLimits);
    ComponentBoundsConstrainer::applyBoundsToComponent(component, bounds);
}

} // namespace ambient
