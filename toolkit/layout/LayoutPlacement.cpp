/*
 * Looks up a cell by name, scales it to whole pixels and applies it to a component, also passing
 * on the cell's group colour when it has one.
 */
#include "toolkit/layout/LayoutPlacement.h"

#include "toolkit/GroupColours.h"
#include "toolkit/PropertyKeys.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace vx::layout
{
namespace
{

// Nearest, ties to even (the default floating-point rounding mode).
int roundEven(float value)
{
    return static_cast<int>(std::nearbyint(value));
}

// Checks the component itself, then its direct children; sliders nested deeper are not found.
juce::Slider* firstSlider(juce::Component& component)
{
    if (auto* slider = dynamic_cast<juce::Slider*>(&component))
        return slider;

    for (auto* child : component.getChildren())
        if (auto* slider = dynamic_cast<juce::Slider*>(child))
            return slider;

    return nullptr;
}

} // namespace

juce::Rectangle<int> cellBounds(const Result& layout, const juce::String& cellName, float s)
{
    const auto* cell = layout.findCell(cellName);

    if (cell == nullptr)
        return {};

    // At scale 1.5 a cell from 10 to 25 runs from 15 to 38 (37.5 goes to the even side), and a
    // neighbour starting at 25 also begins at 38.
    const auto x0 = roundEven(cell->x * s);
    const auto y0 = roundEven(cell->y * s);
    const auto x1 = roundEven((cell->x + cell->w) * s);
    const auto y1 = roundEven((cell->y + cell->h) * s);
    return {x0, y0, x1 - x0, y1 - y0};
}

void place(const Result& layout, juce::Component& component, const juce::String& cellName, float s)
{
    // An unknown cell still reaches setBounds with an empty rectangle, so the component collapses
    // instead of keeping its old size.
    auto bounds = cellBounds(layout, cellName, s);

    if (const auto* cell = layout.findCell(cellName); cell != nullptr && cell->colour >= 0)
        if (auto* slider = firstSlider(component))
            slider->getProperties().set(keys::arcColour,
                                        static_cast<int>(groupColour(cell->colour).getARGB()));

    // With no parent, or no editor above it, the bounds are used unconverted.
    auto* parent = component.getParentComponent();

    if (parent != nullptr && dynamic_cast<juce::AudioProcessorEditor*>(parent) == nullptr)
        if (auto* editor = parent->findParentComponentOfClass<juce::AudioProcessorEditor>())
            bounds = parent->getLocalArea(editor, bounds);

    component.setBounds(bounds);
}

} // namespace vx::layout
