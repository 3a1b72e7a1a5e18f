// What the help bar and screen readers say about the grain monitor, in the user's language.
#pragma once

#include <juce_core/juce_core.h>

namespace diriz_azurova
{

struct GrainMonitorHelp
{
    juce::String barText;     // short enough for the help bar's two lines
    juce::String description; // the whole explanation, for screen readers
};

// Italian for a system whose language is Italian ("it", "it_IT"...), English everywhere else.
GrainMonitorHelp grainMonitorHelp(const juce::String& userLanguage);

} // namespace diriz_azurova
