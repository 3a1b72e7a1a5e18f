/*
 * Applies the sound options to a loaded plug-in in a fixed order: program, preset, then the single
 * settings, so that later steps act on top of earlier ones. Each step returns an error text, empty
 * on success, and the first error stops the rest; whatever was set before it stays set. A null
 * board only silences the messages.
 */
#include "tools/render/PluginSetup.h"

#include "tools/render/EditorWords.h"

#include "tools/host/ParameterLookup.h"
#include "tools/host/PluginTree.h"
#include "tools/host/ProgramLookup.h"
#include "tools/render/PresetFile.h"

namespace nimbet::render
{

namespace
{

juce::String programList(const std::vector<host::HostedProgram>& programs)
{
    juce::StringArray names;

    for (const auto& program : programs)
        names.add(juce::String(program.number) + " \"" + program.name + "\"");

    return names.joinIntoString(", ");
}

juce::String applyProgram(host::LoadedPlugin& loaded, const juce::String& wanted, ProgressBoard* board)
{
    const auto programs = host::listPrograms(loaded);
    const auto program = host::findProgram(programs, wanted);

    if (!program)
        return "unknown program \"" + wanted + "\"; the programs are " + programList(programs);

    // The plug-in is switched by the host's index, while the messages show the program's own
    // number; don't mix the two.
    loaded.instance->setCurrentProgram(program->hostIndex);

    if (board != nullptr)
        board->say("program " + juce::String(program->number) + " \"" + program->name + "\"");
    return {};
}

juce::String applyPreset(host::LoadedPlugin& loaded, const juce::File& file, ProgressBoard* board)
{
    const auto preset = readPresetFile(file);

    // This check must come before the tree is used: readPresetFile() sets an error whenever the
    // tree is null.
    if (preset.error.isNotEmpty())
        return preset.error;

    if (const auto error = host::setPluginTree(*loaded.instance, *preset.tree); error.isNotEmpty())
        return "cannot load the preset " + file.getFullPathName() + ": " + error;

    if (board != nullptr)
        board->say("preset \"" + file.getFileNameWithoutExtension() + "\" (" + file.getFullPathName() + ")");
    return {};
}

juce::String applySetting(juce::AudioPluginInstance& plugin, const juce::String& name,
                          const juce::String& value, ProgressBoard* board)
{
    auto* parameter = host::findParameter(plugin, name);

    // The caption is only a fallback, so a parameter that findParameter() matches wins over one
    // whose caption reads the same.
    if (parameter == nullptr)
        parameter = findParameterByCaption(plugin, name);

    if (parameter == nullptr)
        return "unknown parameter \"" + name + "\" (--info lists them)";

    // Parsing comes before the change gesture, so a refused value leaves the parameter as it was.
    const auto parsed = host::parseParameterValue(*parameter, spelledInFull(plugin, *parameter, value));

    if (parsed.error.isNotEmpty())
        return parsed.error;

    // A warning does not stop the value from being set.
    if (board != nullptr && parsed.warning.isNotEmpty())
        board->warn(parsed.warning);

    // On the message thread a hosted JUCE plug-in takes the value at once.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(parsed.normalised);
    parameter->endChangeGesture();

    if (board != nullptr)
        board->say(parameter->getName(1024) + " = " + parameter->getCurrentValueAsText());
    return {};
}

} // namespace

juce::String applySound(host::LoadedPlugin& loaded, const Options& options, ProgressBoard* board)
{
    juce::String error;

    if (options.program.isNotEmpty())
        error = applyProgram(loaded, options.program, board);

    if (error.isEmpty() && options.preset)
        error = applyPreset(loaded, *options.preset, board);

    // After an error the loop still runs through the remaining settings but applies none, which
    // keeps the first error text.
    for (const auto& [name, value] : options.settings)
        if (error.isEmpty())
            error = applySetting(*loaded.instance, name, value, board);

    return error;
}

} // namespace nimbet::render
