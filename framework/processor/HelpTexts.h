#pragma once

// Help texts for the help bar: one row per effect keyed by parameter ID, and a keyword table for
// controls that have a display name but no text of their own. The rows come from the effects: each hands
// in its own (from its parameter table) before its controls ask for a text.

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace ambient
{

struct HelpKeyword
{
    const char* keyword; // lower case
    const char* text;
};

struct HelpEntry
{
    const char* parameterID;
    const char* text;
};

// Sets an effect's row, replacing one it had. Any thread.
void setHelpRow(const juce::String& effect, const std::vector<HelpEntry>& entries);

// Searched in order: "pitch rand" must come before "pitch" and "random".
extern const std::array<HelpKeyword, 90> helpKeywords;

// The effect's text for the ID, else the text of the longest key (over one character) the ID ends
// with; empty when there is none.
juce::String getHelpText(const juce::String& effect, const juce::String& parameterID);

// The text of the first keyword found anywhere in the lower-cased name; empty when none occurs.
juce::String getKeywordHelpText(const juce::String& controlName);

} // namespace ambient
