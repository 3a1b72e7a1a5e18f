// A linear parameter ramp with the exact arithmetic of JUCE's LinearSmoothedValue<float> (step =
// remaining distance / steps, the last step lands on the target), kept as plain C++ so the engine builds
// and tests without the JUCE modules. A ramp restarts only when the target actually changes.
#pragma once

namespace diriz_azurova
{

class LinearRamp
{
public:
    void reset(int numSteps) noexcept
    {
        stepsToTarget = numSteps;
        setCurrentAndTarget(target);
    }

    void setCurrentAndTarget(float value) noexcept
    {
        target = current = value;
        countdown = 0;
    }

    void setTarget(float value) noexcept
    {
        if (value == target)
            return;
        if (stepsToTarget <= 0)
        {
            setCurrentAndTarget(value);
            return;
        }
        target = value;
        countdown = stepsToTarget;
        step = (target - current) / static_cast<float>(countdown);
    }

    float next() noexcept
    {
        if (countdown <= 0)
            return target;
        --countdown;
        if (countdown > 0)
            current += step;
        else
            current = target;
        return current;
    }

    float targetValue() const noexcept { return target; }

private:
    float current = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    int countdown = 0;
    int stepsToTarget = 0;
};

} // namespace diriz_azurova
