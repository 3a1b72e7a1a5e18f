#pragma once

// Shared by the editor-shell tests: a processor with its presets in a temporary folder, a concrete
// shell that records what it is asked to lay out, and the message-loop pump.

#include "effect/DirizAzurovaProcessor.h"
#include "framework/editor/EditorBase.h"

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's Linux message loop step (not in its public headers).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace editor_testing
{

inline void deliverMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue(true); ++i)
    {
    }
}

// A processor whose user presets live in a fresh temporary folder, removed afterwards.
struct IsolatedProcessor
{
    IsolatedProcessor()
    {
        folder.createDirectory();
        processor.setUserPresetFolder(folder);
    }

    ~IsolatedProcessor() { folder.deleteRecursively(); }

    juce::File folder{juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getChildFile("nimbet-editor-test-" + juce::Uuid().toString())};
    diriz_azurova::DirizAzurovaProcessor processor;
};

class ShellEditor : public ambient::EditorBase
{
public:
    using ambient::EditorBase::EditorBase;

    juce::Rectangle<int> laidOut{-1, -1, -1, -1};
    int layoutCalls = 0;

protected:
    void layoutContent(juce::Rectangle<int> area) override
    {
        laidOut = area;
        ++layoutCalls;
    }
};

} // namespace editor_testing
