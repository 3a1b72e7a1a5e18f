#include "framework/editor/GenericEditor.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    // Processors use JUCE's message manager (change messages, async updates) even without an editor.
    const juce::ScopedJuceInitialiser_GUI juce;
    // As the plug-in's entry point does.
    ambient::GenericEditor::makeDefault();
    return RUN_ALL_TESTS();
}
