#pragma once

#include "tools/host/PluginLoader.h"

#include <optional>
#include <vector>

namespace nimbet::host
{

struct HostedProgram
{
    int number = 0;    // as the plug-in numbers it: "Init" 0, then its factory programs in order
    int hostIndex = 0; // the index the format's host gives it, for setCurrentProgram
    juce::String name;
};

// The plug-in's programs by their own numbers, the same in every format whatever order the format's
// host keeps them in. Message thread.
std::vector<HostedProgram> listPrograms(const LoadedPlugin& loaded);

// A program by its name (any case) or its number; none when there is no such program.
std::optional<HostedProgram> findProgram(const std::vector<HostedProgram>& programs,
                                         const juce::String& nameOrNumber);

} // namespace nimbet::host
