#pragma once

// The control of a continuous or integer parameter: a rotary vary slider bound to the parameter,
// a caption, the help tags, and the hooks through which Alt+drag edits the parameter's random
// range. Classic mode puts a caption label under the dial; after setRole / setGeometry the knob
// lays itself out from a knob geometry and draws the caption itself.

#include "toolkit/KnobGeometry.h"
#include "toolkit/VarySlider.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ambient
{

class BaseProcessor;

class Knob : public juce::Component, public juce::Slider::Listener, public juce::Timer
{
public:
    Knob(BaseProcessor& processor, const juce::String& parameterID, const juce::String& label);
    ~Knob() override;

    // 0 large, 1 medium, 2 small: the role's geometry, and the knob paints its own caption.
    void setRole(int role);
    void setGeometry(const vx::KnobGeometry& newGeometry);

    void refreshCaption();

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

private:
    void resizedClassic();
    void resizedLayout();

    vx::VarySlider slider;
    juce::Label caption;
    vx::KnobGeometry geometry{};
    bool geometrySet = false;
    juce::String name;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    bool integerValues = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Knob)
};

} // namespace ambient
