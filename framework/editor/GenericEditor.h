#pragma once

// The framework's default editor: one control per parameter in a grid under the classic header.
// Choices get a drop-down list, switches a toggle button, everything else a knob.

#include "framework/editor/EditorBase.h"

#include <memory>
#include <vector>

namespace ambient
{

class GenericEditor : public EditorBase
{
public:
    explicit GenericEditor(BaseProcessor& processor);
    ~GenericEditor() override;

    // Makes this the editor of every processor whose effect has none of its own. A plug-in calls it
    // once at its entry point.
    static void makeDefault();

    int getColumns() const { return columns; }
    int getRows() const { return rows; }
    const std::vector<std::unique_ptr<juce::Component>>& getControls() const { return controls; }

protected:
    void layoutContent(juce::Rectangle<int> contentArea) override;

private:
    std::vector<std::unique_ptr<juce::Component>> controls;
    int columns = 1;
    int rows = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericEditor)
};

} // namespace ambient
