// The grain monitor explains itself in the user's language, and in full in the help bar.

#include "effect/GrainMonitorHelp.h"
#include "toolkit/Fonts.h"
#include "toolkit/HelpBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// The tests compare this text whole, so any change to the wording of the Italian help has to be
// made here too. Accents are written as apostrophes ("gia'"), which keeps the literal plain ASCII.
const juce::String italian =
    "Dati reali: X = posizione nel buffer di 7 s (ora a destra), Y = pan; scia = parte gia' "
    "letta del grano, linea tenue = resto dell'impronta (size, pitch, reverse), luce = "
    "picco d'uscita del grano; sotto, il buffer";
} // namespace

TEST(GrainMonitorHelp, ItalianOnlyWhereTheSystemSpeaksIt)
{
    // Region, letter case and separator must not matter: "it_IT" and "IT-ch" both count as
    // Italian.
    for (const auto* language : {"it", "it_IT", "IT-ch"})
    {
        const auto help = diriz_azurova::grainMonitorHelp(language);
        EXPECT_EQ(help.barText, italian) << language;
        EXPECT_EQ(help.description, italian) << language;
    }

    // "iten" begins with "it" but is another code, so a bare prefix match would fail here. An
    // empty language must give English.
    for (const auto* language : {"", "en", "en_GB", "de", "iten"})
    {
        const auto help = diriz_azurova::grainMonitorHelp(language);
        EXPECT_TRUE(
            help.description.startsWith("The real buffer: across is the position in the last 7 seconds"))
            << language;
        EXPECT_TRUE(help.barText.startsWith("The real buffer")) << language;
        EXPECT_FALSE(help.barText.contains("posizione")) << language;
    }
}

// The bar as the editor lays it out at 60 %, 100 % and 250 %: the English text is shown whole.
TEST(GrainMonitorHelp, EnglishBarTextFitsTheHelpBarAtEveryScale)
{
    const auto text = diriz_azurova::grainMonitorHelp("en").barText;
    constexpr float designWidth = 688.0f;

    for (const float s : {0.6f, 1.0f, 2.5f})
    {
        const float w = designWidth * s;
        const float h = std::round(26.0f * s);
        // The title takes its width from the same bar, so it is measured first. At 100 % the bar
        // is 26 high and the font is min(13, 12.5) = 12.5.
        const float nameBox =
            vx::textWidth(vx::uiFont(std::min(0.5f * h, 12.5f * s), true), "Grain Field") + 2.0f;
        const float available = w - vx::helpTextStart(h, s) - 28.0f * s - nameBox - 10.0f * s;

        const auto layout = vx::layOutHelpText(text, {}, available, h, s);
        // Completeness and height are checked apart: all the words must be laid out, and the
        // result must not be taller than the bar.
        EXPECT_TRUE(layout.complete) << s;
        EXPECT_LE(layout.layout.getHeight(), h) << s;
    }
}
