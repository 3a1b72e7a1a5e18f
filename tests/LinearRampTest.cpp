#include "effect/LinearRamp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

using diriz_azurova::LinearRamp;

// The mix and output ramps must step exactly like JUCE's linear smoother, target changes mid-ramp
// included.
TEST(LinearRamp, StepsExactlyLikeJucesLinearSmoother)
{
    for (double rate : {22050.0, 44100.0, 48000.0, 192000.0})
    {
        juce::LinearSmoothedValue<float> reference;
        LinearRamp ramp;
        reference.reset(rate, 0.05);
        ramp.reset(static_cast<int>(std::floor(0.05 * rate)));
        reference.setCurrentAndTargetValue(0.5f);
        ramp.setCurrentAndTarget(0.5f);

        const float targets[] = {0.0f, 0.0f, 1.0f, 0.063f, 0.063f, 3.98f, 0.25f};
        int step = 0;
        for (float target : targets)
        {
            reference.setTargetValue(target);
            ramp.setTarget(target);
            const int samples = 300 + 1700 * (step++ % 3); // some targets change before the ramp ends
            for (int i = 0; i < samples; ++i)
                ASSERT_EQ(ramp.next(), reference.getNextValue())
                    << rate << " target " << target << " sample " << i;
        }
    }
}
