#include "tools/render/PresetFile.h"

#include "framework/processor/StoredXml.h"

namespace nimbet::render
{

PresetFile readPresetFile(const juce::File& file)
{
    PresetFile preset;
    const auto path = file.getFullPathName();
    juce::MemoryBlock bytes;

    if (!file.existsAsFile())
        preset.error = "no such preset file: " + path;
    else if (!file.loadFileAsData(bytes))
        preset.error = "cannot read the preset " + path;
    else if (preset.tree =
                 ambient::parseStoredXmlBytes(static_cast<const char*>(bytes.getData()), bytes.getSize());
             preset.tree == nullptr)
        preset.error = "cannot load the preset " + path + ": it is damaged or not a preset file";
    else
    {
        // The editor applies any root as a snapshot; a host state must be "PARAMS" to be taken.
        preset.tree->setTagName("PARAMS");
        preset.tree->setAttribute("presetName", file.getFileNameWithoutExtension());
    }

    return preset;
}

} // namespace nimbet::render
