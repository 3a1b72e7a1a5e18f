/*
 * Checks the two ways of finding a help text: by effect name and parameter id, and by keywords
 * inside a control's visible name. The first depends on registerHelpTexts having been called,
 * while the keyword table can be read without it. A lookup that finds nothing returns an empty
 * string in both cases.
 */
#include "framework/processor/HelpTexts.h"
#include "framework/processor/EffectName.h"

#include "effect/DirizAzurovaParameters.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using ambient::getHelpText;
using ambient::getKeywordHelpText;

// The effect hands its rows' texts to the framework when its processor is made; these tests make none.
TEST(HelpTexts, EveryParameterOfTheEffectHasItsOwnText)
{
    // Called in each test that looks up ids, because a test may run on its own.
    diriz_azurova::registerHelpTexts();
    EXPECT_EQ(juce::String(ambient::effectName), "Diriz Azurova");
    EXPECT_EQ(getHelpText("Diriz Azurova", "voidTone"), "Brightness of the void reverb");

    std::set<juce::String> texts;
    for (const auto* id : diriz_azurova::parameterIDs)
    {
        const auto text = getHelpText(ambient::effectName, id);
        EXPECT_TRUE(text.isNotEmpty()) << id;
        texts.insert(text);
    }
    // A set drops duplicates, so two parameters sharing one text would make it smaller than the
    // list of ids.
    EXPECT_EQ(texts.size(), diriz_azurova::parameterIDs.size());
}

TEST(HelpTexts, SuffixRuleAndMisses)
{
    diriz_azurova::registerHelpTexts();
    struct Case
    {
        const char* effect;
        const char* id;
        const char* expected;
    };

    // "lowmix" ends in the key "mix" and is found, but "upperMix" ends in "Mix" and is not. The
    // effect name must match exactly, case included.
    const Case cases[] = {
        {"Diriz Azurova", "bandTwoVoidMix", ""},                        // suffixes match case-sensitively
        {"Diriz Azurova", "band2voidMix", "Amount of the void reverb"}, // the longest key wins over "mix"
        {"Diriz Azurova", "upperMix", ""},
        {"Diriz Azurova", "lowmix", "Balance between the dry signal and the grains"},
        {"Diriz Azurova", "nothingLikeIt", ""},
        {"Diriz Azurova", "", ""},
        {"Some Other Effect", "voidTone", ""},
        {"diriz azurova", "voidTone", ""},
    };

    for (const auto& testCase : cases)
        EXPECT_EQ(getHelpText(testCase.effect, testCase.id), testCase.expected) << testCase.id;
}

TEST(HelpKeywords, TableShapeAndLookups)
{
    // Adding or removing a keyword means changing this count as well.
    ASSERT_EQ(ambient::helpKeywords.size(), 90u);
    for (const auto& [keyword, text] : ambient::helpKeywords)
    {
        // Keywords are kept in lower case, yet names such as "DRY / WET" below still find theirs,
        // so the case of the name does not matter.
        EXPECT_EQ(juce::String(keyword), juce::String(keyword).toLowerCase());
        EXPECT_GT(std::strlen(text), 0u) << keyword;
    }
    // Pins both ends of the table, so a row placed before the first or after the last fails here.
    EXPECT_STREQ(ambient::helpKeywords.front().keyword, "pre-delay");
    EXPECT_STREQ(ambient::helpKeywords.back().keyword, "amount");

    // A keyword may be just a part of the name, as in "Master Volume". "Shape" contains none and
    // gives an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"Pitch Random", "Random pitch variation"},
        {"Void Mix", "Balance between the dry and processed signal"},
        {"DRY / WET", "Balance between the dry and processed signal"},
        {"Pre-Delay", "Time before the reverb starts"},
        {"Master Volume", "Output level"},
        {"Grain Size", "Size"},
        {"Reverse Chance", "Play backwards"},
        {"Shape", ""},
        {"", ""},
    };

    for (const auto& [name, expected] : cases)
        EXPECT_EQ(getKeywordHelpText(name), expected) << name;
}

} // namespace
