#pragma once

// The many ways a musician writes one note value ("1/4 D", "1/4D", "1/4.", "1/4d"; "1/8 T", "1/8t";
// "1 bar", "1/1"; "2 bars", "2 bar", "2/1") reduced to one key, so typed text and command lines find the
// listed value whichever way they spell it. Needs only JUCE's core, so tools outside the plug-in use it
// too.

#include <juce_core/juce_core.h>

namespace ambient
{

// "1/4d" for every spelling of a dotted quarter, "2/1" for two bars; empty for text that is no note
// value (a bare number such as "1" is not one: it may be a list index).
juce::String noteValueKey(const juce::String& text);

// True when both texts name the same note value.
bool isSameNoteValue(const juce::String& a, const juce::String& b);

} // namespace ambient
