/*
 * Lists a plug-in's programs in its own order and finds one by name or number. listPrograms sorts
 * the host's list by the bundle's numbers, and findProgram relies on the positions this yields.
 */
#include "tools/host/ProgramLookup.h"

#include <algorithm>

namespace nimbet::host
{

std::vector<HostedProgram> listPrograms(const LoadedPlugin& loaded)
{
    std::vector<HostedProgram> programs;
    auto& plugin = *loaded.instance;

    for (int i = 0; i < plugin.getNumPrograms(); ++i)
    {
        const auto name = plugin.getProgramName(i);
        const auto known = loaded.programNumbers.find(name);
        // Adding the program count puts these behind the numbered ones: of 4 programs, an
        // unnumbered one at host index 1 sorts as 5.
        const int unnumbered = plugin.getNumPrograms() + i;
        programs.push_back({known != loaded.programNumbers.end() ? known->second : unnumbered, i, name});
    }

    // Programs the bundle does not number (none, for a bundle this build made) keep their place after
    // the numbered ones.
    std::stable_sort(programs.begin(), programs.end(),
                     [](const HostedProgram& a, const HostedProgram& b) { return a.number < b.number; });

    // Closes gaps, so 0, 2, 5 become 0, 1, 2, and makes number equal to the position that
    // findProgram indexes by.
    for (size_t i = 0; i < programs.size(); ++i)
        programs[i].number = static_cast<int>(i);

    return programs;
}

std::optional<HostedProgram> findProgram(const std::vector<HostedProgram>& programs,
                                         const juce::String& nameOrNumber)
{
    const auto wanted = nameOrNumber.trim();

    for (const auto& program : programs)
        if (program.name.trim().equalsIgnoreCase(wanted))
            return program;

    // Names were tried first, so a program called "7" beats number 7. Six digits at most always
    // fit an int.
    if (wanted.isNotEmpty() && wanted.length() <= 6 && wanted.containsOnly("0123456789"))
        if (const int number = wanted.getIntValue(); number < static_cast<int>(programs.size()))
            return programs[static_cast<size_t>(number)];

    return std::nullopt;
}

} // namespace nimbet::host
