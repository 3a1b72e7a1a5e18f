#include "tools/host/ParameterLookup.h"

#include "framework/processor/NoteValueSpelling.h"

#include <algorithm>

namespace nimbet::host
{

namespace
{

// Lists longer than this are ranges of numbers, not menus; enumerating them helps nobody.
constexpr int maxEnumeratedSteps = 1000;

bool startsWithNumber(const juce::String& text)
{
    auto t = text.trimStart();

    if (t.startsWithChar('+') || t.startsWithChar('-'))
        t = t.substring(1);

    if (t.startsWithChar('.'))
        t = t.substring(1);

    return t.isNotEmpty() && juce::CharacterFunctions::isDigit(t[0]);
}

bool isWholeNumber(const juce::String& text)
{
    return text.isNotEmpty() && text.length() <= 6 && text.containsOnly("0123456789");
}

// "16", "-24 st", "+7 st": a number and at most a unit after a space; not "1/4" nor "1 bar" beside
// "1/2" (a note value is a name, however much it starts like a number).
bool isNumberWithUnit(const juce::String& text)
{
    const auto number = text.trim().upToFirstOccurrenceOf(" ", false, false);
    const auto digits =
        number.startsWithChar('+') || number.startsWithChar('-') ? number.substring(1) : number;
    return digits.isNotEmpty() && digits.containsOnly("0123456789.") && !text.containsChar('/');
}

// The hosted plug-in clamps a number outside its range without a word; the user should hear of it.
// The range is what the plug-in shows at its two ends.
juce::String clampWarning(const juce::AudioProcessorParameter& parameter, const juce::String& given,
                          float normalised)
{
    const auto lowest = parameter.getText(0.0f, 1024);
    const auto highest = parameter.getText(1.0f, 1024);
    const auto number = given.getDoubleValue();

    if (!startsWithNumber(lowest) || !startsWithNumber(highest) ||
        (number >= lowest.getDoubleValue() && number <= highest.getDoubleValue()))
        return {};

    return parameter.getName(1024) + ": " + given + " is outside its range " + lowest + " to " + highest +
           "; using " + parameter.getText(normalised, 1024);
}

ParsedValue accepted(float normalised)
{
    ParsedValue parsed;
    parsed.normalised = normalised;
    return parsed;
}

ParsedValue rejected(const juce::String& why)
{
    ParsedValue parsed;
    parsed.error = why;
    return parsed;
}

juce::uint32 wrapperParameterID(const juce::String& pluginParameterID)
{
    return static_cast<juce::uint32>(pluginParameterID.hashCode());
}

} // namespace

juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& plugin, const juce::String& key)
{
    const auto wanted = key.trim();
    const auto& parameters = plugin.getParameters();

    for (auto* parameter : parameters)
        if (parameter->getName(1024).trim().equalsIgnoreCase(wanted))
            return parameter;

    const auto hashed = wrapperParameterID(wanted);

    for (auto* parameter : parameters)
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter);

        if (hosted == nullptr)
            continue;

        const auto id = hosted->getParameterID();
        const auto number = static_cast<juce::uint32>(id.getLargeIntValue());

        // The VST3 wrapper clears the top bit of the hash for hosts that dislike negative IDs; JUCE's
        // LV2 host names a parameter by its URI, which ends in ":" and the plug-in's own ID.
        if (id == wanted || number == hashed || number == (hashed & 0x7fffffffu) || id.endsWith(":" + wanted))
            return parameter;
    }

    return nullptr;
}

juce::StringArray stepTexts(const juce::AudioProcessorParameter& parameter)
{
    juce::StringArray texts;
    const int steps = parameter.getNumSteps();

    if (!parameter.isDiscrete() || steps < 2 || steps > maxEnumeratedSteps)
        return texts;

    for (int i = 0; i < steps; ++i)
        texts.add(parameter.getText(static_cast<float>(i) / static_cast<float>(steps - 1), 1024));

    return texts;
}

ParsedValue parseParameterValue(const juce::AudioProcessorParameter& parameter, const juce::String& text)
{
    const auto wanted = text.trim();
    const auto name = parameter.getName(1024);

    if (wanted.isEmpty())
        return rejected("no value given for " + name);

    if (const auto texts = stepTexts(parameter); !texts.isEmpty())
    {
        const auto steps = static_cast<float>(texts.size() - 1);
        const auto stepValue = [steps](int index) { return static_cast<float>(index) / steps; };

        for (int i = 0; i < texts.size(); ++i)
            if (texts[i].trim().equalsIgnoreCase(wanted) || ambient::isSameNoteValue(texts[i], wanted))
                return accepted(stepValue(i));

        // Whole numbers with or without a unit ("1" … "64", "-24 st" … "+12 st"): the nearest step, as
        // for a continuous parameter. Anything else (names, note values) is a list, taken by its texts
        // or by their index from 0.
        if (!std::all_of(texts.begin(), texts.end(), isNumberWithUnit))
        {
            if (isWholeNumber(wanted) && wanted.getIntValue() < texts.size())
                return accepted(stepValue(wanted.getIntValue()));

            return rejected("\"" + wanted + "\" is not a value of " + name + " (" +
                            texts.joinIntoString(", ") + ", or their index from 0 to " +
                            juce::String(texts.size() - 1) + ")");
        }

        if (startsWithNumber(wanted))
        {
            const auto number = wanted.getDoubleValue();
            int nearest = 0;
            for (int i = 1; i < texts.size(); ++i)
                if (std::abs(texts[i].getDoubleValue() - number) <
                    std::abs(texts[nearest].getDoubleValue() - number))
                    nearest = i;

            auto parsed = accepted(stepValue(nearest));
            parsed.warning = clampWarning(parameter, wanted, parsed.normalised);
            return parsed;
        }
    }

    if (!startsWithNumber(wanted))
        return rejected("\"" + wanted + "\" is not a value of " + name + " (give a number, e.g. \"" +
                        parameter.getText(parameter.getDefaultValue(), 1024) + "\")");

    auto parsed = accepted(juce::jlimit(0.0f, 1.0f, parameter.getValueForText(wanted)));
    parsed.warning = clampWarning(parameter, wanted, parsed.normalised);
    return parsed;
}

} // namespace nimbet::host
