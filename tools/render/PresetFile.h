#pragma once

// A user preset file (.vxpreset) for the render tool: read and checked by the same code as the
// plug-in's preset menu, so that the tool takes exactly the files the editor takes.

#include <juce_core/juce_core.h>

#include <memory>

namespace nimbet::render
{

struct PresetFile
{
    std::unique_ptr<juce::XmlElement> tree; // the plug-in's state tree, as the editor would apply it
    juce::String error;                     // set when the file is refused
};

PresetFile readPresetFile(const juce::File& file);

} // namespace nimbet::render
