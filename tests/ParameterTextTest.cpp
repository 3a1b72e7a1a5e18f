/*
 * Checks how parameter values become text and text becomes values, first through the free helpers
 * in ambient and then through the parameters of a live processor. The helper tests are table
 * driven, while the processor tests look parameters up by id and convert between plain and
 * normalised values, since getText and getValueForText work on the normalised side. The layout and
 * program tests compare the processor with the shared expected tables by index, so the order in
 * those tables matters. The last test walks the factory programs and holds their values against
 * the ranges of the parameters they name.
 */
#include "effect/DirizAzurovaProcessor.h"
#include "framework/processor/ParameterHelpers.h"
#include "tests/support/ExpectedParameters.h"

#include <gtest/gtest.h>

namespace
{
using nimbet::test::expectedParameters;
using nimbet::test::factoryProgramNames;

struct TextCase
{
    float value;
    const char* unit;
    const char* text;
};

class FloatValueText : public ::testing::TestWithParam<TextCase>
{
};

// The unit is appended after a space, and an empty unit leaves neither unit nor trailing space, as
// in 2.5 giving "2.50".
TEST_P(FloatValueText, FormatsWithDecimalsByMagnitude)
{
    const auto& c = GetParam();
    EXPECT_EQ(ambient::formatFloatValue(c.value, c.unit), juce::String(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FloatValueText,
    ::testing::Values(TextCase{160.0f, "ms", "160 ms"}, TextCase{35.0f, "%", "35.0 %"},
                      TextCase{0.0f, "dB", "0.00 dB"}, TextCase{-24.0f, "dB", "-24.0 dB"},
                      TextCase{0.004f, "%", "0.00 %"}, TextCase{123.45f, "ms", "123.45 ms"},
                      TextCase{9.996f, "ms", "10.00 ms"}, TextCase{1000.0f, "ms", "1000 ms"},
                      TextCase{-0.001f, "%", "0.00 %"}, TextCase{-0.0f, "dB", "0.00 dB"},
                      TextCase{18.0f, "/s", "18.0 /s"}, TextCase{2.5f, "", "2.50"}));

struct ParseCase
{
    const char* text;
    float value;
};

class FloatTextParsing : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(FloatTextParsing, ReadsTheLeadingNumberOnly)
{
    EXPECT_FLOAT_EQ(ambient::parseFloatValue(GetParam().text), GetParam().value);
}

// Leading spaces and a sign are accepted, and reading stops at the first character that cannot
// belong to the number. Text without a leading number, including empty text, gives 0.
INSTANTIATE_TEST_SUITE_P(Table, FloatTextParsing,
                         ::testing::Values(ParseCase{"250 ms", 250.0f}, ParseCase{"250", 250.0f},
                                           ParseCase{"250abc", 250.0f}, ParseCase{"  -12.5 dB", -12.5f},
                                           ParseCase{"ms", 0.0f}, ParseCase{"", 0.0f}));

TEST(FloatRange, SkewPutsTheCentreAtTheMiddle)
{
    const auto size = ambient::makeFloatRange(30.0f, 1000.0f, 180.0f);
    const auto density = ambient::makeFloatRange(1.0f, 100.0f, 20.0f);

    // The skew is log(0.5) / log((centre - start) / (end - start)). For size that is log(0.5) /
    // log(150 / 970) = 0.3713, and for density log(0.5) / log(19 / 99) = 0.4199.
    EXPECT_NEAR(size.skew, 0.3713f, 1.0e-4f);
    EXPECT_NEAR(density.skew, 0.4199f, 1.0e-4f);
    EXPECT_NEAR(size.convertFrom0to1(0.5f), 180.0f, 1.0e-3f);
    EXPECT_NEAR(density.convertFrom0to1(0.5f), 20.0f, 1.0e-4f);
}

TEST(FloatRange, CentreOutsideTheOpenRangeStaysLinear)
{
    // The two ends count as outside. At 0 the proportion is 0 and at 100 it is 1, and neither has
    // a usable logarithm ratio for a skew.
    for (const auto centre : {-1.0f, 0.0f, 100.0f, 250.0f})
    {
        const auto range = ambient::makeFloatRange(0.0f, 100.0f, centre);
        EXPECT_EQ(range.skew, 1.0f) << "centre " << centre;
        EXPECT_FLOAT_EQ(range.convertFrom0to1(0.25f), 25.0f);
    }
}

TEST(FloatRange, TheLinearMarkerStaysLinearInARangeThatContainsIt)
{
    // The marker has to be recognised before it is taken for a centre, or this range would be bent
    // around it. Linear means the middle is -24 + 0.5 * 36 = -6.
    const auto output = ambient::makeFloatRange(-24.0f, 12.0f, ambient::linearRange);
    EXPECT_EQ(output.skew, 1.0f);
    EXPECT_FLOAT_EQ(output.convertFrom0to1(0.5f), -6.0f);
}

// The texts a host shows come from the parameter objects, so test them there.
class ProcessorParameters : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter(const char* id)
    {
        auto* found = processor.parameters.getParameter(id);
        // The check is non-fatal because fatal GoogleTest assertions need a function that returns
        // void.
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }

    // GoogleTest builds a new fixture for each test, so every test starts from the default values.
    diriz_azurova::DirizAzurovaProcessor processor;
};

TEST_F(ProcessorParameters, IntegerTexts)
{
    auto& transpose = parameter("transpose");
    // Positive steps carry a plus sign and zero carries none. Reading "+7 st" back below shows
    // that the sign survives the round trip.
    EXPECT_EQ(transpose.getText(transpose.convertTo0to1(12.0f), 32), "+12 st");
    EXPECT_EQ(transpose.getText(transpose.convertTo0to1(-12.0f), 32), "-12 st");
    EXPECT_EQ(transpose.getText(transpose.convertTo0to1(0.0f), 32), "0 st");
    EXPECT_FLOAT_EQ(transpose.convertFrom0to1(transpose.getValueForText("+7 st")), 7.0f);

    auto& count = parameter("count");
    EXPECT_EQ(count.getText(count.getValue(), 32), "16");
}

TEST_F(ProcessorParameters, TypedTextIsClampedToTheRange)
{
    auto& feedback = parameter("feedback");
    // 250 is read as a plain value and then held to the upper end of the range, 95.
    EXPECT_FLOAT_EQ(feedback.convertFrom0to1(feedback.getValueForText("250 %")), 95.0f);

    auto& size = parameter("size");
    EXPECT_NEAR(size.convertFrom0to1(size.getValueForText("250 ms")), 250.0f, 1.0e-3f);
    EXPECT_NEAR(size.convertFrom0to1(size.getValueForText("250xyz")), 250.0f, 1.0e-3f);
    // Text without a number reads as 0, which lies below the minimum of 30 and is raised to it.
    EXPECT_FLOAT_EQ(size.convertFrom0to1(size.getValueForText("none")), 30.0f);
}

TEST_F(ProcessorParameters, MiddlePositionsOfSkewedControls)
{
    auto& size = parameter("size");
    auto& density = parameter("density");
    EXPECT_EQ(size.getText(0.5f, 32), "180 ms");
    EXPECT_EQ(density.getText(0.5f, 32), "20.0 /s");

    auto& output = parameter("output");
    // Output is linear, so its middle is the arithmetic one, unlike size and density above.
    EXPECT_EQ(output.getText(0.5f, 32), "-6.00 dB");
}

TEST_F(ProcessorParameters, LayoutOrderNamesRangesDefaultsAndTexts)
{
    const auto& parameters = processor.getParameters();
    // Fatal, because the loop indexes the expected table with the processor's own count.
    ASSERT_EQ(parameters.size(), (int)expectedParameters.size());

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& e = expectedParameters[(size_t)i];
        auto* p = dynamic_cast<juce::RangedAudioParameter*>(parameters[i]);
        ASSERT_NE(p, nullptr);
        SCOPED_TRACE(e.id);

        EXPECT_EQ(p->getParameterID(), e.id);
        EXPECT_EQ(p->getName(64), e.name);
        EXPECT_EQ(p->getVersionHint(), 1);
        EXPECT_TRUE(p->getLabel().isEmpty());
        EXPECT_TRUE(p->isAutomatable());
        EXPECT_NEAR(p->convertFrom0to1(p->getDefaultValue()), e.defaultValue, 1.0e-4f);
        EXPECT_EQ(p->getText(p->getDefaultValue(), 64), e.defaultText);
        EXPECT_EQ(p->getText(0.5f, 64), e.middleText);
        EXPECT_FLOAT_EQ(p->getNormalisableRange().start, e.minimum);
        EXPECT_FLOAT_EQ(p->getNormalisableRange().end, e.maximum);
        // Parameters without named entries leave the list empty and skip the step count.
        if (!e.entries.empty())
        {
            EXPECT_EQ(p->getNumSteps(), (int)e.entries.size());
        }
        // The plain value of a choice is its index, so entry 2 is reached by converting 2.0 to the
        // normalised scale.
        for (size_t entry = 0; entry < e.entries.size(); ++entry)
            EXPECT_EQ(p->getText(p->convertTo0to1((float)entry), 64), e.entries[entry]);
        // Stored normalised, so a default inside the range comes back within float rounding.
        EXPECT_NEAR(processor.parameters.getRawParameterValue(e.id)->load(), e.defaultValue, 1.0e-4f);
    }
}

TEST_F(ProcessorParameters, ProgramsAreInitThenTheFactoryNine)
{
    ASSERT_EQ(processor.getNumPrograms(), (int)factoryProgramNames.size());
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        EXPECT_EQ(processor.getProgramName(i), factoryProgramNames[(size_t)i]);

    // Indices past either end give an empty name instead of the nearest program's.
    EXPECT_EQ(processor.getProgramName(10), "");
    EXPECT_EQ(processor.getProgramName(-1), "");
    EXPECT_EQ(processor.getCurrentProgram(), 0);
}

TEST(FactoryPrograms, EveryValueNamesAParameterAndLiesInItsRange)
{
    const diriz_azurova::DirizAzurovaProcessor processor;

    for (const auto& program : diriz_azurova::makeFactoryPrograms())
        for (const auto& value : program.values)
        {
            SCOPED_TRACE(program.name + " " + value.parameterID);
            auto* parameter = processor.parameters.getParameter(value.parameterID);
            ASSERT_NE(parameter, nullptr);
            const auto& range = parameter->getNormalisableRange();
            // Program values are in plain units, so they are compared with the range directly,
            // both ends included.
            EXPECT_GE(value.value, range.start);
            EXPECT_LE(value.value, range.end);
        }
}
} // namespace
