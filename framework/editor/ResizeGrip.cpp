/*
 * Makes a corner grip whose dragging is left to JUCE's own resizer, while placeIn sets the square
 * and scale that paint then draws with.
 */
#include "framework/editor/ResizeGrip.h"

#include "toolkit/ComponentTags.h"
#include "toolkit/HelpBar.h"

namespace ambient
{

ResizeGrip::ResizeGrip(juce::Component& editor, juce::ComponentBoundsConstrainer* limits)
    : juce::ResizableCornerComponent(&editor, limits)
{
    setTitle("Resize");
    vx::setHelp(*this, "Resize", "Drag to make the window larger or smaller");
    setRepaintsOnMouseActivity(true);
}

void ResizeGrip::placeIn(juce::Rectangle<int> editorBounds, float newScale)
{
    scale = newScale;
    // Bounds are whole pixels, hence the rounding: at scale 1.5 the side is 18 * 1.5 = 27.
    const int side = juce::roundToInt(designSize * scale);
    setBounds(editorBounds.getRight() - side, editorBounds.getBottom() - side, side, side);
}

void ResizeGrip::paint(juce::Graphics& g)
{
    vx::drawResizeGrip(g, static_cast<float>(getWidth()), static_cast<float>(getHeight()), scale,
                       isMouseOverOrDragging());
}

} // namespace ambient
