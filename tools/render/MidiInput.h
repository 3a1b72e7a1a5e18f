// A standard MIDI file as the render tool plays it into the plug-in: every track merged into one
// sequence, its times in seconds from the start of the render (the file's own tempo map decides them).
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace nimbet::render
{

struct MidiInput
{
    std::shared_ptr<const juce::MidiMessageSequence> events; // null when the file could not be read
    juce::String error;
};

MidiInput readMidiFile(const juce::File& file);

} // namespace nimbet::render
