/*
 * Chooses the monitor's explanation from the language part of a locale string; anything but
 * Italian, an empty string included, gets the English pair.
 */
#include "effect/GrainMonitorHelp.h"

namespace diriz_azurova
{
namespace
{
// Serves as both bar text and description, so it has to stay short enough for the bar. Kept to
// plain ASCII ("gia'") because juce::String expects that of a const char*.
const char* const italianText =
    "Dati reali: X = posizione nel buffer di 7 s (ora a destra), Y = pan; scia = parte gia' letta del "
    "grano, linea tenue = resto dell'impronta (size, pitch, reverse), luce = picco d'uscita del grano; "
    "sotto, il buffer";

const char* const englishText =
    "The real buffer: across is the position in the last 7 seconds (now at the right), up and down is "
    "the stereo position; the trail is the part of a grain already played, the faint line the rest of "
    "its path (size, pitch, reverse), the light its output peak; below, the buffer";

const char* const englishBarText =
    "The real buffer: across, the last 7 s (now at the right); up and down, the stereo position. Trail: "
    "what a grain has played; faint line: the rest of its path; light: its output peak; below: the buffer";
} // namespace

GrainMonitorHelp grainMonitorHelp(const juce::String& userLanguage)
{
    // "it", "it_IT", "it-CH": the language is what comes before the region.
    const auto language = userLanguage.trim().toLowerCase().initialSectionNotContaining("_-");
    // The whole code must match: " IT-ch" reduces to "it", while "ita" gets English.
    if (language == "it")
        return {italianText, italianText};
    return {englishBarText, englishText};
}

} // namespace diriz_azurova
