/*
 * Checks the toolkit's small helpers: group colours, label casing, hairline widths and the
 * properties that tag components. The tag tests set properties on plain juce::Component objects,
 * then either ask isOnDark, whose answer depends on the component's own flag, its ancestors' tags
 * and its position, or read back what setHelp and bindToCell stored.
 */
#include "toolkit/ComponentTags.h"
#include "toolkit/GroupColours.h"
#include "toolkit/Hairline.h"
#include "toolkit/LabelCase.h"
#include "toolkit/Palette.h"
#include "toolkit/PropertyKeys.h"
#include "toolkit/layout/LayoutBinding.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
struct ColourCase
{
    int index;
    juce::uint32 argb;
};

class GroupColourWrap : public ::testing::TestWithParam<ColourCase>
{
};

TEST_P(GroupColourWrap, AnyIndexWrapsIntoTheSixColours)
{
    EXPECT_EQ(vx::groupColour(GetParam().index).getARGB(), GetParam().argb);
}

// Negative indices count back from the end, so -1 is colour 5 and -7 is too. The extremes guard
// the arithmetic: INT_MAX leaves remainder 1, while INT_MIN % 6 is -2 in C++ and must become 4;
// negating INT_MIN first would overflow.
INSTANTIATE_TEST_SUITE_P(Table, GroupColourWrap,
                         ::testing::Values(ColourCase{0, 0xFFA596D6}, ColourCase{1, 0xFF79A8B8},
                                           ColourCase{2, 0xFF8FB88D}, ColourCase{3, 0xFFEAA964},
                                           ColourCase{4, 0xFFDC8A88}, ColourCase{5, 0xFFD2C08A},
                                           ColourCase{6, 0xFFA596D6}, ColourCase{-1, 0xFFD2C08A},
                                           ColourCase{-6, 0xFFA596D6}, ColourCase{-7, 0xFFD2C08A},
                                           ColourCase{INT_MAX, 0xFF79A8B8}, ColourCase{INT_MIN, 0xFFDC8A88}));

TEST(GroupColour, ThirdGroupIsTheVaryGreen)
{
    EXPECT_EQ(vx::groupColour(2), vx::colours::vary);
}

struct CaseCase
{
    const char* in;
    const char* out;
};

class LabelCaseText : public ::testing::TestWithParam<CaseCase>
{
};

TEST_P(LabelCaseText, CapitalsBecomeWordCase)
{
    EXPECT_EQ(vx::labelCase(juce::String::fromUTF8(GetParam().in)), juce::String::fromUTF8(GetParam().out));
}

// Text that already has lower-case letters stays as it is, and runs of spaces are kept. Words
// split at spaces alone, so HP/LP is one word and becomes Hp/lp; abbreviations must match a whole
// word, so FXS becomes Fxs. A leading digit takes the capital's place, as in 5th.
INSTANTIATE_TEST_SUITE_P(
    Table, LabelCaseText,
    ::testing::Values(CaseCase{"GRAIN SIZE", "Grain Size"}, CaseCase{"LFO RATE", "LFO Rate"},
                      CaseCase{"Grain size", "Grain size"}, CaseCase{"ADSR  MODE", "ADSR  Mode"},
                      CaseCase{"2X FX", "2x FX"}, CaseCase{"", ""}, CaseCase{"MIX", "Mix"},
                      CaseCase{" LP HP BP ", " LP HP BP "}, CaseCase{"DAW BPM", "DAW BPM"},
                      CaseCase{"HP/LP", "Hp/lp"}, CaseCase{"FXS", "Fxs"}, CaseCase{"REV %", "Rev %"},
                      CaseCase{"5TH", "5th"}));

// A parent with a dark band along its top, and a child placed under test.
struct DarkBand : ::testing::Test
{
    juce::Component parent;
    juce::Component child;

    void SetUp() override
    {
        parent.setBounds(0, 0, 400, 300);
        parent.getProperties().set(vx::keys::vxDarkTop, 36);
        parent.addAndMakeVisible(child);
    }
};

TEST_F(DarkBand, BottomEdgeMayReachOnePixelBelowTheBand)
{
    child.setBounds(10, 4, 50, 32); // bottom at 36
    EXPECT_TRUE(vx::isOnDark(child));
    child.setBounds(10, 4, 50, 33); // bottom at 37, one pixel below
    EXPECT_TRUE(vx::isOnDark(child));
    // Bottom at 38, two pixels below the band: the first height refused.
    child.setBounds(10, 4, 50, 34);
    EXPECT_FALSE(vx::isOnDark(child));
}

TEST_F(DarkBand, PositionsOfEveryComponentBetweenAddUp)
{
    juce::Component grandchild;
    child.setBounds(0, 10, 100, 100);
    child.addAndMakeVisible(grandchild);

    // The child's y of 10 counts too: 10 + 4 + 23 = 37 passes, while a height of 24 gives 38 and
    // fails. Measured within the child alone, both would pass.
    grandchild.setBounds(0, 4, 20, 23); // bottom at 37 in the parent
    EXPECT_TRUE(vx::isOnDark(grandchild));
    grandchild.setBounds(0, 4, 20, 24);
    EXPECT_FALSE(vx::isOnDark(grandchild));
}

TEST_F(DarkBand, OwnFlagWinsOverTheBand)
{
    // The bottom at 24 lies well inside the band, so only the explicit false can make the child
    // light.
    child.setBounds(10, 4, 50, 20);
    child.getProperties().set(vx::keys::vxOnDark, false);
    EXPECT_FALSE(vx::isOnDark(child));
}

TEST_F(DarkBand, OwnBandDoesNotCount)
{
    // With the parent's band gone, the child's own is the sole one left, and it must not make the
    // child itself dark.
    parent.getProperties().remove(vx::keys::vxDarkTop);
    child.setBounds(10, 4, 50, 20);
    child.getProperties().set(vx::keys::vxDarkTop, 100);
    EXPECT_FALSE(vx::isOnDark(child));
}

TEST_F(DarkBand, MarkedAncestorMakesDescendantsDarkAnywhere)
{
    juce::Component grandchild;
    // The grandchild spans 250 to 270 in the parent, far below the band's 36, so the later dark
    // result can come only from the mark.
    child.setBounds(0, 200, 100, 100);
    child.addAndMakeVisible(grandchild);
    grandchild.setBounds(0, 50, 20, 20);
    EXPECT_FALSE(vx::isOnDark(grandchild));

    vx::markOnDark(child);
    EXPECT_TRUE(vx::isOnDark(grandchild));
    EXPECT_TRUE(vx::isOnDark(child));
}

TEST(DarkArea, NoTagsMeansLight)
{
    juce::Component lone;
    lone.setBounds(0, 0, 10, 10);
    EXPECT_FALSE(vx::isOnDark(lone));
}

TEST(Help, NameAndTextAreStoredAsStrings)
{
    juce::Component c;
    vx::setHelp(c, "Grain field", "Where the grains play.");
    const auto& p = c.getProperties();
    ASSERT_TRUE(p[vx::keys::vxHelpName].isString());
    EXPECT_EQ(p[vx::keys::vxHelpName].toString(), "Grain field");
    EXPECT_EQ(p[vx::keys::vxHelpText].toString(), "Where the grains play.");
}

TEST(Hairline, CoversOnePhysicalPixel)
{
    juce::Image image(juce::Image::ARGB, 8, 8, true);
    juce::Graphics g(image);
    // The width is rounded down to whole logical units, 2.7 to 2.0, but never below one physical
    // pixel. At scale 2 that minimum is 0.5, while 1.5 still gives 1.0 although three physical
    // pixels would fit it exactly.
    EXPECT_FLOAT_EQ(vx::hairline(g, 0.4f), 1.0f);
    EXPECT_FLOAT_EQ(vx::hairline(g, 2.7f), 2.0f);

    g.addTransform(juce::AffineTransform::scale(2.0f));
    EXPECT_FLOAT_EQ(vx::hairline(g, 0.4f), 0.5f);
    EXPECT_FLOAT_EQ(vx::hairline(g, 1.5f), 1.0f);
}

// The keys are read by name across the framework and the painters; a misspelt one fails silently.
TEST(PropertyKeys, CarryTheirOwnNames)
{
    using namespace vx::keys;
    const std::vector<std::pair<juce::Identifier, const char*>> keys{
        {vxOnDark, "vxOnDark"},
        {vxDarkTop, "vxDarkTop"},
        {vxHelpName, "vxHelpName"},
        {vxHelpText, "vxHelpText"},
        {vxIconPill, "vxIconPill"},
        {vxKnobRole, "vxKnobRole"},
        {vxKnobPreviewState, "vxKnobPreviewState"},
        {vxReadableModulation, "vxReadableModulation"},
        {modDepth, "modDepth"},
        {modValue, "modValue"},
        {modColour, "modColour"},
        {bipolar, "bipolar"},
        {arcColour, "arcColour"},
        {vxBypassed, "vxBypassed"},
        {vxVaryRange, "vxVaryRange"},
        {vxVaryLive, "vxVaryLive"},
        {lit, "lit"},
        {vxCompactChoice, "vxCompactChoice"},
        {vxChoiceValue, "vxChoiceValue"},
        {vxBoxed, "vxBoxed"},
        {vxParameterID, "vxParameterID"},
        {vxParameterIDs, "vxParameterIDs"},
        {vxLayoutCell, "vxLayoutCell"},
        {vxSecondaryView, "vxSecondaryView"},
    };
    for (const auto& [key, name] : keys)
        EXPECT_EQ(key.toString(), juce::String(name));
}

TEST(BindToCell, TagsParameterAndCell)
{
    juce::Component c;
    auto& p = c.getProperties();
    // Leftovers of an earlier binding: the new one has to remove the ID list and reset the
    // secondary flag.
    p.set(vx::keys::vxParameterIDs, juce::Array<juce::var>{"a", "b"});
    p.set(vx::keys::vxSecondaryView, true);

    vx::layout::bindToCell(c, "voidMix", "void-mix-cell");

    EXPECT_EQ(p[vx::keys::vxParameterID].toString(), "voidMix");
    EXPECT_EQ(p[vx::keys::vxLayoutCell].toString(), "void-mix-cell");
    // A missing property would also read as false, so its presence is checked first: the flag must
    // be stored as false, not removed.
    ASSERT_TRUE(p.contains(vx::keys::vxSecondaryView));
    EXPECT_FALSE(static_cast<bool>(p[vx::keys::vxSecondaryView]));
    EXPECT_FALSE(p.contains(vx::keys::vxParameterIDs));
}

TEST(BindToCell, EmptyCellNameMeansTheParameterID)
{
    juce::Component c;
    vx::layout::bindToCell(c, "count", {});
    EXPECT_EQ(c.getProperties()[vx::keys::vxLayoutCell].toString(), "count");
}
} // namespace
