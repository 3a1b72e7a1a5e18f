#include "framework/editor/TypedValue.h"

#include "framework/processor/NoteValueSpelling.h"

#include <cmath>

namespace ambient
{
namespace
{
// A number may lead the text, after an optional sign: "-3", ".5 s", "+7 st".
bool startsWithNumber(const juce::String& text)
{
    auto rest = text;
    if (rest.startsWithChar('-'))
        rest = rest.substring(1).trimStart();
    if (rest.startsWithChar('.'))
        rest = rest.substring(1);
    return rest.isNotEmpty() && juce::CharacterFunctions::isDigit(rest[0]);
}
} // namespace

std::optional<float> readTypedValue(const juce::RangedAudioParameter& parameter, const juce::String& typed)
{
    auto text = typed.trim();

    // A leading plus is how positive values are written ("+7 st"), but JUCE's integer reading
    // stops at it and would read zero.
    if (text.startsWithChar('+'))
        text = text.substring(1).trimStart();

    if (text.isEmpty())
        return std::nullopt;

    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*>(&parameter))
    {
        // Note values match however they are spelled ("1/4D", "1/4 d", "1/4." for "1/4 D").
        for (const auto& name : choice->choices)
            if (name.equalsIgnoreCase(text) || isSameNoteValue(name, text))
                return parameter.getValueForText(name);
        return std::nullopt;
    }

    if (!startsWithNumber(text))
        return std::nullopt;

    const auto value = parameter.getValueForText(text);
    return std::isfinite(value) ? std::optional<float>(juce::jlimit(0.0f, 1.0f, value)) : std::nullopt;
}

} // namespace ambient
