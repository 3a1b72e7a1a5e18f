// The LV2 bundle as LV2's own command-line tools see it: lilv (the library most Linux hosts load
// plug-ins with) through lv2ls and lv2info, the Turtle itself through sordi, and lv2_validate.

#include "tests/RequiredEnvironment.h"
#include "tests/formats/Commands.h"
#include "tests/formats/HostedFormats.h"
#include "tests/support/ExpectedParameters.h"

#include <gtest/gtest.h>

#include <map>

namespace nimbet::formats::test
{
using namespace nimbet::test;
namespace
{

const juce::String lv2 = "http://lv2plug.in/ns/lv2core#";
const juce::String rdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
const juce::String rdfs = "http://www.w3.org/2000/01/rdf-schema#";
const juce::String doap = "http://usefulinc.com/ns/doap#";
const juce::String units = "http://lv2plug.in/ns/extensions/units#";

juce::File bundle()
{
    return juce::File(NIMBET_LV2_BUNDLE);
}

// lilv's tools look only along LV2_PATH when it is set.
juce::StringPairArray bundleFolderOnly()
{
    juce::StringPairArray environment;
    environment.set("LV2_PATH", bundle().getParentDirectory().getFullPathName());
    return environment;
}

// One file's triples, by subject, as sordi writes them in N-Triples: subject, predicate, object,
// with the object's literal text when it is one ("16"^^<...> gives 16).
// lilv knows the plug-in classes (Delay, Reverb, ...) from LV2's own description of them, which Debian's
// lv2-dev installs in /usr/lib/lv2 with the other specifications and no plug-in.
juce::StringPairArray bundleFolderAndLv2Specifications()
{
    auto environment = bundleFolderOnly();
    environment.set("LV2_PATH", environment["LV2_PATH"] + ":/usr/lib/lv2");
    return environment;
}

class Triples
{
public:
    explicit Triples(const juce::String& ntriples)
    {
        for (auto line : juce::StringArray::fromLines(ntriples))
        {
            line = line.trim();

            if (!line.endsWith(" ."))
                continue;

            line = line.dropLastCharacters(2);
            const auto subject = line.upToFirstOccurrenceOf(" ", false, false);
            const auto rest = line.fromFirstOccurrenceOf(" ", false, false);
            const auto predicate = rest.upToFirstOccurrenceOf(" ", false, false);
            bySubject[unwrap(subject)].emplace_back(unwrap(predicate),
                                                    unwrap(rest.fromFirstOccurrenceOf(" ", false, false)));
        }
    }

    juce::StringArray objects(const juce::String& subject, const juce::String& predicate) const
    {
        juce::StringArray found;
        const auto it = bySubject.find(subject);

        if (it != bySubject.end())
            for (const auto& [p, o] : it->second)
                if (p == predicate)
                    found.add(o);

        return found;
    }

    juce::String object(const juce::String& subject, const juce::String& predicate) const
    {
        return objects(subject, predicate)[0];
    }

private:
    static juce::String unwrap(const juce::String& token)
    {
        if (token.startsWithChar('<'))
            return token.substring(1, token.length() - 1);

        if (token.startsWithChar('"'))
            return token.substring(1).upToLastOccurrenceOf("\"", false, false);

        return token;
    }

    std::map<juce::String, std::vector<std::pair<juce::String, juce::String>>> bySubject;
};

Triples readTurtle(const juce::String& fileName)
{
    const auto run =
        runCommand({"sordi", "-o", "ntriples", bundle().getChildFile(fileName).getFullPathName()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return Triples(run.output);
}

class Lv2Bundle : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto* tool : {"lv2ls", "lv2info", "lv2_validate", "sord_validate", "sordi"})
            NIMBET_REQUIRE_OR_SKIP(haveCommand(tool), tool << " is missing (scripts/install-deps.sh installs "
                                                              "lilv-utils, lv2-dev, sordi)");
    }
};

TEST_F(Lv2Bundle, LilvListsThePluginByItsUri)
{
    const auto run = runCommand({"lv2ls"}, bundleFolderOnly());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(juce::StringArray::fromLines(run.output.trim()), juce::StringArray(pluginUri)) << run.output;
}

TEST_F(Lv2Bundle, LilvSeesTheEffectWithStereoInAndOutAMidiInputAndTheFactoryPresets)
{
    const auto run = runCommand({"lv2info", pluginUri}, bundleFolderAndLv2Specifications());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = juce::StringArray::fromLines(run.output);

    const auto field = [&](const juce::String& name)
    {
        for (const auto& line : lines)
            if (line.trim().startsWith(name + ":"))
                return line.fromFirstOccurrenceOf(":", false, false).trim();
        return juce::String();
    };

    EXPECT_EQ(field("Name"), "Tessival Nimbet");
    EXPECT_EQ(field("Author"), "Tessival Audio");
    // Hosts' browsers file it by its class.
    EXPECT_EQ(field("Class"), "Delay Plugin");
    // The notes for MIDI Scale come through the atom input port (lv2info does not list what a port
    // supports; the Turtle says it).
    const auto dsp =
        runCommand({"sordi", "-o", "ntriples", bundle().getChildFile("dsp.ttl").getFullPathName()});
    EXPECT_TRUE(dsp.output.contains(
        "<http://lv2plug.in/ns/ext/atom#supports> <http://lv2plug.in/ns/ext/midi#MidiEvent>"))
        << dsp.output;
    EXPECT_TRUE(run.output.contains("http://lv2plug.in/ns/extensions/ui#X11UI")) << run.output;

    // Each port is a block of indented lines after "Port N:"; its "Type:" lines come first.
    int audioIn = 0, audioOut = 0;
    juce::StringArray types;
    const auto countPort = [&]
    {
        if (types.contains(lv2 + "AudioPort"))
            (types.contains(lv2 + "InputPort") ? audioIn : audioOut)++;
        types.clear();
    };

    bool inType = false;
    for (const auto& line : lines)
    {
        const auto trimmed = line.trim();

        if (trimmed.startsWith("Port "))
            countPort();

        if (trimmed.startsWith("Type:"))
        {
            inType = true;
            types.add(trimmed.fromFirstOccurrenceOf(":", false, false).trim());
        }
        else if (inType && trimmed.startsWith("http://"))
            types.add(trimmed);
        else
            inType = false;
    }
    countPort();

    EXPECT_EQ(audioIn, 2);
    EXPECT_EQ(audioOut, 2);

    // The presets list follows "Presets:", one name to a line, until the first empty line.
    juce::StringArray presets;
    bool inPresets = false;
    for (const auto& line : lines)
    {
        if (line.trim().startsWith("Presets:"))
            inPresets = true;
        else if (inPresets && line.trim().isEmpty())
            break;
        else if (inPresets)
            presets.add(line.trim());
    }

    juce::StringArray expected(factoryProgramNames.data(), (int)factoryProgramNames.size());
    presets.sort(false);
    expected.sort(false);
    EXPECT_EQ(presets, expected);
}

TEST_F(Lv2Bundle, ParametersCarryNamesRangesDefaultsAndListEntries)
{
    const auto dsp = readTurtle("dsp.ttl");
    const auto writable = dsp.objects(pluginUri, "http://lv2plug.in/ns/ext/patch#writable");
    EXPECT_EQ(writable.size(), (int)expectedParameters.size());

    for (const auto& expected : expectedParameters)
    {
        const auto parameter = pluginUri + ":" + expected.id;
        SCOPED_TRACE(parameter);

        EXPECT_TRUE(writable.contains(parameter));
        EXPECT_EQ(dsp.object(parameter, rdfs + "label"), expected.name);
        EXPECT_EQ(dsp.object(parameter, lv2 + "minimum").getFloatValue(), expected.minimum);
        EXPECT_EQ(dsp.object(parameter, lv2 + "maximum").getFloatValue(), expected.maximum);
        EXPECT_NEAR(dsp.object(parameter, lv2 + "default").getFloatValue(), expected.defaultValue, 1.0e-4);

        // A list's or switch's entries, by the plain value a host sends for each.
        std::map<float, juce::String> entries;
        for (const auto& point : dsp.objects(parameter, lv2 + "scalePoint"))
            entries[dsp.object(point, rdf + "value").getFloatValue()] = dsp.object(point, rdfs + "label");

        std::map<float, juce::String> expectedEntries;
        for (size_t step = 0; step < expected.entries.size(); ++step)
            expectedEntries[static_cast<float>(step)] = expected.entries[step];

        EXPECT_EQ(entries, expectedEntries);

        // The unit the editor shows, as the LV2 unit hosts know, or in place for "/s".
        const auto unit = dsp.object(parameter, units + "unit");
        const std::map<juce::String, juce::String> unitUris{{"", ""},
                                                            {"ms", units + "ms"},
                                                            {"%", units + "pc"},
                                                            {"dB", units + "db"},
                                                            {"st", units + "semitone12TET"}};

        if (juce::String(expected.unit) == "/s")
            EXPECT_EQ(dsp.object(unit, units + "symbol"), "/s");
        else
            EXPECT_EQ(unit, unitUris.at(expected.unit));

        const auto properties = dsp.objects(parameter, lv2 + "portProperty");
        EXPECT_EQ(properties.contains(lv2 + "enumeration"), !expected.entries.empty());
        EXPECT_EQ(properties.contains(lv2 + "toggled"), expected.entries == offOn);

        // The value type hosts go by: switches are booleans, lists and whole numbers integers.
        const auto atom = juce::String("http://lv2plug.in/ns/ext/atom#");
        const bool isInteger =
            juce::String(expected.id) == "count" || juce::String(expected.id) == "transpose";
        const auto type = expected.entries == offOn                ? atom + "Bool"
                          : !expected.entries.empty() || isInteger ? atom + "Int"
                                                                   : atom + "Float";
        EXPECT_EQ(dsp.objects(parameter, rdfs + "range"), juce::StringArray(type));
    }
}

TEST_F(Lv2Bundle, PresetsLoadFactoryProgramsByADefinedProperty)
{
    const auto manifest = readTurtle("manifest.ttl");
    const auto program = pluginUri + ":Program";

    EXPECT_EQ(manifest.object(program, rdf + "type"), rdf + "Property");
    EXPECT_TRUE(manifest.object(program, rdfs + "label").isNotEmpty());

    for (int index = 0; index < (int)factoryProgramNames.size(); ++index)
    {
        const auto preset = pluginUri + ":preset" + juce::String(index + 1);
        EXPECT_EQ(manifest.object(preset, rdfs + "label"), factoryProgramNames[(size_t)index]);
        EXPECT_EQ(manifest.object(manifest.object(preset, "http://lv2plug.in/ns/ext/state#state"), program),
                  juce::String(index));
    }
}

// What lv2_validate still reports is kept on purpose (see formats/lv2/TidyTurtle.cmake): list and
// switch properties on the parameters, and the maker and release on the plug-in. Anything else fails.
TEST_F(Lv2Bundle, ValidatorFindsNothingButTheStatementsKeptForHosts)
{
    // Debian's lv2_validate passes its arguments on unquoted, so a path with a space (the bundle is
    // "Tessival Nimbet.lv2") would be split and its pieces skipped: the files go by a plain name.
    const auto plainName = juce::File::getSpecialLocation(juce::File::tempDirectory)
                               .getChildFile("nimbet-lv2-validate-" + juce::Uuid().toString());
    ASSERT_TRUE(bundle().createSymbolicLink(plainName, true));
    const auto run = runCommand({"lv2_validate", plainName.getChildFile("manifest.ttl").getFullPathName(),
                                 plainName.getChildFile("dsp.ttl").getFullPathName(),
                                 plainName.getChildFile("ui.ttl").getFullPathName()});
    plainName.deleteFile();
    ASSERT_FALSE(run.output.contains("Skipping file " + plainName.getFullPathName())) << run.output;
    ASSERT_TRUE(run.output.contains("restrictions")) << run.output;

    // An error is its message line and then the statement: subject, predicate and object lines.
    const auto lines = juce::StringArray::fromLines(run.output);
    int kept = 0;

    for (int i = 0; i < lines.size(); ++i)
    {
        if (!lines[i].startsWith("error:"))
            continue;

        juce::StringArray statement;
        for (int j = i + 1; j < lines.size() && statement.size() < 3 && !lines[j].startsWith("error:"); ++j)
            if (lines[j].trim().isNotEmpty())
                statement.add(lines[j].trim());

        const auto message = lines[i];
        const bool listOrSwitch = message.contains(lv2 + "Port>") &&
                                  statement[0].startsWith(pluginUri + ":") &&
                                  statement[1] == lv2 + "portProperty";
        const bool makerOrRelease = message.contains(doap + "Project>") && statement[0] == pluginUri &&
                                    (statement[1] == doap + "maintainer" || statement[1] == doap + "release");

        EXPECT_TRUE(listOrSwitch || makerOrRelease) << message << "\n" << statement.joinIntoString("\n");
        kept += listOrSwitch || makerOrRelease ? 1 : 0;
    }

    EXPECT_GT(kept, 0) << "the kept statements are gone: update this test and TidyTurtle.cmake\n"
                       << run.output;
}

} // namespace
} // namespace nimbet::formats::test
