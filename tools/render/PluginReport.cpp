/*
 * Builds the text that --info prints and decides how long a tail a render may have. describePlugin
 * joins four sections, each of which queries the loaded plug-in and returns its own finished block
 * of lines. tailToRender serves both the report and the render recipe, so the limit quoted for an
 * LV2 bundle is the one its renders are given.
 */
#include "tools/render/PluginReport.h"

#include "effect/TailLength.h"

#include "tools/host/BusArrangements.h"
#include "tools/host/ProgramLookup.h"

namespace nimbet::render
{

namespace
{

juce::String yesNo(bool value)
{
    return value ? "yes" : "no";
}

juce::String row(const juce::String& label, const juce::String& value)
{
    // Padding does not cut: a label of 12 characters or more passes unchanged, which lets
    // busesSection pad its labels to 24 beforehand.
    return "  " + label.paddedRight(' ', 12) + value + "\n";
}

bool isLv2(const juce::PluginDescription& description)
{
    return description.pluginFormatName == "LV2";
}

juce::String tailText(juce::AudioPluginInstance& plugin, const juce::PluginDescription& description)
{
    // Zero from an LV2 bundle means that there was no answer rather than no tail, so the limit
    // tailToRender falls back on is shown instead. Other formats have their figure printed as it
    // is, zero included.
    if (plugin.getTailLengthSeconds() <= 0.0 && isLv2(description))
        return "not reported (an LV2 host cannot ask); renders stop at " +
               juce::String(tailToRender(plugin), 0) + " s at most";
    return juce::String(plugin.getTailLengthSeconds(), 3) + " s";
}

juce::String identitySection(juce::AudioPluginInstance& plugin, const juce::PluginDescription& description)
{
    juce::String text = description.name + "\n";
    text << row("vendor", description.manufacturerName) << row("version", description.version)
         << row("category", description.category) << row("format", description.pluginFormatName)
         << row("file", description.fileOrIdentifier) << row("instrument", yesNo(description.isInstrument))
         << row("MIDI", "in " + yesNo(plugin.acceptsMidi()) + ", out " + yesNo(plugin.producesMidi()))
         << row("tail", tailText(plugin, description))
         << row("latency", juce::String(plugin.getLatencySamples()) + " samples");
    return text;
}

juce::String busesSection(juce::AudioPluginInstance& plugin)
{
    juce::String text = "\nBuses\n";

    for (const bool isInput : {true, false})
        for (int i = 0; i < plugin.getBusCount(isInput); ++i)
            if (const auto* bus = plugin.getBus(isInput, i))
                text << "  " << (isInput ? "input  " : "output ") << i << "  \"" << bus->getName() << "\"  "
                     << host::describeChannelSet(bus->getDefaultLayout())
                     << (bus->isEnabledByDefault() ? "" : " (off by default)") << "\n";

    text << "\nMain-bus layouts the module accepts\n";
    const juce::AudioChannelSet sets[] = {juce::AudioChannelSet::disabled(), juce::AudioChannelSet::mono(),
                                          juce::AudioChannelSet::stereo()};

    // Two outputs by three inputs make six rows; the disabled input asks whether the module
    // accepts running without one.
    for (const auto& out : {juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono()})
        for (const auto& in : sets)
        {
            const auto accepted = host::moduleAcceptsArrangement(plugin, in, out);
            const auto label =
                host::describeChannelSet(in) + " in, " + host::describeChannelSet(out) + " out";
            // An empty optional is a third answer: the question could not be put, which is not the
            // same as a refusal.
            text << row(label.paddedRight(' ', 24), accepted ? yesNo(*accepted) : juce::String("cannot ask"));
        }

    return text;
}

juce::String programsSection(const host::LoadedPlugin& loaded)
{
    const auto programs = host::listPrograms(loaded);
    juce::String text = "\nPrograms (" + juce::String(static_cast<int>(programs.size())) + ")\n";

    for (const auto& program : programs)
        text << "  " << juce::String(program.number).paddedLeft(' ', 3) << "  " << program.name << "\n";

    return text;
}

juce::String parametersSection(juce::AudioPluginInstance& plugin)
{
    const auto& parameters = plugin.getParameters();
    juce::String text = "\nParameters (" + juce::String(parameters.size()) + ")\n";
    // The widths 3, 18 and 14 match those of the rows below, so they must be changed together.
    text << "  " << juce::String("#").paddedLeft(' ', 3) << "  " << juce::String("name").paddedRight(' ', 18)
         << juce::String("default").paddedRight(' ', 14) << "VST3 ID\n";

    for (auto* parameter : parameters)
    {
        // The ID is read through the hosted parameter type; a parameter of another kind leaves the
        // last column blank.
        const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*>(parameter);
        text << "  " << juce::String(parameter->getParameterIndex()).paddedLeft(' ', 3) << "  "
             << parameter->getName(1024).paddedRight(' ', 18)
             << parameter->getText(parameter->getDefaultValue(), 1024).paddedRight(' ', 14)
             << (hosted != nullptr ? hosted->getParameterID() : juce::String()) << "\n";
    }

    return text;
}

} // namespace

// A reported tail of zero or less gives way to the effect's own constant, since a limit of 0 s
// would leave no room for the sound to ring out.
double tailToRender(juce::AudioPluginInstance& plugin)
{
    const auto reported = plugin.getTailLengthSeconds();
    return reported > 0.0 ? reported : diriz_azurova::tailSeconds;
}

juce::String describePlugin(const host::LoadedPlugin& loaded)
{
    // The instance must not be null here, so the caller has to check that loading succeeded first.
    auto& plugin = *loaded.instance;
    return identitySection(plugin, loaded.description) + busesSection(plugin) + programsSection(loaded) +
           parametersSection(plugin);
}

} // namespace nimbet::render
