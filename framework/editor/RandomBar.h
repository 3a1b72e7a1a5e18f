#pragma once

// The header's randomisation controls: undo, redo, Random, the Random amount and the vary rate. It
// holds nothing of its own: what it shows is re-read from the processor on each change message and
// every 250 ms, which also catches host-driven state changes that send no message.

#include "framework/processor/BaseProcessor.h"
#include "toolkit/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ambient
{

// The amount as text in the compact arrangement. Double-click or Return edits it; screen readers get
// its help name as title and can set the text directly.
class AmountLabel : public juce::Label
{
public:
    bool keyPressed(const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
};

class RandomBar : public juce::Component, public juce::ChangeListener, public juce::Timer
{
public:
    explicit RandomBar(BaseProcessor& processor);
    ~RandomBar() override;

    static constexpr int refreshMs = 250;

    void changeListenerCallback(juce::ChangeBroadcaster*) override { refresh(); }
    void timerCallback() override { refresh(); }
    void resized() override;

    void refresh();
    // The compact arrangement of the layout-mode header: the amount becomes a label.
    void useLayout();
    bool isLayoutMode() const { return layoutMode; }

    // The amount the label's text stands for: the number at its start, in percent, limited to 0..1.
    static float amountFromText(const juce::String& text);

    juce::Button& getUndoButton() { return undoButton; }
    juce::Button& getRedoButton() { return redoButton; }
    juce::TextButton& getRandomButton() { return randomButton; }
    juce::Slider& getAmountSlider() { return amountSlider; }
    juce::Label& getAmountLabel() { return amountLabel; }
    juce::ComboBox& getVaryRateList() { return varyRateList; }

private:
    void varyRateChosen();
    void layOutClassic();
    void layOutCompact();

    BaseProcessor& processor;
    vx::IconButton undoButton{"undo", vx::iconUndo};
    vx::IconButton redoButton{"redo", vx::iconRedo};
    juce::TextButton randomButton{"Random"};
    juce::Slider amountSlider;
    AmountLabel amountLabel;
    juce::ComboBox varyRateList;
    bool layoutMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RandomBar)
};

} // namespace ambient
