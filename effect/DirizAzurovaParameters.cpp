/*
 * Turns the rows of one parameter table into what the plug-in host and the framework need: a JUCE
 * parameter layout, help texts and factory programs. The layout and the help texts are both built
 * by walking that table, so a row's ID ties its parameter to its help. The programs are written
 * out by hand and refer to parameters by ID string, so a renamed ID has to be changed there too.
 * Nothing here keeps state; the processor's constructor calls all three builders.
 */
#include "effect/DirizAzurovaParameters.h"

#include "framework/processor/EffectName.h"
#include "framework/processor/HelpTexts.h"
#include "framework/processor/ParameterHelpers.h"

#include <cmath>

namespace diriz_azurova
{

namespace
{
// Real rows hand their centre to the layout helper unchanged, so a marker with another value would
// no longer be recognised there as meaning linear.
static_assert(linear == ambient::linearRange, "the table's linear marker is the one the layout helper knows");

// The table holds floats, and the casts below cut towards zero, so an integer row needs whole
// numbers for its range and default: 2.9 would become 2.
void addInt(juce::AudioProcessorValueTreeState::ParameterLayout& layout, const ParamRow& row)
{
    // The text function outlives this call, so it captures copies of the pointer and the flag
    // instead of the row. The characters behind the pointer must live as long as the parameter.
    const char* unit = row.unit;
    const bool showPlus = row.min < 0.0f;

    // Typed text may carry its sign and unit: "+7 st" reads as 7, and text without a leading
    // number as 0. Halves round away from zero, so "-2.5" gives -3.
    layout.add(std::make_unique<juce::AudioParameterInt>(
        juce::ParameterID{row.id, ambient::parameterVersionHint}, row.name, static_cast<int>(row.min),
        static_cast<int>(row.max), static_cast<int>(row.defaultValue),
        juce::AudioParameterIntAttributes()
            .withStringFromValueFunction([unit, showPlus](int value, int)
                                         { return formatIntegerValue(value, unit, showPlus); })
            // "3.7" is the nearest whole number, 4, where JUCE's own reading would cut it to 3.
            .withValueFromStringFunction([](const juce::String& text)
                                         { return static_cast<int>(std::lround(text.getDoubleValue())); })));
}
} // namespace

// The unit must not be null, because its first character is read; an empty one leaves the bare
// number without a trailing space.
juce::String formatIntegerValue(int value, const char* unit, bool showPlus)
{
    // Zero gets no sign even when plus signs are on, and a negative number brings its own minus.
    const auto text = (showPlus && value > 0 ? "+" : "") + juce::String(value);
    return *unit == 0 ? text : text + " " + unit;
}

juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& row : parameterTable)
    {
        // There is no default case: a row of a kind not handled here would add no parameter.
        switch (row.kind)
        {
            case ParamKind::integer:
                addInt(layout, row);
                break;
            case ParamKind::real:
                ambient::addFloat(layout, row.id, row.name, row.min, row.max, row.defaultValue, row.unit,
                                  row.centre);
                break;
            case ParamKind::choice:
                // A choice row's default is the zero-based position of a text in its list, stored
                // as a float like the other defaults.
                ambient::addChoice(layout, row.id, row.name,
                                   juce::StringArray(row.choices.texts, row.choices.size),
                                   static_cast<int>(row.defaultValue));
                break;
            case ParamKind::toggle:
                // Only the ID and name are passed on, so a default written in a toggle's row does
                // not reach the parameter from here.
                ambient::addBool(layout, row.id, row.name);
                break;
        }
    }

    return layout;
}

void registerHelpTexts()
{
    // The list is completed first because the framework takes the effect's help in one call.
    std::vector<ambient::HelpEntry> entries;
    for (const auto& row : parameterTable)
        entries.push_back({row.id, row.helpText});
    ambient::setHelpRow(ambient::effectName, entries);
}

// Values are in the parameters' own units, not scaled to 0–1: transpose -12 is written as -12, and
// switches and choices as whole numbers.
std::vector<ambient::Program> makeFactoryPrograms()
{
    // Parameters a program leaves out return to their defaults when it is loaded.
    return {
        {"Nimbet Bloom",
         {{"count", 20}, {"size", 220}, {"spray", 40}, {"spread", 80}, {"voidMix", 35}, {"mix", 55}}},
        {"Glass Pollen",
         {{"count", 32},
          {"size", 60},
          {"shape", 1},
          {"spray", 70},
          {"spread", 100},
          {"transpose", 12},
          {"pitchMode", 1},
          {"pitchRand", 40},
          {"voidMix", 30},
          {"mix", 45}}},
        {"Under Moss",
         {{"count", 12},
          {"size", 650},
          {"shape", 2},
          {"spray", 55},
          {"transpose", -12},
          {"pitchMode", 1},
          {"voidSize", 85},
          {"voidMix", 45},
          {"voidTone", 15},
          {"mix", 65}}},
        {"Fifth Mycelium",
         {{"count", 24},
          {"size", 300},
          {"spray", 60},
          {"pitchMode", 2},
          {"pitchRand", 55},
          {"feedback", 35},
          {"voidMix", 40},
          {"mix", 60}}},
        {"Minor Lantern",
         {{"count", 18},
          {"size", 420},
          {"shape", 3},
          {"spray", 45},
          {"pitchMode", 3},
          {"pitchRand", 60},
          {"voidSize", 70},
          {"voidMix", 50},
          {"mix", 60}}},
        {"Major Drizzle",
         {{"count", 48},
          {"size", 45},
          {"shape", 1},
          {"spray", 85},
          {"spread", 100},
          {"transpose", 12},
          {"pitchMode", 4},
          {"pitchRand", 70},
          {"voidMix", 25},
          {"mix", 40}}},
        {"Backwards Fog",
         {{"count", 10},
          {"size", 800},
          {"shape", 0},
          {"spray", 30},
          {"reverse", 1},
          {"feedback", 25},
          {"voidSize", 90},
          {"voidMix", 55},
          {"mix", 70}}},
        {"Lone Nimbet",
         {{"count", 1},
          {"size", 500},
          {"shape", 2},
          {"spray", 20},
          {"spread", 30},
          {"voidMix", 20},
          {"mix", 50}}},
        {"Abyssal Swarm",
         {{"count", 64},
          {"size", 900},
          {"spray", 100},
          {"transpose", -24},
          {"pitchMode", 1},
          {"pitchRand", 50},
          {"feedback", 45},
          {"voidSize", 100},
          {"voidMix", 60},
          {"voidTone", 10},
          {"mix", 75}}},
    };
}

} // namespace diriz_azurova
