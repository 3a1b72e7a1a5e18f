#pragma once

// Base of components that animate: one advanceFrame per display refresh with the time since the
// previous frame, and a slow timer that keeps things moving when refresh callbacks stop arriving
// (a hidden window, a host that throttles them).

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace vx
{

class AnimatedComponent : public juce::Component, private juce::Timer
{
public:
    AnimatedComponent();
    ~AnimatedComponent() override;

    // Called once per frame with the elapsed seconds; repaints by default.
    virtual void advanceFrame(double elapsedSeconds);

    // The refresh callback with its time stamp in seconds.
    void displayRefreshed(double timeStamp);

    // The fallback tick; advances only when no frame came for a while.
    void fallbackTick();

    // How often the fallback timer looks, in milliseconds: rarely while refreshes arrive.
    int fallbackCheckPeriodMs() const { return getTimerInterval(); }

    static constexpr int fallbackPeriodMs = 33;
    static constexpr int quietCheckPeriodMs = 200;
    static constexpr double firstFrameSeconds = 1.0 / 60.0;
    static constexpr double maxFrameSeconds = 0.1;   // no huge jumps after a stall
    static constexpr double staleAfterSeconds = 0.2; // refresh callbacks count as stopped
    static constexpr double fallbackFrameSeconds = 1.0 / 30.0;
    // Where the display gives no refresh rate (Xvfb, VNC and some remote desktops), JUCE calls back
    // at 100 Hz, more often than such a display shows a picture: frames then come at this rate.
    static constexpr double unknownDisplayRateHz = 60.0;

protected:
    // Wall-clock time in seconds; tests override it.
    virtual double now() const;

    // The refresh rate of the display the component is on, where the display gives one.
    virtual std::optional<double> displayRefreshRate() const;

private:
    void timerCallback() override { fallbackTick(); }
    void setCheckPeriod(int periodMs);

    double lastRefresh = 0.0;
    double lastFrame = 0.0;
    double nextFrameDue = 0.0;
    juce::VBlankAttachment vblank;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AnimatedComponent)
};

} // namespace vx
