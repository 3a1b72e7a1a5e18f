#pragma once

// What every picture and measurement starts from: the effect's processor prepared the way a host
// prepares it, optionally after it has heard some music, and a message loop that can be run for a
// while so timers, async updates and the monitor catch up before anything is looked at.

#include "effect/DirizAzurovaProcessor.h"
#include "tools/render/DemoPhrase.h"

#include <memory>

namespace nimbet::screenshots
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

std::unique_ptr<diriz_azurova::DirizAzurovaProcessor> makePreparedProcessor();

// The demo phrase, looped, one block at a time through the processor.
class PhrasePlayer
{
public:
    explicit PhrasePlayer(diriz_azurova::DirizAzurovaProcessor& processor);

    // The output is the processor's; false once a sample is not finite.
    bool playBlock();

private:
    diriz_azurova::DirizAzurovaProcessor& processor;
    render::LoopedPhrase phrase{sampleRate};
    juce::AudioBuffer<float> block{2, blockSize};
    juce::MidiBuffer midi;
};

// Plays the phrase through the processor as fast as it goes.
void feedPhrase(diriz_azurova::DirizAzurovaProcessor& processor, double seconds);

// Runs the message loop for a while, polling; timers and async updates fire meanwhile.
void pumpMessages(int milliseconds);

// Puts a top-level component on the display at a place and waits (a few seconds at most) until the
// window manager has given it the input focus: a menu opened from a window without it may close itself.
void showFocused(juce::Component& window, juce::Point<int> origin);

// Runs the message loop the way an application's main loop does, asleep between events, so the
// thread's own cost is what the windows and timers ask for.
void runMessageLoop(double seconds);

bool hasDisplay();

} // namespace nimbet::screenshots
