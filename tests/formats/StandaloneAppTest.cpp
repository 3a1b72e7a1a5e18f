// The standalone app as a user starts it, here headless under Xvfb with no sound card: its window
// shows the effect's editor, it quits cleanly when its window is closed or it is asked to stop, it
// keeps the effect's state and its settings between runs, and it shrugs off settings it cannot use.

#include "tests/RequiredEnvironment.h"
#include "tests/formats/Commands.h"
#include "tests/formats/HostedFormats.h"

#include <juce_data_structures/juce_data_structures.h>

#include <csignal>
#include <functional>

namespace nimbet::formats::test
{
namespace
{

// Upper bound only: waitForWindow returns as soon as the window is listed or the app has exited.
constexpr int windowTimeoutMs = 20000;
// How long the app must stay up by itself after its window appears, before the test closes it.
constexpr int runningMs = 3000;
constexpr int quitTimeoutMs = 10000;

struct AppWindow
{
    juce::String id;
    int width = 0;
    int height = 0;
};

// The app's top-level window, found by the process that owns it among the window manager's list.
std::optional<AppWindow> waitForWindow(BackgroundProcess& app)
{
    // The deadline covers the whole search, including the time each wmctrl run takes.
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(windowTimeoutMs);

    // waitForExit(0) asks without waiting, so an app that dies at startup ends the search at once
    // instead of using up the 20 seconds.
    while (juce::Time::getMillisecondCounter() < end && !app.waitForExit(0))
    {
        // wmctrl -lpG: id, desktop, pid, x, y, width, height, host, title.
        for (const auto& line : juce::StringArray::fromLines(runCommand({"wmctrl", "-lpG"}).output))
        {
            // wmctrl pads its columns with runs of spaces, and fromTokens yields an empty token
            // between two neighbouring spaces. Dropping those keeps the indexes below fixed: "0x01
            // 0 42" gives four tokens but three words, with the pid at index 2.
            const auto fields = juce::StringArray::fromTokens(line, " ", "");
            juce::StringArray words;
            for (const auto& field : fields)
                if (field.isNotEmpty())
                    words.add(field);

            // Seven words reach as far as the height at index 6. The title comes last, so spaces
            // in it cannot shift the columns read here.
            if (words.size() >= 7 && words[2].getIntValue() == app.processId())
                return AppWindow{words[0], words[5].getIntValue(), words[6].getIntValue()};
        }

        juce::Thread::sleep(100);
    }

    // Reached both on timeout and when the app exited early; the callers print the log to tell
    // these apart.
    return std::nullopt;
}

// Used for reading and writing alike, so both sides agree on the storage format. The file itself
// is always passed explicitly.
juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Tessival Nimbet";
    options.filenameSuffix = ".settings";
    return options;
}

// Undoes pluginStateText: base 64 to bytes, then bytes to XML. Null when the key is missing, the
// text does not decode, or the bytes are not a JUCE XML state, so callers check for null before
// using the tree.
std::unique_ptr<juce::XmlElement> storedPluginTree(const juce::PropertiesFile& settings)
{
    juce::MemoryBlock state;

    if (!state.fromBase64Encoding(settings.getValue("filterState")))
        return {};

    return juce::AudioProcessor::getXmlFromBinary(state.getData(), (int)state.getSize());
}

// Uses JUCE's own binary wrapping and MemoryBlock's base 64, which puts the byte count in front of
// the data; text from another base 64 encoder would not be read back.
juce::String pluginStateText(const juce::XmlElement& tree)
{
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary(tree, state);
    return state.toBase64Encoding();
}

class StandaloneApp : public testing::Test
{
protected:
    void SetUp() override
    {
        NIMBET_REQUIRE_OR_SKIP(hasDisplay() && haveCommand("wmctrl"),
                               "needs a display with a window manager (xvfb-run with openbox) and wmctrl");

        // ctest runs the cases side by side, so each has a home of its own.
        home = juce::File::getSpecialLocation(juce::File::tempDirectory)
                   .getChildFile("nimbet-app-home-" + juce::Uuid().toString());
        // The folder has to exist beforehand because some tests put a settings file there before
        // the app's first start.
        ASSERT_TRUE(home.getChildFile(".config").createDirectory());
    }

    void TearDown() override { home.deleteRecursively(); }

    juce::File settingsFile() const { return home.getChildFile(".config/Tessival Nimbet.settings"); }
    juce::File logFile() const { return home.getChildFile("app.log"); }
    juce::String log() const { return logFile().loadFileAsString(); }

    // Loads the file as it is at the moment of the call, so call it after the app has exited to
    // see what it wrote on quitting.
    std::unique_ptr<juce::PropertiesFile> readSettings() const
    {
        return std::make_unique<juce::PropertiesFile>(settingsFile(), settingsOptions());
    }

    // Has to run before start(), and saves explicitly so that a failed write is reported here.
    void writeSettings(const juce::StringPairArray& values) const
    {
        juce::PropertiesFile settings(settingsFile(), settingsOptions());
        for (const auto& key : values.getAllKeys())
            settings.setValue(key, values[key]);
        ASSERT_TRUE(settings.save());
    }

    std::unique_ptr<BackgroundProcess> start() const
    {
        return std::make_unique<BackgroundProcess>(NIMBET_APP, home, logFile());
    }

    juce::File home;
};

TEST_F(StandaloneApp, ShowsTheEffectsEditorAndQuitsWhenItsWindowIsClosed)
{
    auto app = start();
    ASSERT_TRUE(app->started());
    const auto window = waitForWindow(*app);
    ASSERT_TRUE(window.has_value()) << "no window appeared\n" << log();

    // The editor's 688 x 472 and, above it, the bar saying the input is muted.
    EXPECT_GE(window->width, 688);
    EXPECT_GE(window->height, 472 + 30);

    juce::Thread::sleep(runningMs);
    // An empty optional means the process is still running; a value would be its exit status.
    ASSERT_FALSE(app->waitForExit(0).has_value()) << "the app stopped by itself\n" << log();

    // With -i the window is named by its id rather than matched by title, and -c asks it to close
    // as a click on its close button would, so the app goes through its normal quit.
    runCommand({"wmctrl", "-i", "-c", window->id});
    const auto status = app->waitForExit(quitTimeoutMs);
    ASSERT_TRUE(status.has_value()) << "still running after its window was closed\n" << log();
    EXPECT_EQ(*status, 0) << log();

    // What it wrote on the way out: the input muted, the effect's state from its defaults.
    const auto settings = readSettings();
    // JUCE also counts a missing file as valid, so the containsKey check below is what shows that
    // settings were written.
    ASSERT_TRUE(settings->isValidFile());
    EXPECT_TRUE(settings->containsKey("shouldMuteInput"));
    // The fallback is the opposite of the expected value, so an absent key cannot pass for a muted
    // input.
    EXPECT_TRUE(settings->getBoolValue("shouldMuteInput", false));
    const auto tree = storedPluginTree(*settings);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getTagName(), "PARAMS");
    EXPECT_EQ(tree->getStringAttribute("presetName"), "Init");
}

TEST_F(StandaloneApp, KeepsTheEffectsStateBetweenRunsAndQuitsOnTerminationSignal)
{
    // The values differ from what a fresh start stores (its presetName is "Init"), so finding them
    // again shows that the state was loaded and saved. 0.5 and 0.25 are exact in binary and
    // survive the trip through text unchanged.
    const auto stored = juce::parseXML(R"(<PARAMS randomAmount="0.5" preset="3" presetName="Kept Here">
                                            <PARAM id="voidMix" value="80.0"/><EXTRA/><VARY size="0.25"/>
                                          </PARAMS>)");
    ASSERT_NE(stored, nullptr);
    juce::StringPairArray values;
    values.set("filterState", pluginStateText(*stored));
    values.set("shouldMuteInput", "0");
    writeSettings(values);

    auto app = start();
    ASSERT_TRUE(app->started());
    // The signal waits for the window, so it reaches an app that is already up rather than one
    // still starting.
    ASSERT_TRUE(waitForWindow(*app).has_value()) << log();
    app->sendSignal(SIGTERM);
    const auto status = app->waitForExit(quitTimeoutMs);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM\n" << log();
    EXPECT_EQ(*status, 0) << log();

    const auto settings = readSettings();
    const auto tree = storedPluginTree(*settings);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getStringAttribute("presetName"), "Kept Here");
    EXPECT_EQ(tree->getIntAttribute("preset"), 3);
    EXPECT_DOUBLE_EQ(tree->getDoubleAttribute("randomAmount"), 0.5);
    EXPECT_DOUBLE_EQ(tree->getChildByName("VARY")->getDoubleAttribute("size"), 0.25);
    EXPECT_DOUBLE_EQ(tree->getChildByAttribute("id", "voidMix")->getDoubleAttribute("value"), 80.0);
    // A user who unmuted the input finds it unmuted.
    EXPECT_FALSE(settings->getBoolValue("shouldMuteInput", true));
}

struct BadSettings
{
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // Gets the path of the settings file, where nothing exists yet.
    std::function<void(const juce::File& settings)> write;
    const char* message; // part of what the app must say
    bool setAside;       // the file is kept as "<name>.unreadable"
};

// Leaves a settings file that is valid as a whole but holds one value the app cannot use.
void writeProperties(const juce::File& file, const juce::String& key, const juce::String& value)
{
    juce::PropertiesFile settings(file, settingsOptions());
    settings.setValue(key, value);
    settings.save();
}

// The first five entries spoil the file itself, so it is moved aside. The last three keep a
// readable file with one unusable value, so only that value is complained about and nothing is
// moved.
const BadSettings badSettings[] = {
    {"TextThatIsNotSettings", [](const juce::File& f) { f.replaceWithText("volume = 11\n"); },
     "cannot be read; they were moved to", true},
    {"EmptyFile", [](const juce::File& f) { f.replaceWithText({}); }, "cannot be read; they were moved to",
     true},
    {"BinaryGarbage",
     [](const juce::File& f)
     {
         const unsigned char bytes[] = {0x00, 0xff, 0x13, 0x37, 0x0a, 0xc3, 0x28, 0x00, 0x7f};
         // The length is passed explicitly, so the zero bytes are written too: nine bytes in all.
         f.replaceWithData(bytes, sizeof(bytes));
     },
     "cannot be read; they were moved to", true},
    {"TruncatedXml",
     [](const juce::File& f) { f.replaceWithText("<?xml version=\"1.0\"?>\n<PROPERTIES>\n  <VALUE name="); },
     "cannot be read; they were moved to", true},
    {"FolderInItsPlace", [](const juce::File& f) { f.getChildFile("inside").create(); },
     "cannot be read; they were moved to", true},
    {"EffectStateNotBase64",
     [](const juce::File& f) { writeProperties(f, "filterState", "%%% not a state %%%"); },
     "the effect's stored settings", false},
    {"EffectStateOfAnotherPlugin",
     [](const juce::File& f)
     { writeProperties(f, "filterState", pluginStateText(juce::XmlElement("OTHER"))); },
     "the effect's stored settings", false},
    {"AudioSetupNamingNoDevice",
     [](const juce::File& f)
     {
         writeProperties(f, "audioSetup",
                         R"(<DEVICESETUP deviceType="ALSA" audioOutputDeviceName="No Such Card"
                                          audioInputDeviceName="No Such Card" audioDeviceRate="12345"/>)");
     },
     "audio device", false},
};

class StandaloneAppSettings : public StandaloneApp, public testing::WithParamInterface<BadSettings>
{
};

TEST_P(StandaloneAppSettings, AreIgnoredWithAMessageAndNeverStopTheApp)
{
    const auto& bad = GetParam();
    bad.write(settingsFile());
    // Taken before the app starts, because by the time it quits a new file stands at this path. A
    // folder has no text to compare.
    const auto written = settingsFile().isDirectory() ? juce::String() : settingsFile().loadFileAsString();

    auto app = start();
    ASSERT_TRUE(app->started());
    ASSERT_TRUE(waitForWindow(*app).has_value()) << "no window appeared\n" << log();
    app->sendSignal(SIGTERM);
    const auto status = app->waitForExit(quitTimeoutMs);
    ASSERT_TRUE(status.has_value()) << log();
    EXPECT_EQ(*status, 0) << log();

    EXPECT_TRUE(log().contains("Tessival Nimbet: ")) << log();
    EXPECT_TRUE(log().contains(bad.message)) << log();

    // The app wrote good settings in their place; an unreadable file is kept as it was.
    EXPECT_TRUE(readSettings()->isValidFile());
    // Even when the stored effect state was unusable, the app leaves one on quitting that can be
    // read again.
    EXPECT_NE(storedPluginTree(*readSettings()), nullptr);
    const auto kept = settingsFile().getSiblingFile("Tessival Nimbet.settings.unreadable");
    // exists() is true for folders as well, which covers FolderInItsPlace. For the last three
    // entries it checks that no such copy was made.
    EXPECT_EQ(kept.exists(), bad.setAside);

    // A folder moved aside has no text, so for it the existence check above is all.
    if (bad.setAside && kept.existsAsFile())
    {
        EXPECT_EQ(kept.loadFileAsString(), written);
    }
}

// The name generator gives each case its entry's name instead of a number, as in
// Bad/StandaloneAppSettings.AreIgnoredWithAMessageAndNeverStopTheApp/EmptyFile.
INSTANTIATE_TEST_SUITE_P(Bad, StandaloneAppSettings, testing::ValuesIn(badSettings),
                         [](const testing::TestParamInfo<BadSettings>& tested) { return tested.param.name; });

} // namespace
} // namespace nimbet::formats::test
