/*
 * Recases text piece by piece: labelCase lowers an all-capitals text and cuts it at spaces, and
 * casePiece raises either the first letter or a whole abbreviation.
 */
#include "toolkit/LabelCase.h"

namespace vx
{
namespace
{
// Entries must be lower case, because the comparison is case-sensitive and the pieces arrive
// lowered.
const juce::StringArray abbreviations{"lfo", "lp", "hp", "bp", "fx", "daw", "bpm", "adsr"};

juce::String casePiece(const juce::String& piece)
{
    // Pieces starting with a digit or sign stay lowered: "2ND" becomes "2nd".
    if (piece.isEmpty() || !juce::CharacterFunctions::isLetter(piece[0]))
        return piece;
    if (abbreviations.contains(piece))
        return piece.toUpperCase();
    return piece.substring(0, 1).toUpperCase() + piece.substring(1);
}
} // namespace

juce::String labelCase(const juce::String& text)
{
    if (text.isEmpty() || text != text.toUpperCase())
        return text;

    // Split by hand: every space separates, so runs of spaces survive as empty pieces.
    const auto lower = text.toLowerCase();
    juce::String result;
    int start = 0;
    for (;;)
    {
        const int space = lower.indexOfChar(start, ' ');
        const auto piece = lower.substring(start, space < 0 ? lower.length() : space);
        result << casePiece(piece);
        if (space < 0)
            break;
        result << ' ';
        start = space + 1;
    }
    return result;
}

} // namespace vx
