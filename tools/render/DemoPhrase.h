#pragma once

// A few seconds of soft bell-like arpeggios with a little stereo movement: enough pitched,
// changing material for a granular effect to have something to chew on, with no file needed.

#include <juce_audio_basics/juce_audio_basics.h>

namespace nimbet::render
{

juce::AudioBuffer<float> makeDemoPhrase(double sampleRate);

} // namespace nimbet::render
