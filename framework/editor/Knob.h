#pragma once

// The control of a continuous or integer parameter: a rotary vary slider bound to the parameter,
// a caption, the help tags, and the hooks through which Alt+drag edits the parameter's random
// range. Classic mode puts a caption label under the dial; after setRole / setGeometry the knob
// lays itself out from a knob geometry and draws the caption itself. A right-click opens its menu
// (type a value, reset, random range, the host's items); typing happens in a box over the readout.

#include "framework/editor/ControlMenu.h"
#include "framework/editor/ValueEntry.h"
#include "toolkit/KnobGeometry.h"
#include "toolkit/VarySlider.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ambient
{

class BaseProcessor;

class Knob : public juce::Component,
             public juce::Slider::Listener,
             public juce::Timer,
             public ContextMenuTarget
{
public:
    Knob(BaseProcessor& processor, const juce::String& parameterID, const juce::String& label);
    ~Knob() override;

    // 0 large, 1 medium, 2 small: the role's geometry, and the knob paints its own caption.
    void setRole(int role);
    void setGeometry(const vx::KnobGeometry& newGeometry);

    void refreshCaption();

    // The right-click menu, built for this knob and shown next to it.
    juce::PopupMenu createMenu();
    void showMenu();
    void showContextMenu() override { showMenu(); }
    void handleMenuChoice(int itemID);

    // The edit box over the readout, prefilled with the value's text. Return applies; a text that
    // names no value leaves it open with the text marked and says so in the help bar, so the user can
    // mend what they typed. Escape and a click elsewhere cancel.
    void showValueEntry();
    bool applyTypedValue(const juce::String& text);
    void closeValueEntry();
    juce::TextEditor& getValueEntry() { return valueEntry; }

    vx::VarySlider& getSlider() { return slider; }
    juce::Label& getCaption() { return caption; }
    const juce::String& getKnobName() const { return name; }
    bool isLayoutMode() const { return geometrySet; }
    const vx::KnobGeometry& getGeometry() const { return geometry; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    // The caption is painted here, around the slider, and dims with it; the slider repaints only
    // its own bounds.
    void enablementChanged() override { repaint(); }

    void mouseEnter(const juce::MouseEvent&) override { refreshCaption(); }
    void mouseExit(const juce::MouseEvent&) override { refreshCaption(); }
    void mouseUp(const juce::MouseEvent&) override { refreshCaption(); }

    void sliderValueChanged(juce::Slider*) override { refreshCaption(); }
    void sliderDragStarted(juce::Slider*) override;
    void sliderDragEnded(juce::Slider*) override { refreshCaption(); }

    void timerCallback() override;

    static constexpr int timerIntervalMs = 66;
    static constexpr int maxNameLength = 32;
    static constexpr const char* rangeHelpSuffix = " (Alt+drag: random range)";
    // Where a window manager takes Alt+drag, the menu is the way to the range.
    static constexpr const char* rangeMenuHint = "Right-click: type a value, reset, random range";
    static constexpr const char* menuHint = "Right-click: type a value, reset";

private:
    void resizedClassic();
    void resizedLayout();
    juce::Rectangle<int> readoutArea() const;
    void setValueInGesture(double plainValue);

    BaseProcessor& processor;
    juce::RangedAudioParameter* parameter = nullptr;
    vx::VarySlider slider;
    juce::Label caption;
    ValueEntry valueEntry;
    vx::KnobGeometry geometry{};
    bool geometrySet = false;
    juce::String name;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    bool integerValues = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Knob)
};

} // namespace ambient
