/*
 * Translates the editor's own wording through the effect's parameter table, tying a table row to
 * the hosted parameter by looking up the row's ID.
 */
#include "tools/render/EditorWords.h"

#include "effect/DirizAzurovaParameterTable.h"
#include "tools/host/ParameterLookup.h"

namespace nimbet::render
{

juce::AudioProcessorParameter* findParameterByCaption(juce::AudioPluginInstance& plugin,
                                                      const juce::String& key)
{
    for (const auto& row : diriz_azurova::parameterTable)
        if (row.caption != nullptr && key.trim().equalsIgnoreCase(row.caption))
            return host::findParameter(plugin, row.id);
    return nullptr;
}

juce::String spelledInFull(juce::AudioPluginInstance& plugin, const juce::AudioProcessorParameter& parameter,
                           const juce::String& value)
{
    for (const auto& row : diriz_azurova::parameterTable)
    {
        // Comparing addresses confines a short text to its own parameter's list; rows without
        // short texts are passed over.
        if (row.choices.shortTexts == nullptr || host::findParameter(plugin, row.id) != &parameter)
            continue;

        // shortTexts and texts run in parallel, so the index found in one picks the entry in the
        // other.
        for (int i = 0; i < row.choices.size; ++i)
            if (value.trim().equalsIgnoreCase(row.choices.shortTexts[i]))
                return row.choices.texts[i];
    }
    return value;
}

} // namespace nimbet::render
