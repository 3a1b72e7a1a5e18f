// nimbet-lv2-facts <file>: writes what the LV2 description says of each parameter beyond what JUCE's
// helper writes (which integer parameters are whole numbers, the unit of each value), as CMake code for
// TidyTurtle.cmake, from the effect's parameter table. A unit LV2 has no word for here stops the build.

#include "effect/DirizAzurovaParameterTable.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace
{
// The LV2 unit for a value text's unit; "perSecond" has no LV2 unit of its own (Hz would read as a
// frequency) and is described in place by TidyTurtle.cmake.
const char* lv2UnitFor(const char* unit)
{
    static constexpr std::pair<const char*, const char*> units[] = {
        {"ms", "units:ms"},  {"%", "units:pc"}, {"dB", "units:db"}, {"st", "units:semitone12TET"},
        {"/s", "perSecond"},
    };
    for (const auto& [text, lv2] : units)
        if (std::strcmp(text, unit) == 0)
            return lv2;
    return nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: nimbet-lv2-facts <file>\n";
        return 2;
    }

    std::string integers;
    std::string units;

    for (const auto& row : diriz_azurova::parameterTable)
    {
        if (row.kind == diriz_azurova::ParamKind::integer)
            integers += std::string(" ") + row.id;

        if (*row.unit == 0)
            continue;

        const auto* unit = lv2UnitFor(row.unit);
        if (unit == nullptr)
        {
            std::cerr << "nimbet-lv2-facts: the parameter " << row.id << " has the unit \"" << row.unit
                      << "\", for which formats/lv2/ParameterFacts.cpp names no LV2 unit\n";
            return 1;
        }
        units += std::string(" ") + row.id + " " + unit;
    }

    std::ofstream out(argv[1]);
    out << "# Written by nimbet-lv2-facts from the effect's parameter table; read by TidyTurtle.cmake.\n"
        << "set(integers" << integers << ")\n"
        << "set(units" << units << ")\n";
    return out.good() ? 0 : 1;
}
