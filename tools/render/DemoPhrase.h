#pragma once

// A few seconds of soft bell-like arpeggios with a little stereo movement: enough pitched,
// changing material for a granular effect to have something to chew on, with no file needed.

#include <juce_audio_basics/juce_audio_basics.h>

namespace nimbet::render
{

juce::AudioBuffer<float> makeDemoPhrase(double sampleRate);

// The phrase played round and round, one block at a time: music for as long as a test or a
// measurement keeps an engine running.
class LoopedPhrase
{
public:
    explicit LoopedPhrase(double sampleRate);

    // Fills the first two channels of the block (the phrase is stereo) and moves on.
    void fill(juce::AudioBuffer<float>& block);

private:
    juce::AudioBuffer<float> phrase;
    int position = 0;
};

// False when any sample of the buffer is infinite or NaN.
bool allFinite(const juce::AudioBuffer<float>& buffer);

} // namespace nimbet::render
