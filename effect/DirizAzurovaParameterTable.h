// The effect's parameters, declared once.
//
// One row per parameter, in host-visible order: the identifier (which is also the parameter ID, so the
// two can never drift apart), the name hosts show, the kind, the plain range and default, the unit of
// the value text and the skew centre. The enum Param, the ID list, the parameter layout and the engine's
// defaults (GrainParameterValues) are all derived from these rows, so a new parameter is one more row.
// Plain C++ with no framework types: the engine includes it too.
#pragma once

#include "NoteValues.h"

#include <array>
#include <cstddef>

namespace diriz_azurova
{

enum class ParamKind
{
    integer, // whole numbers; a range reaching below zero shows its sign ("+7 st")
    real,    // continuous, value text with the unit
    choice,  // a list; the range is the entry indices and the default one of them
    toggle   // off/on, default off
};

// A choice parameter's entries, in index order, and where the editor shows them as buttons too narrow
// for the full texts, the buttons' short texts in the same order.
struct ParamChoices
{
    const char* const* texts = nullptr;
    int size = 0;
    const char* const* shortTexts = nullptr;
};

template<std::size_t N>
constexpr ParamChoices choicesOf(const char* const (&texts)[N])
{
    return {texts, static_cast<int>(N)};
}

template<std::size_t N>
constexpr ParamChoices choicesOf(const char* const (&texts)[N], const char* const (&shortTexts)[N])
{
    return {texts, static_cast<int>(N), shortTexts};
}

inline constexpr const char* shapeChoiceTexts[] = {"Smooth", "Snappy", "Sustained", "Sloped"};
inline constexpr const char* pitchModeChoiceTexts[] = {"Chromatic", "Octaves", "Fifths", "Minor", "Major"};
inline constexpr const char* pitchModeShortTexts[] = {"Chr", "Oct", "5th", "Min", "Maj"};
inline constexpr const char* engineChoiceTexts[] = {"Count", "Density"};

inline constexpr ParamChoices noChoices{};
inline constexpr ParamChoices shapeChoices = choicesOf(shapeChoiceTexts);
inline constexpr ParamChoices pitchModeChoices = choicesOf(pitchModeChoiceTexts, pitchModeShortTexts);
inline constexpr ParamChoices engineChoices = choicesOf(engineChoiceTexts);
inline constexpr ParamChoices sizeNoteChoices{noteValueTexts, numSizeNoteValues};
inline constexpr ParamChoices densityNoteChoices{noteValueTexts, numDensityNoteValues};

// A skew centre outside the open range keeps the control linear.
inline constexpr float linear = -1.0f;

// The editor's caption is the name hosts show.
inline constexpr const char* sameAsName = nullptr;

// clang-format off
// X(identifier, name, editor caption, kind, min, max, default, unit, skew centre, choices)
#define DIRIZ_AZUROVA_PARAMETERS(X)                                                              \
    X(count,      "Count",         sameAsName, integer,   1,   64,   16, "",   linear, noChoices)           \
    X(size,       "Size",          sameAsName, real,     30, 1000,  160, "ms",    180, noChoices)           \
    X(shape,      "Shape",         "Window",   choice,    0,    3,    0, "",   linear, shapeChoices)        \
    X(spray,      "Spray",         sameAsName, real,      0,  100,   35, "%",  linear, noChoices)           \
    X(spread,     "Spread",        sameAsName, real,      0,  100,   70, "%",  linear, noChoices)           \
    X(transpose,  "Transpose",     sameAsName, integer, -24,   12,    0, "st", linear, noChoices)           \
    X(pitchMode,  "Pitch Mode",    "Scale",    choice,    0,    4,    0, "",   linear, pitchModeChoices)    \
    X(pitchRand,  "Pitch Random",  "Pitch Rnd",real,      0,  100,    0, "%",  linear, noChoices)           \
    X(lock,       "Pitch Lock",    "Lock",     toggle,    0,    1,    0, "",   linear, noChoices)           \
    X(freeze,     "Freeze",        sameAsName, toggle,    0,    1,    0, "",   linear, noChoices)           \
    X(reverse,    "Reverse",       sameAsName, toggle,    0,    1,    0, "",   linear, noChoices)           \
    X(feedback,   "Feedback",      sameAsName, real,      0,   95,    0, "%",  linear, noChoices)           \
    X(voidSize,   "Void Size",     "Size",     real,      0,  100,   60, "%",  linear, noChoices)           \
    X(voidMix,    "Void Mix",      "Mix",      real,      0,  100,   25, "%",  linear, noChoices)           \
    X(mix,        "Mix",           sameAsName, real,      0,  100,   50, "%",  linear, noChoices)           \
    X(output,     "Output",        sameAsName, real,    -24,   12,    0, "dB", linear, noChoices)           \
    X(engine,     "Grain Engine",  sameAsName, choice,    0,    1,    0, "",   linear, engineChoices)       \
    X(density,    "Density",       sameAsName, real,      1,  100,   18, "/s",     20, noChoices)           \
    X(revChance,  "Reverse Chance","Rev %",    real,      0,  100,    0, "%",  linear, noChoices)           \
    X(sizeJitter, "Size Jitter",   "Jitter",   real,      0,  100,   25, "%",  linear, noChoices)           \
    X(freePitch,  "Free Pitch",    sameAsName, toggle,    0,    1,    0, "",   linear, noChoices)           \
    X(voidTone,   "Void Tone",     "Tone",     real,      0,  100,   35, "%",  linear, noChoices)           \
    X(sync,       "Sync",          sameAsName, toggle,    0,    1,    0, "",   linear, noChoices)           \
    X(sizeNote,   "Size Note",     "Size",     choice,    0,   18,    9, "",   linear, sizeNoteChoices)     \
    X(densityNote,"Density Note",  "Density",  choice,    0,   17,    6, "",   linear, densityNoteChoices)
// clang-format on

struct ParamRow
{
    const char* id;
    const char* name;
    const char* caption; // the editor's shorter caption; sameAsName for none
    ParamKind kind;
    float min;
    float max;
    float defaultValue;
    const char* unit;
    float centre;
    ParamChoices choices;
};

#define DIRIZ_AZUROVA_PARAM_ROW(identifier, name, caption, kind, min, max, defaultValue, unit, centre,       \
                                choices)                                                                     \
    ParamRow{#identifier, name, caption, ParamKind::kind, min, max, defaultValue, unit, centre, choices},
#define DIRIZ_AZUROVA_PARAM_ENUM(identifier, ...) identifier,
#define DIRIZ_AZUROVA_PARAM_ID(identifier, ...) #identifier,

inline constexpr ParamRow parameterTable[] = {DIRIZ_AZUROVA_PARAMETERS(DIRIZ_AZUROVA_PARAM_ROW)};

constexpr int numParameters = static_cast<int>(std::size(parameterTable));

// Host-visible parameter order; the processor keeps one value pointer per entry in this order.
enum class Param
{
    DIRIZ_AZUROVA_PARAMETERS(DIRIZ_AZUROVA_PARAM_ENUM)
};

// Parameter IDs, indexed by Param.
inline constexpr std::array<const char*, numParameters> parameterIDs{
    DIRIZ_AZUROVA_PARAMETERS(DIRIZ_AZUROVA_PARAM_ID)};

#undef DIRIZ_AZUROVA_PARAM_ROW
#undef DIRIZ_AZUROVA_PARAM_ENUM
#undef DIRIZ_AZUROVA_PARAM_ID

constexpr const ParamRow& rowOf(Param parameter)
{
    return parameterTable[static_cast<std::size_t>(parameter)];
}

constexpr const char* idOf(Param parameter)
{
    return rowOf(parameter).id;
}

// What the editor writes under the control.
constexpr const char* captionOf(const ParamRow& row)
{
    return row.caption != sameAsName ? row.caption : row.name;
}

// The layout's helpers fix the range and default of lists and switches, so their rows must say the same.
constexpr bool rowIsConsistent(const ParamRow& row)
{
    switch (row.kind)
    {
        case ParamKind::choice:
            return row.choices.size > 1 && row.min == 0.0f && row.max == float(row.choices.size - 1) &&
                   row.defaultValue >= 0.0f && row.defaultValue <= row.max &&
                   row.defaultValue == float(int(row.defaultValue));
        case ParamKind::toggle:
            return row.choices.size == 0 && row.min == 0.0f && row.max == 1.0f && row.defaultValue == 0.0f;
        case ParamKind::integer:
        case ParamKind::real:
            return row.choices.size == 0 && row.min < row.max && row.min <= row.defaultValue &&
                   row.defaultValue <= row.max;
    }
    return false;
}

constexpr bool everyRowIsConsistent()
{
    for (const auto& row : parameterTable)
        if (!rowIsConsistent(row))
            return false;
    return true;
}

static_assert(everyRowIsConsistent(), "a parameter row contradicts its kind");

} // namespace diriz_azurova
