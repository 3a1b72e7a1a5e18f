#include "tools/host/ProgramLookup.h"

namespace nimbet::host
{

int findProgram(juce::AudioPluginInstance& plugin, const juce::String& nameOrIndex)
{
    const auto wanted = nameOrIndex.trim();
    const int count = plugin.getNumPrograms();

    for (int i = 0; i < count; ++i)
        if (plugin.getProgramName(i).trim().equalsIgnoreCase(wanted))
            return i;

    if (wanted.isNotEmpty() && wanted.length() <= 6 && wanted.containsOnly("0123456789"))
        if (const int index = wanted.getIntValue(); index < count)
            return index;

    return -1;
}

} // namespace nimbet::host
