#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // An LV2 host takes the first copy of a plug-in on its path and ~/.lv2 comes first, so an
    // installed copy would stand in for the one under test. Each run gets an empty home of its own.
    const auto home = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getChildFile("nimbet-format-tests-home-" + juce::Uuid().toString());
    home.createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        // Hosting needs JUCE's message manager on this thread; the editor tests also need a display.
        juce::ScopedJuceInitialiser_GUI juceRuntime;
        testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
