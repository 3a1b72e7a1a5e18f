// Note values: one table of every note length the plug-in offers anywhere (the vary menu, the tempo-synced
// grain controls), each with its text and its length in quarter notes (a bar is four). A list a user
// meets is a selection of this table in the list's own order, so one length has one spelling wherever it
// appears. Plain C++, read by the framework and by the DSP.
#pragma once

#include <array>
#include <cstddef>

namespace ambient
{

struct NoteValue
{
    const char* text;
    double beats;
};

// Shortest first; within one length of note, triplet, dotted and plain sort by their lengths too.
inline constexpr NoteValue noteValues[] = {{"1/64", 0.0625}, {"1/32 T", 1.0 / 12.0}, {"1/64 D", 0.09375},
                                           {"1/32", 0.125},  {"1/16 T", 1.0 / 6.0},  {"1/32 D", 0.1875},
                                           {"1/16", 0.25},   {"1/8 T", 1.0 / 3.0},   {"1/16 D", 0.375},
                                           {"1/8", 0.5},     {"1/4 T", 2.0 / 3.0},   {"1/8 D", 0.75},
                                           {"1/4", 1.0},     {"1/2 T", 4.0 / 3.0},   {"1/4 D", 1.5},
                                           {"1/2", 2.0},     {"1/2 D", 3.0},         {"1/1", 4.0},
                                           {"2 bar", 8.0},   {"4 bar", 16.0},        {"8 bar", 32.0}};

inline constexpr int numNoteValues = static_cast<int>(std::size(noteValues));

namespace detail
{
constexpr bool sameText(const char* a, const char* b)
{
    while (*a != 0 && *a == *b)
        ++a, ++b;
    return *a == *b;
}
} // namespace detail

// The table's entry with this text. In a constant expression a text that names no note value stops the
// build (there is no value to return).
constexpr int noteValueIndex(const char* text)
{
    for (int i = 0; i < numNoteValues; ++i)
        if (detail::sameText(noteValues[i].text, text))
            return i;
    throw "no such note value";
}

// The texts of the table, in its order, for lists that take a stretch of it.
inline constexpr auto noteValueTexts = []
{
    std::array<const char*, numNoteValues> texts{};
    for (int i = 0; i < numNoteValues; ++i)
        texts[static_cast<std::size_t>(i)] = noteValues[i].text;
    return texts;
}();

} // namespace ambient
