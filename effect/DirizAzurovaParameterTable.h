// The effect's parameters, declared once.
//
// One row per parameter, in host-visible order: the identifier (which is also the parameter ID, so the
// two can never drift apart) and what the parameter is: its kind, the name hosts show, its range and
// default (and skew or list entries), the unit of its value text, the shorter caption the editor may
// write under it, its help text, and whether Random and the section dice may move it. Everything else is
// derived from the rows: the enum Param and the ID list, the parameter layout, the engine's defaults
// (GrainParameterValues), the help texts, the editor's captions, the random exclusions and the LV2
// description's units and value types. A new parameter is one more row here, one in the pinned table
// of the tests (tests/support/ExpectedParameters.h) and its place in the editor's layout.
// Plain C++ with no framework types: the engine and the tools include it too.
#pragma once

#include "framework/timing/NoteValues.h"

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

// The note values from the shortest to the one named, as a list: the tempo-synced controls lengthen as
// they turn clockwise.
constexpr ParamChoices noteValuesUpTo(const char* longest)
{
    return {ambient::noteValueTexts.data(), ambient::noteValueIndex(longest) + 1};
}

inline constexpr const char* shapeChoiceTexts[] = {"Smooth", "Snappy", "Sustained", "Sloped"};
inline constexpr const char* pitchModeChoiceTexts[] = {"Chromatic", "Octaves", "Fifths", "Minor", "Major"};
inline constexpr const char* pitchModeShortTexts[] = {"Chr", "Oct", "5th", "Min", "Maj"};
inline constexpr const char* engineChoiceTexts[] = {"Count", "Density"};

// A skew centre outside the open range keeps the control linear.
inline constexpr float linear = -1.0f;

struct ParamRow
{
    const char* id = "";
    const char* name = "";
    ParamKind kind = ParamKind::real;
    float min = 0.0f;
    float max = 1.0f;
    float defaultValue = 0.0f;
    const char* unit = "";
    float centre = linear;
    ParamChoices choices{};
    const char* caption = nullptr; // the editor's shorter caption; none: the name
    const char* helpText = "";
    bool randomised = true; // Random and the section dice may move it

private:
    // Defined before its callers: clang does not evaluate a member template in a constant expression
    // before its definition is seen, even inside the class.
    template<typename Member, typename Value>
    constexpr ParamRow with(Member member, Value value) const
    {
        auto row = *this;
        row.*member = value;
        return row;
    }

public:
    // The row with one more thing said about it, so a row reads as a sentence.
    constexpr ParamRow skewedAround(float middle) const { return with(&ParamRow::centre, middle); }
    constexpr ParamRow captioned(const char* text) const { return with(&ParamRow::caption, text); }
    constexpr ParamRow help(const char* text) const { return with(&ParamRow::helpText, text); }
    constexpr ParamRow keptFromRandom() const { return with(&ParamRow::randomised, false); }
    constexpr ParamRow identifiedAs(const char* identifier) const { return with(&ParamRow::id, identifier); }
};

constexpr ParamRow integer(const char* name, float min, float max, float defaultValue, const char* unit = "")
{
    ParamRow row;
    row.name = name;
    row.kind = ParamKind::integer;
    row.min = min;
    row.max = max;
    row.defaultValue = defaultValue;
    row.unit = unit;
    return row;
}

constexpr ParamRow real(const char* name, float min, float max, float defaultValue, const char* unit)
{
    auto row = integer(name, min, max, defaultValue, unit);
    row.kind = ParamKind::real;
    return row;
}

constexpr ParamRow choice(const char* name, ParamChoices choices, int defaultIndex = 0)
{
    auto row = integer(name, 0.0f, static_cast<float>(choices.size - 1), static_cast<float>(defaultIndex));
    row.kind = ParamKind::choice;
    row.choices = choices;
    return row;
}

constexpr ParamRow toggle(const char* name)
{
    auto row = integer(name, 0.0f, 1.0f, 0.0f);
    row.kind = ParamKind::toggle;
    return row;
}

// clang-format off
// X(identifier, row)
#define DIRIZ_AZUROVA_PARAMETERS(X)                                                                          \
    X(count,       integer("Count", 1, 64, 16)                                                               \
                       .help("Number of grains playing at once"))                                            \
    X(size,        real("Size", 30, 1000, 160, "ms").skewedAround(180)                                       \
                       .help("Length of each grain"))                                                        \
    X(shape,       choice("Shape", choicesOf(shapeChoiceTexts)).captioned("Window")                          \
                       .help("Envelope of each grain"))                                                      \
    X(spray,       real("Spray", 0, 100, 35, "%")                                                            \
                       .help("How far back in the buffer grains can start"))                                 \
    X(spread,      real("Spread", 0, 100, 70, "%")                                                           \
                       .help("Stereo spread of the grains"))                                                 \
    X(transpose,   integer("Transpose", -24, 12, 0, "st")                                                    \
                       .help("Pitch of the grains in semitones"))                                            \
    X(pitchMode,   choice("Pitch Mode", choicesOf(pitchModeChoiceTexts, pitchModeShortTexts))               \
                       .captioned("Scale")                                                                   \
                       .help("Scale the random pitches snap to"))                                            \
    X(pitchRand,   real("Pitch Random", 0, 100, 0, "%").captioned("Pitch Rnd")                              \
                       .help("Random pitch variation per grain"))                                            \
    X(lock,        toggle("Pitch Lock").captioned("Lock").keptFromRandom()                                   \
                       .help("Keep Transpose, Pitch Rnd, Scale and Free Pitch through Random and program "   \
                             "changes"))                                                                     \
    X(freeze,      toggle("Freeze").keptFromRandom()                                                         \
                       .help("Stop recording and keep playing the captured audio"))                          \
    X(reverse,     toggle("Reverse")                                                                         \
                       .help("Play every grain backwards"))                                                  \
    X(feedback,    real("Feedback", 0, 95, 0, "%")                                                           \
                       .help("Feed the grains back into the buffer"))                                        \
    X(voidSize,    real("Void Size", 0, 100, 60, "%").captioned("Size")                                      \
                       .help("Size of the void reverb"))                                                     \
    X(voidMix,     real("Void Mix", 0, 100, 25, "%").captioned("Mix")                                        \
                       .help("Amount of the void reverb"))                                                   \
    X(mix,         real("Mix", 0, 100, 50, "%").keptFromRandom()                                             \
                       .help("Balance between the dry signal and the grains"))                               \
    X(output,      real("Output", -24, 12, 0, "dB").keptFromRandom()                                         \
                       .help("Output level"))                                                                \
    X(engine,      choice("Grain Engine", choicesOf(engineChoiceTexts))                                      \
                       .help("Count: fixed number of grains. Density: grains per second"))                   \
    X(density,     real("Density", 1, 100, 18, "/s").skewedAround(20)                                        \
                       .help("Grains per second"))                                                           \
    X(revChance,   real("Reverse Chance", 0, 100, 0, "%").captioned("Rev %")                                \
                       .help("Chance that a grain plays backwards"))                                         \
    X(sizeJitter,  real("Size Jitter", 0, 100, 25, "%").captioned("Jitter")                                  \
                       .help("Random variation of the grain length"))                                        \
    X(freePitch,   toggle("Free Pitch")                                                                      \
                       .help("Free pitch instead of a scale"))                                               \
    X(voidTone,    real("Void Tone", 0, 100, 35, "%").captioned("Tone")                                      \
                       .help("Brightness of the void reverb"))                                               \
    /* Tempo sync, after the first 22 so that hosts' automation of those keeps its meaning. A dice roll */   \
    /* should not take the grains off the song's grid or put them on it. */                                  \
    X(sync,        toggle("Sync").keptFromRandom()                                                           \
                       .help("Grain length and density in note values of the song's tempo"))                 \
    X(sizeNote,    choice("Size Note", noteValuesUpTo("2 bar"), ambient::noteValueIndex("1/8"))              \
                       .captioned("Size")                                                                    \
                       .help("Length of each grain as a note value of the tempo"))                           \
    X(densityNote, choice("Density Note", noteValuesUpTo("1/1"), ambient::noteValueIndex("1/16"))            \
                       .captioned("Density")                                                                 \
                       .help("Grains start on this note grid of the song"))                           \
    /* Played from a keyboard, so never thrown by the dice; Pitch Lock keeps it through programs. */        \
    X(midiScale,   toggle("MIDI Scale").keptFromRandom()                                                     \
                       .help("The notes held on a MIDI keyboard are the scale the random pitches snap to"))
// clang-format on

#define DIRIZ_AZUROVA_PARAM_ROW(identifier, row) (row).identifiedAs(#identifier),
#define DIRIZ_AZUROVA_PARAM_ENUM(identifier, row) identifier,
#define DIRIZ_AZUROVA_PARAM_ID(identifier, row) #identifier,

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
    return row.caption != nullptr ? row.caption : row.name;
}

// The layout's helpers fix the range and default of lists and switches, so their rows must say the same;
// every row explains itself.
constexpr bool rowIsConsistent(const ParamRow& row)
{
    if (*row.helpText == 0)
        return false;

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

static_assert(everyRowIsConsistent(), "a parameter row contradicts its kind or has no help text");

} // namespace diriz_azurova
