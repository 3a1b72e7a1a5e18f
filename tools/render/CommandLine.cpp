/*
 * Turns the argument list into an Options value, or into the text of the first mistake found.
 * parseCommandLine takes option names from an ArgumentReader and asks it for a value only where
 * the option has one, so a value nobody asked for can be reported. Numbers pass through
 * readNumber, which stores a result only when it is acceptable. The loop stops at the first error;
 * rules that span several options are checked after it, because options may come in any order. No
 * file is opened here: the disk is only asked whether the output path is an existing folder.
 */
#include "tools/render/CommandLine.h"

namespace nimbet::render
{

namespace
{

constexpr double minSampleRate = 8000.0;
constexpr double maxSampleRate = 384000.0;
constexpr int maxBlockSize = 65536;
constexpr double maxTailSeconds = 600.0;
constexpr double minTempo = 20.0;
constexpr double maxTempo = 999.0;

bool isNumber(const juce::String& text)
{
    // Letters other than e are refused because getDoubleValue reads a leading number and drops the
    // rest, so "48k" would pass as 48. This also keeps out "nan", which would slip past both range
    // comparisons in readNumber.
    const auto t = text.trim();
    return t.isNotEmpty() && t.containsOnly("0123456789.+-eE") && t.containsAnyOf("0123456789");
}

// Walks the arguments; options take their value as the next argument or after '='.
class ArgumentReader
{
public:
    // Only a reference is kept: the caller's list must outlive the reader and stay unchanged while
    // it is walked.
    explicit ArgumentReader(const juce::StringArray& argumentsToRead)
        : arguments(argumentsToRead)
    {
    }

    bool atEnd() const { return position >= arguments.size(); }

    juce::String next()
    {
        auto argument = arguments[position++];

        // Only the first "=" splits, so "--set=Void Mix=60" gives the option "--set" and the value
        // "Void Mix=60". Short options are not split: "-r=44100" stays whole and ends up as an
        // unknown option.
        if (argument.startsWith("--") && argument.containsChar('='))
        {
            pendingValue = argument.fromFirstOccurrenceOf("=", false, false);
            return argument.upToFirstOccurrenceOf("=", false, false);
        }

        pendingValue.reset();
        return argument;
    }

    // Hands out the value that next() split off, or else consumes the following argument whatever
    // it begins with, so that "-7" can be a value. It moves the position, so it must be called
    // once per option. An empty optional means that error has been set.
    std::optional<juce::String> valueFor(const juce::String& option, juce::String& error)
    {
        // Emptying the stored value as it is taken lets hasUnusedValue tell a used one from one
        // that nobody asked for.
        if (pendingValue)
            return std::exchange(pendingValue, std::nullopt);

        if (atEnd())
        {
            error = option + " needs a value";
            return std::nullopt;
        }

        return arguments[position++];
    }

    bool hasUnusedValue() const { return pendingValue.has_value(); }

private:
    const juce::StringArray& arguments;
    int position = 0;
    std::optional<juce::String> pendingValue;
};

// Returns the message for a mistake, or an empty string once the number is stored. Both limits are
// themselves allowed. On a mistake out keeps what it held, so a refused --bpm leaves the default
// tempo in place.
juce::String readNumber(const juce::String& option, const juce::String& text, double low, double high,
                        double& out)
{
    if (!isNumber(text))
        return option + " takes a number, not \"" + text + "\"";

    const double value = text.getDoubleValue();

    if (value < low || value > high)
        return option + " must be between " + juce::String(low) + " and " + juce::String(high) + ", not " +
               text;

    out = value;
    return {};
}

} // namespace

ParsedCommandLine parseCommandLine(const juce::StringArray& arguments, const juce::File& defaultPlugin,
                                   const juce::File& workingDirectory, const juce::File& defaultLv2Plugin)
{
    ParsedCommandLine parsed;
    auto& options = parsed.options;
    auto& error = parsed.error;
    options.plugin = defaultPlugin;
    // Kept apart from options.plugin until the loop is over, because --format may come before or
    // after --plugin.
    std::optional<juce::File> chosenPlugin;
    juce::String format;

    ArgumentReader reader(arguments);

    while (!reader.atEnd() && error.isEmpty())
    {
        const auto option = reader.next();
        // A missing value comes back as an empty string with error set. Branches that store it
        // straight away rely on the loop stopping there and on the caller reading error before it
        // uses the options.
        const auto value = [&]() { return reader.valueFor(option, error).value_or(juce::String()); };

        if (option == "-h" || option == "--help")
            options.help = true;
        else if (option == "--info")
            options.info = true;
        else if (option == "--plugin")
            chosenPlugin = workingDirectory.getChildFile(value());
        else if (option == "--format")
        {
            if (format = value().toLowerCase(); error.isEmpty() && format != "vst3" && format != "lv2")
                error = "--format takes vst3 or lv2, not \"" + format + "\"";
        }
        else if (option == "-i" || option == "--input")
            options.inputs.push_back(workingDirectory.getChildFile(value()));
        else if (option == "-o" || option == "--output")
        {
            const auto text = value();
            options.output = workingDirectory.getChildFile(text);
            // A trailing slash names a folder that need not exist yet; without one, the path
            // counts as a folder only if it is one on disk now. The slash has to be looked for in
            // the text, since juce::File drops it.
            options.outputIsFolder = text.endsWithChar('/') || options.output->isDirectory();
        }
        else if (option == "-p" || option == "--program")
            options.program = value();
        else if (option == "--preset")
            options.preset = workingDirectory.getChildFile(value());
        else if (option == "--midi")
            options.midi = workingDirectory.getChildFile(value());
        else if (option == "--float")
            options.floatOutput = true;
        else if (option == "-s" || option == "--set")
        {
            const auto assignment = value();

            if (error.isEmpty() && !assignment.containsChar('='))
                error = "--set takes NAME=VALUE, not \"" + assignment + "\"";
            else if (error.isEmpty())
                options.settings.emplace_back(assignment.upToFirstOccurrenceOf("=", false, false).trim(),
                                              assignment.fromFirstOccurrenceOf("=", false, false).trim());
        }
        else if (option == "-r" || option == "--rate")
        {
            double rate = 0.0;
            if (const auto text = value(); error.isEmpty())
                if (error = readNumber(option, text, minSampleRate, maxSampleRate, rate); error.isEmpty())
                    options.sampleRate = rate;
        }
        else if (option == "-b" || option == "--block")
        {
            double size = 0.0;
            if (const auto text = value(); error.isEmpty())
                if (error = readNumber(option, text, 1.0, maxBlockSize, size); error.isEmpty())
                {
                    // 2.5 becomes 2 in the cast, differs and is refused, while 512.0 passes. The
                    // cast cannot overflow, as readNumber has already held the size to
                    // maxBlockSize.
                    if (size != static_cast<double>(static_cast<int>(size)))
                        error = option + " takes a whole number of samples, not " + text;
                    options.blockSize = static_cast<int>(size);
                }
        }
        else if (option == "-t" || option == "--tail")
        {
            double seconds = 0.0;
            if (const auto text = value(); error.isEmpty())
                if (error = readNumber(option, text, 0.0, maxTailSeconds, seconds); error.isEmpty())
                    options.tailSeconds = seconds;
        }
        else if (option == "--bpm")
        {
            if (const auto text = value(); error.isEmpty())
                error = readNumber(option, text, minTempo, maxTempo, options.tempoBpm);
        }
        else if (option.startsWith("-") && option != "-")
            error = "unknown option " + option + " (see --help)";
        else
            options.inputs.push_back(workingDirectory.getChildFile(option));

        // Catches "--float=1": a flag never asks for its value, so it is still pending here. The
        // check has to come before the next round, where next() would discard or replace it.
        if (error.isEmpty() && reader.hasUnusedValue())
            error = option + " takes no value";
    }

    // Each chooses every parameter; one would silently undo the other.
    if (error.isEmpty() && options.preset && options.program.isNotEmpty())
        error = "--program and --preset both choose the whole sound; give one of them";

    if (error.isEmpty() && options.inputs.size() > 1 && !(options.output && options.outputIsFolder))
        error = "several inputs need --output FOLDER (each is written there under its own name)";

    // The bundle's own name says its format; --format only picks which of this build's to load.
    if (chosenPlugin)
    {
        options.plugin = *chosenPlugin;

        // "--format lv2" with a .vst3 bundle is a mistake; without --format the extension is not
        // checked here.
        if (error.isEmpty() && format.isNotEmpty() && !chosenPlugin->hasFileExtension("." + format))
            error = "--format " + format + " does not match --plugin " + chosenPlugin->getFileName();
    }
    else if (format == "lv2")
        options.plugin = defaultLv2Plugin;

    return parsed;
}

juce::String usageText()
{
    // The defaults quoted in this text are written out by hand, so they must be changed together
    // with the initialisers in Options. In this raw string a closing parenthesis directly followed
    // by a double quote would end the text.
    return R"(Usage: nimbet-render [options] [INPUT...]

Renders INPUT (WAV, AIFF or FLAC) through the Tessival Nimbet plug-in (VST3, or LV2 with --format lv2)
into a stereo 24-bit WAV file. Without INPUT it renders a built-in demo phrase of a few seconds.
Several inputs render side by side, one plug-in instance per processor core, each into the folder
given with --output under its own name (a.flac becomes FOLDER/a.wav).

Options:
  -i, --input FILE       an audio file to render (same as giving INPUT)
  -o, --output PATH      where to write the WAV (default: nimbet-demo.wav in this folder); a folder
                         (an existing one, or a path ending in /) takes each input under its own name.
                         An existing file is replaced only once the new one is complete, and never
                         when it is the input itself
      --float            write 32-bit float WAV, which keeps peaks above 0 dBFS (24-bit clips them)
      --plugin PATH      the .vst3 or .lv2 bundle to load (default: the VST3 this build made)
      --format FORMAT    vst3 or lv2: which of the bundles this build made to load (default vst3)
  -p, --program NAME     a factory program, by name or by number from 0 ("Init" is 0, then the
                         factory programs in the order --info lists them, in either format)
      --preset FILE      a user preset (.vxpreset), as the editor's preset menu loads it
      --midi FILE        a standard MIDI file played into the plug-in in time with the render, from
                         its first sample (the notes held choose the grains' scale with MIDI Scale on)
  -s, --set NAME=VALUE   set a parameter after the program, by name ("Void Mix"), ID ("voidMix") or
                         the editor's caption ("Pitch Rnd"); VALUE is a number in the parameter's
                         units ("60"; whole-number parameters take the nearest), one of its value
                         texts ("160 ms", "+7 st", "Snappy", "5th", "On"), a note value however it
                         is written ("1/4 D", "1/4D", "1/4.", "1/8T", "1/1") or a list index from
                         0 ("1"); repeat for more parameters
  -r, --rate HZ          sample rate of the render (default: the input's, else 48000);
                         an input at another rate is resampled
  -b, --block SAMPLES    block size handed to the plug-in (default 512)
  -t, --tail SECONDS     seconds of tail rendered after the input (default: until the output stays
                         below -90 dBFS for a second, at most the plug-in's own tail of 20 s)
      --bpm TEMPO        tempo of the host's transport (default 120)
      --info             print the plug-in's identity, buses, programs and parameters, then stop
  -h, --help             print this text

Options take their value as the next argument or after '=' (--rate=44100).
Exit status: 0 on success, 1 when something cannot be done (with several inputs: when any of them
failed; the others are still rendered), 2 for a command-line mistake, 130 when interrupted.
)";
}

} // namespace nimbet::render
