#include "tools/render/DemoPhrase.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nimbet::render
{

namespace
{

constexpr double noteSeconds = 0.3; // eighth notes at 100 bpm
constexpr int notesPerChord = 5;
constexpr double ringSeconds = 2.4; // how long one note is allowed to ring
constexpr float peakLevel = 0.5f;   // about -6 dBFS, headroom for the effect

// Am9, Fmaj7, Cmaj9, G6/9 as rising arpeggios (MIDI note numbers).
constexpr std::array<std::array<int, notesPerChord>, 4> chords{{
    {57, 64, 67, 71, 72},
    {53, 60, 64, 69, 72},
    {60, 67, 71, 74, 76},
    {55, 62, 67, 69, 71},
}};

double frequencyOf(int midiNote)
{
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// A struck tone: a few partials that die away faster the higher they are, plus a brief
// frequency-modulated shimmer at a non-integer ratio that gives the bell its metallic onset.
void addPluck(juce::AudioBuffer<float>& out, double sampleRate, double startSeconds, int midiNote,
              float level, float pan)
{
    const double frequency = frequencyOf(midiNote);
    const int start = static_cast<int>(startSeconds * sampleRate);
    const int length = std::min(static_cast<int>(ringSeconds * sampleRate), out.getNumSamples() - start);
    const double twoPi = juce::MathConstants<double>::twoPi;
    const double decay = 0.9 * std::pow(220.0 / frequency, 0.3); // lower notes ring longer
    const float left = level * std::cos(pan * juce::MathConstants<float>::halfPi);
    const float right = level * std::sin(pan * juce::MathConstants<float>::halfPi);

    for (int i = 0; i < length; ++i)
    {
        const double t = i / sampleRate;
        const double attack = std::min(1.0, t / 0.004);
        const double fmIndex = 1.6 * std::exp(-t / 0.12);
        const double modulator = std::sin(twoPi * frequency * 3.5 * t);
        const double body = std::sin(twoPi * frequency * t + fmIndex * modulator) * std::exp(-t / decay) +
                            0.35 * std::sin(twoPi * frequency * 2.0 * t) * std::exp(-t / (decay * 0.45)) +
                            0.12 * std::sin(twoPi * frequency * 3.0 * t) * std::exp(-t / (decay * 0.25));
        const float sample = static_cast<float>(attack * body);
        out.addSample(0, start + i, sample * left);
        out.addSample(1, start + i, sample * right);
    }
}

// A quiet sine an octave below the chord's root, swelling in and out under the arpeggio.
void addBass(juce::AudioBuffer<float>& out, double sampleRate, double startSeconds, double lengthSeconds,
             int midiNote)
{
    const double frequency = frequencyOf(midiNote - 12);
    const int start = static_cast<int>(startSeconds * sampleRate);
    const int length = std::min(static_cast<int>(lengthSeconds * sampleRate), out.getNumSamples() - start);

    for (int i = 0; i < length; ++i)
    {
        const double shape = std::sin(juce::MathConstants<double>::pi * i / length);
        const double t = i / sampleRate;
        const auto sample =
            static_cast<float>(0.22 * shape * std::sin(juce::MathConstants<double>::twoPi * frequency * t));
        out.addSample(0, start + i, sample);
        out.addSample(1, start + i, sample);
    }
}

} // namespace

juce::AudioBuffer<float> makeDemoPhrase(double sampleRate)
{
    const double chordSeconds = noteSeconds * notesPerChord;
    const double phraseSeconds =
        chordSeconds * static_cast<double>(chords.size()) + 0.6; // let the last note ring
    juce::AudioBuffer<float> out(2, static_cast<int>(phraseSeconds * sampleRate));
    out.clear();

    for (size_t c = 0; c < chords.size(); ++c)
    {
        const double chordStart = chordSeconds * static_cast<double>(c);
        addBass(out, sampleRate, chordStart, chordSeconds * 1.2, chords[c][0]);

        for (size_t n = 0; n < notesPerChord; ++n)
        {
            const double onset = chordStart + noteSeconds * static_cast<double>(n);
            // The arpeggio drifts slowly across the stereo field and leans a little with each step.
            const auto pan =
                static_cast<float>(0.5 + 0.3 * std::sin(onset * 1.1) + (n % 2 == 0 ? -0.08 : 0.08));
            const float level = n == 0 ? 0.5f : 0.38f - 0.03f * static_cast<float>(n);
            addPluck(out, sampleRate, onset, chords[c][n], level, pan);
        }
    }

    if (const float peak = out.getMagnitude(0, out.getNumSamples()); peak > 0.0f)
        out.applyGain(peakLevel / peak);

    return out;
}

LoopedPhrase::LoopedPhrase(double sampleRate)
    : phrase(makeDemoPhrase(sampleRate))
{
}

void LoopedPhrase::fill(juce::AudioBuffer<float>& block)
{
    for (int i = 0; i < block.getNumSamples(); ++i, position = (position + 1) % phrase.getNumSamples())
        for (int channel = 0; channel < std::min(2, block.getNumChannels()); ++channel)
            block.setSample(channel, i, phrase.getSample(channel, position));
}

bool allFinite(const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite(buffer.getSample(channel, i)))
                return false;
    return true;
}

} // namespace nimbet::render
