/*
 * Computes the layout once in the constructor and then serves every placement and paint from that
 * stored result, multiplied by the current scale. The map from ID to component is the shared
 * state: it decides which cells still get a control, what is placed and what is repainted. The
 * timer compares the group states with those of the previous tick and invalidates the static
 * layers on a difference, or on every tick if a subclass asks for that.
 */
#include "layout_editor/LayoutEditor.h"

#include "toolkit/layout/ComputeLayout.h"
#include "toolkit/layout/LayoutPlacement.h"

namespace effect_layout
{

Editor::Editor(ambient::BaseProcessor& owner, vx::layout::Spec spec, const LabelOverrides& labelOverrides)
    : EditorBase(owner)
    , layoutResult(vx::layout::computeLayout(std::move(spec)))
{
    createControls(labelOverrides);
}

Editor::~Editor()
{
    // Members are destroyed before the juce::Timer base, so the ticks have to end here, while the
    // map and controls that timerCallback uses still exist.
    stopTimer();
}

void Editor::createControls(const LabelOverrides& labelOverrides)
{
    for (const auto& cell : layoutResult.cells)
    {
        // Decoration cells name no parameter; of two cells with one ID the first wins.
        if (idMap.count(cell.name) != 0)
            continue;

        auto made = createCellControl(baseProcessor, cell, labelOverrides);

        if (made.component == nullptr)
            continue;

        // comboAttachments is declared after ownedControls, so the attachments go first on
        // destruction, while their boxes are still alive.
        if (made.attachment != nullptr)
            comboAttachments.push_back(std::move(made.attachment));

        adoptComponent(cell.name, std::move(made.component));
        addAndMakeVisible(*ownedControls.back());
    }
}

juce::Component* Editor::componentFor(const juce::String& id) const
{
    const auto found = idMap.find(id);
    return found == idMap.end() ? nullptr : found->second;
}

void Editor::registerComponent(const juce::String& id, juce::Component& component)
{
    // The map does not own the component, and registering an ID again replaces the earlier
    // pointer.
    idMap[id] = &component;
}

void Editor::adoptComponent(const juce::String& id, std::unique_ptr<juce::Component> component)
{
    registerComponent(id, *component);
    ownedControls.push_back(std::move(component));
}

void Editor::layoutContent(juce::Rectangle<int>)
{
    const auto s = getScale();

    for (const auto& [id, component] : idMap)
        vx::layout::place(layoutResult, *component, id, s);
}

void Editor::paintContent(juce::Graphics& g, juce::Rectangle<int>)
{
    vx::layout::paintDecorations(layoutResult, g, getScale(), groupActive);
}

bool Editor::groupStatesChanged()
{
    std::vector<bool> states;
    states.reserve(layoutResult.groupHeaders.size());

    for (const auto& header : layoutResult.groupHeaders)
        states.push_back(groupActive ? groupActive(header) : true);

    // lastGroupStates starts empty, so the first comparison reports a change as soon as the layout
    // has one group header.
    if (states == lastGroupStates)
        return false;

    lastGroupStates = std::move(states);
    return true;
}

void Editor::timerCallback()
{
    onTimerTick();

    if (repaintEveryTick)
    {
        invalidateStaticLayers();

        for (const auto& [id, component] : idMap)
            component->repaint();
    }
    else if (groupStatesChanged())
    {
        // The strips are part of the static layers; children over them are repainted with the editor.
        invalidateStaticLayers();
    }
}

} // namespace effect_layout
