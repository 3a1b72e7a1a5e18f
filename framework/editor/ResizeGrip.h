#pragma once

// The grip in the help bar's corner: JUCE's corner resizer, so it resizes the editor within the
// editor's own limits and aspect ratio (the ones a host that resizes the window gets too), drawn as
// the toolkit's three strokes at the editor's scale.

#include <juce_gui_basics/juce_gui_basics.h>

namespace ambient
{

class ResizeGrip : public juce::ResizableCornerComponent
{
public:
    ResizeGrip(juce::Component& editor, juce::ComponentBoundsConstrainer* limits);

    // Size and place for the editor's scale: a square in its bottom-right corner.
    void placeIn(juce::Rectangle<int> editorBounds, float scale);

    void paint(juce::Graphics& g) override;

    static constexpr float designSize = 18.0f;

private:
    float scale = 1.0f;
};

} // namespace ambient
