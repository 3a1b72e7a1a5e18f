/*
 * Compares the parameters a host sees through VST3 with a table of expected ones: order, names,
 * defaults, step counts and texts. The helpers at the top work out the normalised 0 to 1 position
 * of a default from its range, so that the table can hold plain values. Later tests cover the
 * lookup by ID, name and number, then the way from a normalised value to text and from typed text
 * back to a value. Each test has its own plug-in instance, so a value set in one does not reach
 * the next.
 */
#include "tests/support/ExpectedParameters.h"
#include "tools/host/ParameterLookup.h"
#include "tools/host/tests/HostedPlugin.h"

#include <cmath>

namespace nimbet::host::test
{

namespace
{

// Maps min to 0 and max to 1 without clamping, and max must differ from min. In a range of -24 to
// 12, the value 0 lands at 24 / 36, about 0.667.
float linear(float min, float max, float value)
{
    return (value - min) / (max - min);
}

// Where a skewed control puts a value: the centre value sits at the middle.
float skewed(float min, float max, float value, float centre)
{
    // Solves p^skew = 0.5, where p is the linear position of the centre, which must lie strictly
    // between min and max. With 30 to 1000 and a centre of 180, p is 150 / 970, about 0.155, and
    // the skew comes to about 0.371.
    const double skew = std::log(0.5) / std::log((centre - min) / (max - min));
    return static_cast<float>(std::pow(linear(min, max, value), skew));
}

float step(int index, int steps)
{
    // The count includes both ends, so there is one interval fewer than there are steps, and steps
    // must be at least 2. The 37 semitones from -24 to +12 put index 12 at 12 / 36, which is -12
    // st.
    return static_cast<float>(index) / static_cast<float>(steps - 1);
}

// JUCE's VST3 wrapper gives a step count only to lists and switches; hosts see the integer parameters
// as continuous ones whose texts are whole numbers.
int stepsOf(const nimbet::test::ExpectedParameter& expected)
{
    // A parameter without list entries gives 0, which the tests below read as continuous.
    return static_cast<int>(expected.entries.size());
}

float defaultNormalised(const nimbet::test::ExpectedParameter& e)
{
    // noSkew marks a range without a centre; it must not reach skewed(), which would take it for a
    // real value.
    return e.centre != nimbet::test::noSkew ? skewed(e.minimum, e.maximum, e.defaultValue, e.centre)
                                            : linear(e.minimum, e.maximum, e.defaultValue);
}

const auto& expectedParameters = nimbet::test::expectedParameters;
constexpr int effectParameterCount = static_cast<int>(nimbet::test::expectedParameters.size());

} // namespace

using Parameters = HostedPluginTest;

TEST_F(Parameters, HostSeesTheEffectsParametersInOrderWithDefaults)
{
    const auto& parameters = plugin().getParameters();
    // Guards the indexing in the loop. The list is longer than the table, and the next test pins
    // its exact length.
    ASSERT_GE(parameters.size(), effectParameterCount);

    for (int i = 0; i < effectParameterCount; ++i)
    {
        const auto& expected = expectedParameters[i];
        const auto& parameter = *parameters[i];
        SCOPED_TRACE(expected.id);

        EXPECT_EQ(parameter.getName(1024), juce::String(expected.name));
        EXPECT_EQ(parameter.getText(parameter.getDefaultValue(), 1024), juce::String(expected.defaultText));
        EXPECT_NEAR(parameter.getDefaultValue(), defaultNormalised(expected), 1.0e-6);
        EXPECT_NEAR(parameter.getValue(), defaultNormalised(expected), 1.0e-6);
        EXPECT_TRUE(parameter.isAutomatable());
        EXPECT_EQ(parameter.getLabel(), ""); // units live in the value text only
        EXPECT_EQ(parameter.isDiscrete(), stepsOf(expected) > 0);

        if (stepsOf(expected) > 0)
        {
            EXPECT_EQ(parameter.getNumSteps(), stepsOf(expected));
        }
    }
}

TEST_F(Parameters, OnlyTheWrappersBypassAndProgramFollow)
{
    // JUCE's VST3 wrapper adds these two; a DAW lists them after the effect's own.
    const auto& parameters = plugin().getParameters();
    ASSERT_EQ(parameters.size(), effectParameterCount + 2);
    EXPECT_EQ(parameters[effectParameterCount]->getName(1024), "Bypass");
    EXPECT_EQ(parameters[effectParameterCount + 1]->getName(1024), "Program");
    EXPECT_EQ(plugin().getBypassParameter(), parameters[effectParameterCount]);
}

TEST_F(Parameters, EveryParameterIsFoundByItsOwnID)
{
    for (const auto& expected : expectedParameters)
    {
        auto* found = findParameter(plugin(), expected.id);
        ASSERT_NE(found, nullptr) << expected.id;
        EXPECT_EQ(found->getName(1024), juce::String(expected.name));
    }
}

TEST_F(Parameters, FoundByNameInAnyCaseAndByVst3Number)
{
    auto& voidMix = parameterNamed("Void Mix");
    // Compares addresses, so the lookup has to return the same parameter object and not just one
    // with an equal name.
    EXPECT_EQ(findParameter(plugin(), "void mix"), &voidMix);
    EXPECT_EQ(findParameter(plugin(), " VOID MIX "), &voidMix);

    // The reference form of dynamic_cast throws if the parameter is not a hosted one, so a wrong
    // type ends the test here.
    const auto number = dynamic_cast<juce::HostedAudioProcessorParameter&>(voidMix).getParameterID();
    EXPECT_EQ(findParameter(plugin(), number), &voidMix);

    // Part of a name finds nothing, so a shortened name cannot quietly pick some parameter that
    // begins with it.
    EXPECT_EQ(findParameter(plugin(), "Void"), nullptr);
    EXPECT_EQ(findParameter(plugin(), ""), nullptr);
}

struct TextAt
{
    const char* name;
    float normalised;
    const char* text;
};

TEST_F(Parameters, ValueTextsAcrossTheRanges)
{
    // The middle positions tell the two mappings apart: Output at 0.5 is -6 dB, halfway between
    // -24 and 12, while Size at 0.5 is 180 ms and not the 515 ms a linear range would give.
    // Continuous values show at least three significant digits, hence 30.0 but 180.
    const TextAt cases[] = {
        {"Size", 0.5f, "180 ms"},
        {"Size", 0.0f, "30.0 ms"},
        {"Size", 1.0f, "1000 ms"},
        {"Density", 0.5f, "20.0 /s"},
        {"Density", 0.0f, "1.00 /s"},
        {"Transpose", 0.0f, "-24 st"},
        {"Transpose", 1.0f, "+12 st"},
        {"Transpose", step(12, 37), "-12 st"},
        {"Count", 1.0f, "64"},
        {"Count", 0.0f, "1"},
        {"Output", 0.0f, "-24.0 dB"},
        {"Output", 1.0f, "12.0 dB"},
        {"Output", 0.5f, "-6.00 dB"},
        {"Feedback", 1.0f, "95.0 %"},
        {"Shape", 1.0f, "Sloped"},
        {"Pitch Mode", 1.0f, "Major"},
        {"Grain Engine", 1.0f, "Density"},
        {"Freeze", 1.0f, "On"},
    };

    for (const auto& c : cases)
        EXPECT_EQ(parameterNamed(c.name).getText(c.normalised, 1024), juce::String(c.text))
            << c.name << " at " << c.normalised;
}

struct Typed
{
    const char* name;
    const char* typed;
    const char* shown; // the parameter's text for the value the plug-in read, or "" for an error
};

// The plug-in's own text parsing as a DAW's value field uses it, and the tool's extras on top
// (list indices, refusing text that holds no number).
TEST_F(Parameters, TypedValuesAsTheToolReadsThem)
{
    // A number beyond a range is pulled to its nearest end, so 5 ms becomes 30.0 ms and a Count of
    // 100 becomes 64. A list is stricter: it takes an entry's name in any case or its index, and
    // an index past the end, such as 7 for Shape, is an error. Text after a number is ignored, but
    // text without a number is refused.
    const Typed cases[] = {
        {"Size", "250 ms", "250 ms"},
        {"Size", "250", "250 ms"},
        {"Size", "250msxyz", "250 ms"},
        {"Size", "5", "30.0 ms"},
        {"Feedback", "120", "95.0 %"},
        {"Output", "-6 dB", "-6.00 dB"},
        {"Void Mix", " 60 ", "60.0 %"},
        {"Transpose", "-12", "-12 st"},
        {"Transpose", "+7 st", "+7 st"},
        {"Count", "12", "12"},
        {"Count", "100", "64"},
        {"Shape", "snappy", "Snappy"},
        {"Shape", "2", "Sustained"},
        {"Grain Engine", "Density", "Density"},
        {"Freeze", "on", "On"},
        {"Freeze", "1", "On"},
        {"Shape", "7", ""},
        {"Shape", "Bumpy", ""},
        {"Void Mix", "loud", ""},
        {"Void Mix", "", ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " = \"" + c.typed + "\"");
        auto& parameter = parameterNamed(c.name);
        const auto parsed = parseParameterValue(parameter, c.typed);

        if (juce::String(c.shown).isEmpty())
        {
            // The message has to name the parameter. There is no value to compare after an error,
            // so the case ends here.
            EXPECT_TRUE(parsed.error.contains(c.name)) << parsed.error;
            continue;
        }

        ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error;
        // Compares through the displayed text, so the table needs no normalised numbers.
        EXPECT_EQ(parameter.getText(parsed.normalised, 1024), juce::String(c.shown));
    }
}

TEST_F(Parameters, ValueSetByTheHostReadsBackAsText)
{
    auto& voidMix = parameterNamed("Void Mix");
    voidMix.setValueNotifyingHost(0.6f);
    EXPECT_EQ(voidMix.getCurrentValueAsText(), "60.0 %");
}

} // namespace nimbet::host::test
