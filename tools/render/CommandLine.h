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
    std::optional<juce::File> input; // none: the built-in demo phrase
    juce::File output;
    juce::String program;                                        // name or index; empty: leave as loaded
    std::vector<std::pair<juce::String, juce::String>> settings; // parameter, value, in command-line order
    std::optional<double> sampleRate;                            // none: the input's rate, else 48 kHz
    int blockSize = 512;
    double tailSeconds = 4.0;
    double tempoBpm = 120.0;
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
