#include "toolkit/AnimatedComponent.h"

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
        advanceFrame(fallbackFrameSeconds);
}

double AnimatedComponent::now() const
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}

} // namespace vx
