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

// A choice parameter's entries, in index order.
struct ParamChoices
{
    const char* const* texts = nullptr;
    int size = 0;
};

template<std::size_t N>
constexpr ParamChoices choicesOf(const char* const (&texts)[N])
{
    return {texts, static_cast<int>(N)};
}

inline constexpr const char* shapeChoiceTexts[] = {"Smooth", "Snappy", "Sustained", "Sloped"};
inline constexpr const char* pitchModeChoiceTexts[] = {"Chromatic", "Octaves", "Fifths", "Minor", "Major"};
inline constexpr const char* engineChoiceTexts[] = {"Count", "Density"};

inline constexpr ParamChoices noChoices{};
inline constexpr ParamChoices shapeChoices = choicesOf(shapeChoiceTexts);
inline constexpr ParamChoices pitchModeChoices = choicesOf(pitchModeChoiceTexts);
inline constexpr ParamChoices engineChoices = choicesOf(engineChoiceTexts);
inline constexpr ParamChoices sizeNoteChoices{noteValueTexts, numSizeNoteValues};
inline constexpr ParamChoices densityNoteChoices{noteValueTexts, numDensityNoteValues};

// A skew centre outside the open range keeps the control linear.
inline constexpr float linear = -1.0f;

// clang-format off
// X(identifier, name, kind, min, max, default, unit, skew centre, choices)
#define DIRIZ_AZUROVA_PARAMETERS(X)                                                              \
    X(count,      "Count",          integer,   1,   64,   16, "",   linear, noChoices)           \
    X(size,       "Size",           real,     30, 1000,  160, "ms",    180, noChoices)           \
    X(shape,      "Shape",          choice,    0,    3,    0, "",   linear, shapeChoices)        \
    X(spray,      "Spray",          real,      0,  100,   35, "%",  linear, noChoices)           \
    X(spread,     "Spread",         real,      0,  100,   70, "%",  linear, noChoices)           \
    X(transpose,  "Transpose",      integer, -24,   12,    0, "st", linear, noChoices)           \
    X(pitchMode,  "Pitch Mode",     choice,    0,    4,    0, "",   linear, pitchModeChoices)    \
    X(pitchRand,  "Pitch Random",   real,      0,  100,    0, "%",  linear, noChoices)           \
    X(lock,       "Pitch Lock",     toggle,    0,    1,    0, "",   linear, noChoices)           \
    X(freeze,     "Freeze",         toggle,    0,    1,    0, "",   linear, noChoices)           \
    X(reverse,    "Reverse",        toggle,    0,    1,    0, "",   linear, noChoices)           \
    X(feedback,   "Feedback",       real,      0,   95,    0, "%",  linear, noChoices)           \
    X(voidSize,   "Void Size",      real,      0,  100,   60, "%",  linear, noChoices)           \
    X(voidMix,    "Void Mix",       real,      0,  100,   25, "%",  linear, noChoices)           \
    X(mix,        "Mix",            real,      0,  100,   50, "%",  linear, noChoices)           \
    X(output,     "Output",         real,    -24,   12,    0, "dB", linear, noChoices)           \
    X(engine,     "Grain Engine",   choice,    0,    1,    0, "",   linear, engineChoices)       \
    X(density,    "Density",        real,      1,  100,   18, "/s",     20, noChoices)           \
    X(revChance,  "Reverse Chance", real,      0,  100,    0, "%",  linear, noChoices)           \
    X(sizeJitter, "Size Jitter",    real,      0,  100,   25, "%",  linear, noChoices)           \
    X(freePitch,  "Free Pitch",     toggle,    0,    1,    0, "",   linear, noChoices)           \
    X(voidTone,   "Void Tone",      real,      0,  100,   35, "%",  linear, noChoices)           \
    X(sync,       "Sync",           toggle,    0,    1,    0, "",   linear, noChoices)           \
    X(sizeNote,   "Size Note",      choice,    0,   18,    9, "",   linear, sizeNoteChoices)     \
    X(densityNote, "Density Note",  choice,    0,   17,    6, "",   linear, densityNoteChoices)
// clang-format on

struct ParamRow
{
    const char* id;
    const char* name;
    ParamKind kind;
    float min;
    float max;
    float defaultValue;
    const char* unit;
    float centre;
    ParamChoices choices;
};

#define DIRIZ_AZUROVA_PARAM_ROW(identifier, name, kind, min, max, defaultValue, unit, centre, choices)       \
    ParamRow{#identifier, name, ParamKind::kind, min, max, defaultValue, unit, centre, choices},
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
