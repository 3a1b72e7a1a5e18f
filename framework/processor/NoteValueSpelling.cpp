/*
 * Strips a text down step by step, and the order matters: blanks and case first, then the dotted
 * or triplet mark, then the bar word, and last the check of both numbers.
 */
#include "framework/processor/NoteValueSpelling.h"

namespace ambient
{
namespace
{
bool isWholeNumber(const juce::String& text)
{
    // Four digits at most keep getIntValue far from overflow.
    return text.isNotEmpty() && text.length() <= 4 && text.containsOnly("0123456789") &&
           text.getIntValue() > 0;
}
} // namespace

juce::String noteValueKey(const juce::String& text)
{
    auto key = text.toLowerCase().removeCharacters(" \t");

    if (key.endsWithChar('.'))
        key = key.dropLastCharacters(1) + "d";

    juce::String kind; // dotted or triplet
    if (key.endsWithChar('d') || key.endsWithChar('t'))
    {
        kind = key.getLastCharacters(1);
        key = key.dropLastCharacters(1);
    }

    // "2 bars" arrives as "2bars", becomes "2bar" and then "2/1".
    if (key.endsWith("bars"))
        key = key.dropLastCharacters(1);
    if (key.endsWith("bar"))
        key = key.dropLastCharacters(3) + "/1";

    const auto numerator = key.upToFirstOccurrenceOf("/", false, false);
    const auto denominator = key.fromFirstOccurrenceOf("/", false, false);

    if (!key.containsChar('/') || !isWholeNumber(numerator) || !isWholeNumber(denominator))
        return {};

    // Going through int drops leading zeros: "01/04" gives "1/4".
    return juce::String(numerator.getIntValue()) + "/" + juce::String(denominator.getIntValue()) + kind;
}

bool isSameNoteValue(const juce::String& a, const juce::String& b)
{
    const auto key = noteValueKey(a);
    // Without the empty check, two unreadable texts would count as equal.
    return key.isNotEmpty() && key == noteValueKey(b);
}

} // namespace ambient
