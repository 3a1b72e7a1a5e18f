/*
 * Checks the toolkit's embedded typefaces and the fonts built on them. A table ties face values to
 * the family and style names read back from the loaded typeface; the other tests go from raw bytes
 * to typeface, from typeface to font, and from font to measured text width. Typefaces are compared
 * by pointer, since the font functions are expected to use the same shared object that
 * vx::typeface returns.
 */
#include "toolkit/Fonts.h"
#include "toolkit/Typefaces.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

namespace
{
using vx::Face;

struct FaceCase
{
    Face face;
    const char* family;
    const char* style;
};

class CompiledTypeface : public ::testing::TestWithParam<FaceCase>
{
};

TEST_P(CompiledTypeface, LoadsFromTheModulesOwnData)
{
    const auto face = vx::typeface(GetParam().face);
    // A null result has to end the case here, because the name checks below dereference the
    // pointer.
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getName(), GetParam().family);
    EXPECT_EQ(face->getStyle(), GetParam().style);
}

// A face wired to another font's data would still load, so the expected names are what catches a
// mix-up.
INSTANTIATE_TEST_SUITE_P(Table, CompiledTypeface,
                         ::testing::Values(FaceCase{Face::uiRegular, "Archivo", "Regular"},
                                           FaceCase{Face::uiMedium, "Archivo", "Medium"},
                                           FaceCase{Face::uiItalic, "Archivo", "Italic"},
                                           FaceCase{Face::title, "Archivo Expanded", "SemiBold"},
                                           FaceCase{Face::displayLight, "Sora", "Light"},
                                           FaceCase{Face::displayRegular, "Sora", "Regular"},
                                           FaceCase{Face::displayMedium, "Sora", "Medium"},
                                           FaceCase{Face::displaySemiBold, "Sora", "SemiBold"},
                                           FaceCase{Face::monoRegular, "JetBrains Mono", "Regular"},
                                           FaceCase{Face::monoMedium, "JetBrains Mono", "Medium"}));

TEST(Typefaces, AreCreatedOnceAndShared)
{
    const auto first = vx::typeface(Face::displayMedium);
    EXPECT_EQ(first.get(), vx::typeface(Face::displayMedium).get());
    // Height plays no part in the sharing: 20.0 and 9.0 at weight 2 both resolve to the
    // displayMedium object held in first.
    EXPECT_EQ(vx::displayFont(20.0f, 2).getTypefacePtr().get(), first.get());
    EXPECT_EQ(vx::displayFont(9.0f, 2).getTypefacePtr().get(), first.get());
}

TEST(Typefaces, UnreadableBytesGiveNoTypeface)
{
    const char garbage[] = "this is not a font file at all";
    EXPECT_EQ(vx::loadTypeface(garbage, sizeof(garbage)), nullptr);
    EXPECT_EQ(vx::loadTypeface(nullptr, 0), nullptr);

    // A real font cut short: the header is fine, the tables are missing.
    const auto size = static_cast<size_t>(BinaryData::SoraLight_ttfSize);
    // The cuts run from 4 bytes to 8 short of the full size, so even a nearly whole file must be
    // refused. The full size is loaded after the loop to show that the refusals come from the cut
    // and not from the data.
    for (const size_t cut : {size_t{4}, size_t{12}, size_t{200}, size / 2, size - 8})
    {
        SCOPED_TRACE(cut);
        EXPECT_EQ(vx::loadTypeface(BinaryData::SoraLight_ttf, cut), nullptr);
    }
    EXPECT_NE(vx::loadTypeface(BinaryData::SoraLight_ttf, size), nullptr);
}

TEST(Fonts, MissingTypefaceFallsBackToTheDefaultFontAtTheHeight)
{
    const auto font = vx::makeFont(nullptr, 17.0f, juce::Font::bold);
    EXPECT_FLOAT_EQ(font.getHeight(), 17.0f);
    EXPECT_TRUE(font.isBold());
    EXPECT_EQ(font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
}

struct FontCase
{
    const char* what;
    juce::Font font;
    Face face;
    float height;
};

TEST(Fonts, EachFunctionUsesItsTypefaceAtTheRequestedHeight)
{
    // Section title and brand scale the requested height, 10.0 becoming 8.6 and 7.4, which is why
    // the expected height is listed apart from the argument.
    const std::vector<FontCase> cases{
        {"ui", vx::uiFont(12.0f), Face::uiRegular, 12.0f},
        {"ui bold", vx::uiFont(12.0f, true), Face::uiMedium, 12.0f},
        {"mono", vx::monoFont(11.0f), Face::monoRegular, 11.0f},
        {"mono medium", vx::monoFont(11.0f, true), Face::monoMedium, 11.0f},
        {"title", vx::titleFont(18.0f), Face::title, 18.0f},
        {"display 0", vx::displayFont(10.0f, 0), Face::displayLight, 10.0f},
        {"display 7 clamps to SemiBold", vx::displayFont(10.0f, 7), Face::displaySemiBold, 10.0f},
        {"display -3 clamps to Light", vx::displayFont(10.0f, -3), Face::displayLight, 10.0f},
        {"section title", vx::sectionTitleFont(10.0f), Face::displaySemiBold, 8.6f},
        {"brand", vx::brandFont(10.0f), Face::displayLight, 7.4f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.font.getTypefacePtr().get(), vx::typeface(c.face).get());
        EXPECT_NEAR(c.font.getHeight(), c.height, 1.0e-4f);
    }
    EXPECT_FLOAT_EQ(vx::sectionTitleFont(10.0f).getExtraKerningFactor(), 0.24f);
    EXPECT_FLOAT_EQ(vx::brandFont(10.0f).getExtraKerningFactor(), 0.34f);
    EXPECT_FLOAT_EQ(vx::uiFont(10.0f).getExtraKerningFactor(), 0.0f);
}

TEST(TextWidth, IsMeasuredInTheGivenTypeface)
{
    // Monospaced: any three glyphs are as wide as any other three.
    const auto mono = vx::monoFont(20.0f);
    EXPECT_NEAR(vx::textWidth(mono, "iii"), vx::textWidth(mono, "WWW"), 0.01f);

    // Proportional Archivo: they are not.
    const auto ui = vx::uiFont(20.0f);
    // Doubling the narrow side demands a clear gap: WWW must be more than twice as wide as iii.
    EXPECT_LT(vx::textWidth(ui, "iii") * 2.0f, vx::textWidth(ui, "WWW"));
}

TEST(TextWidth, GrowsWithHeightAndKerningAndIsZeroForNoText)
{
    const auto ui = vx::uiFont(10.0f);
    const float width = vx::textWidth(ui, "Grains");
    EXPECT_GT(width, 10.0f);
    EXPECT_NEAR(vx::textWidth(vx::uiFont(20.0f), "Grains"), 2.0f * width, 0.05f * width);
    // Six letters have five gaps between them, each widened by 0.3 of the height 10, so 3.0. That
    // makes 15.0, and the factor 0.9 leaves slack: the text must grow by more than 13.5.
    EXPECT_GT(vx::textWidth(ui.withExtraKerningFactor(0.3f), "Grains"), width + 5.0f * 0.3f * 10.0f * 0.9f);
    EXPECT_FLOAT_EQ(vx::textWidth(ui, {}), 0.0f);
}
} // namespace
