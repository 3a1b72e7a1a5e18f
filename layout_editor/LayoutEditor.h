#pragma once

// The editor base for effects that describe their editor as a layout: it computes the layout,
// makes one control per parameter cell, places every registered component into its cell on each
// resize and paints the sections, dividers, group strips and captions behind them. The concrete
// editor registers its own components, calls initialiseLayout and then starts the timer.

#include "framework/editor/EditorBase.h"
#include "layout_editor/ControlFactory.h"
#include "toolkit/layout/Editor.h"
#include "toolkit/layout/LayoutDecorations.h"
#include "toolkit/layout/LayoutDescription.h"

#include <map>
#include <memory>
#include <vector>

namespace effect_layout
{

class Editor : public ambient::EditorBase, public vx::layout::Editor, public juce::Timer
{
public:
    Editor(ambient::BaseProcessor& processor, vx::layout::Spec spec, const LabelOverrides& labelOverrides);
    ~Editor() override;

    const vx::layout::Result& layout() const override { return layoutResult; }

    // The component registered under a parameter ID or cell name, or null.
    juce::Component* componentFor(const juce::String& id) const;
    const std::map<juce::String, juce::Component*>& getIdMap() const { return idMap; }

    static constexpr int timerIntervalMs = 33;

protected:
    // Called every timer tick before the repaint; the concrete editor keeps enablement and the like
    // in step with the parameters here.
    virtual void onTimerTick() {}

    // Places the component into the cell of that name from now on. The caller adds it as a child;
    // with adoptComponent the editor also keeps it alive.
    void registerComponent(const juce::String& id, juce::Component& component);
    void adoptComponent(const juce::String& id, std::unique_ptr<juce::Component> component);

    void layoutContent(juce::Rectangle<int> contentArea) override;
    void paintContent(juce::Graphics& g, juce::Rectangle<int> contentArea) override;
    void timerCallback() override;

    // Repainting the whole editor on every tick costs a backdrop blit and all decorations 30 times a
    // second; by default only a change of the group strips' active states repaints it (the controls
    // repaint themselves when their state changes). Set this when a subclass draws something that
    // changes with time and has no repaint of its own.
    bool repaintEveryTick = false;

    vx::layout::Result layoutResult;

public:
    // Decides which group title strips are drawn active; empty: all of them.
    vx::layout::GroupActive groupActive;

private:
    void createControls(const LabelOverrides& labelOverrides);
    bool groupStatesChanged();

    std::vector<std::unique_ptr<juce::Component>> ownedControls;
    std::vector<std::unique_ptr<juce::ComboBoxParameterAttachment>> comboAttachments;
    std::map<juce::String, juce::Component*> idMap;
    std::vector<bool> lastGroupStates;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Editor)
};

} // namespace effect_layout
