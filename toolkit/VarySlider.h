#pragma once

// The rotary slider inside a parameter knob. Besides the usual slider gestures it edits the
// parameter's random range with an Alt+vertical drag, clears it with an Alt+double-click, and
// mirrors the range and the live random offset into vxVaryRange / vxVaryLive for the painter.
// It knows nothing of the processor: the owner connects it through the hooks below.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vx
{

class VarySlider : public juce::Slider, public juce::Timer
{
public:
    VarySlider() = default;

    // Range features need both getRange and setRange; the other three hooks are optional.
    // These two hide juce::Slider's getRange/setRange: set the value range with
    // setNormalisableRange, or name juce::Slider::setRange explicitly.
    std::function<float()> getRange;        // half-width, fraction of travel, 0 .. 0.5
    std::function<void(float)> setRange;    // store a new range
    std::function<void()> onRangeEditStart; // e.g. take an undo snapshot
    std::function<void()> onRangeEditEnd;   // e.g. take an undo snapshot and notify
    std::function<float()> getLiveOffset;   // current offset as a multiple of the range

    // A right-click on the dial: the owner shows its menu; the slider does not move.
    std::function<void()> onContextMenu;
    // A keyboard step's new value; the owner sets it as one gesture. Unset: a plain setValue.
    std::function<void(double)> onKeyboardValue;
    // The dial has just been given the keys (by the user, or by JUCE handing them back to it when its
    // window gets the input focus again).
    std::function<void()> onFocusGained;

    // True from an accepted Alt+press to the next mouse-up; the owner reads it for its caption.
    bool rangeEdit = false;

    bool hasRangeFeatures() const { return getRange != nullptr && setRange != nullptr; }

    // Sets the range as one edit, with the start and end notifications of a drag.
    void setRangeAsEdit(float range);

    // The next plain press draws the range as an Alt+press would: the way in on desktops whose
    // window manager keeps Alt+drag for itself.
    void armRangeDraw() { rangeDrawArmed = hasRangeFeatures(); }
    bool isRangeDrawArmed() const { return rangeDrawArmed; }

    // Copies the range and live offset into the painter's properties; repaints only on a change,
    // so an idle knob costs nothing.
    void refresh();

    // "Vary ±25 %" style caption for the current range.
    juce::String rangeText() const;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    // Arrows step by a small part of the travel (Shift: a fine one), Home and End go to the ends.
    // Anything else, Ctrl+Z among it, goes on to the editor.
    bool keyPressed(const juce::KeyPress& key) override;
    double keyboardTarget(const juce::KeyPress& key);

    void timerCallback() override { refresh(); }
    void focusGained(FocusChangeType cause) override
    {
        juce::Slider::focusGained(cause);
        if (onFocusGained)
            onFocusGained();
    }

    // Range change per pixel of vertical travel, and the slow factor with Shift.
    static constexpr float pixelsPerRange = 400.0f;
    static constexpr float fineFactor = 0.2f;
    static constexpr float maxRange = 0.5f;
    // Keyboard steps as parts of the travel; an integer parameter moves at least one value.
    static constexpr double keyStep = 0.01;
    static constexpr double fineKeyStep = 0.001;

private:
    void repaintWithParent();

    void beginRangeEdit(const juce::MouseEvent& e);

    float startRange = 0.0f;
    float startY = 0.0f;
    bool rangeDrawArmed = false;
    bool menuPress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VarySlider)
};

} // namespace vx
