#pragma once

// The render tool's options, read from its command line.

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

namespace nimbet::render
{

struct Options
{
    bool help = false;
    bool info = false;
    juce::File plugin;
    std::vector<juce::File> inputs;   // none: the built-in demo phrase
    std::optional<juce::File> output; // none: nimbet-demo.wav in the working folder
    bool outputIsFolder = false;      // given with a trailing slash, or an existing folder
    juce::String program;             // name or number; empty: leave as loaded
    std::optional<juce::File> preset; // a user preset file, applied instead of a program
    std::optional<juce::File> midi;   // a standard MIDI file played into the plug-in with the render
    std::vector<std::pair<juce::String, juce::String>> settings; // parameter, value, in command-line order
    std::optional<double> sampleRate;                            // none: the input's rate, else 48 kHz
    int blockSize = 512;
    std::optional<double> tailSeconds; // none: until the output goes quiet, at most the plug-in's tail
    double tempoBpm = 120.0;
    bool floatOutput = false; // 32-bit float WAV instead of 24-bit
};

struct ParsedCommandLine
{
    Options options;
    juce::String error; // empty when the command line made sense
};

// defaultPlugin is the VST3 bundle loaded without --plugin; defaultLv2Plugin the one --format lv2 loads.
ParsedCommandLine parseCommandLine(const juce::StringArray& arguments, const juce::File& defaultPlugin,
                                   const juce::File& workingDirectory,
                                   const juce::File& defaultLv2Plugin = {});

juce::String usageText();

} // namespace nimbet::render
