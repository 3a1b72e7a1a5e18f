#include "toolkit/AnimatedComponent.h"

#include <cmath>

namespace vx
{

// This JUCE version's refresh callback carries no time stamp, so the stamp is the wall clock at
// the moment the callback runs.
AnimatedComponent::AnimatedComponent()
    : vblank(this, [this] { displayRefreshed(now()); })
{
    startTimer(fallbackPeriodMs);
}

AnimatedComponent::~AnimatedComponent()
{
    stopTimer();
}

void AnimatedComponent::advanceFrame(double)
{
    repaint();
}

void AnimatedComponent::displayRefreshed(double timeStamp)
{
    if (!displayRefreshRate().has_value())
    {
        // Paced on a grid of the nominal rate, with a little slack, so that callbacks at 100 Hz
        // give 60 frames a second rather than the 50 that skipping every other one would.
        const double interval = 1.0 / unknownDisplayRateHz;
        if (timeStamp < nextFrameDue - 0.25 * interval)
            return;
        nextFrameDue = juce::jmax(nextFrameDue + interval, timeStamp);
    }

    const double elapsed =
        lastRefresh == 0.0 ? firstFrameSeconds : juce::jlimit(0.0, maxFrameSeconds, timeStamp - lastRefresh);
    lastRefresh = timeStamp;
    lastFrame = now();
    advanceFrame(elapsed);
}

void AnimatedComponent::fallbackTick()
{
    // lastFrame stays put, so while refreshes are missing every tick advances at about 30 fps.
    if (now() - lastFrame > staleAfterSeconds)
    {
        setCheckPeriod(fallbackPeriodMs);
        advanceFrame(fallbackFrameSeconds);
    }
    else
    {
        // Each tick wakes the message thread: while refreshes drive the frames, look rarely.
        setCheckPeriod(quietCheckPeriodMs);
    }
}

void AnimatedComponent::setCheckPeriod(int periodMs)
{
    if (getTimerInterval() != periodMs)
        startTimer(periodMs);
}

double AnimatedComponent::now() const
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}

std::optional<double> AnimatedComponent::displayRefreshRate() const
{
    // Xvfb reports a mode without timings, which JUCE turns into a rate of NaN.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(getScreenBounds());
    if (display == nullptr || !display->verticalFrequencyHz.has_value())
        return std::nullopt;
    const double rate = *display->verticalFrequencyHz;
    if (!std::isfinite(rate) || rate <= 0.0)
        return std::nullopt;
    return rate;
}

} // namespace vx
