#pragma once

// The user's preset files: one folder per effect below the documents folder, optional category
// sub-folders, files named "<name>.vxpreset". This knows where they live and what they are called;
// the processor reads and writes their content.

#include <juce_core/juce_core.h>

#include <vector>

namespace ambient
{

struct UserPreset
{
    juce::String name;
    juce::String category;
    juce::File file;
};

class UserPresets
{
public:
    static constexpr const char* fileExtension = ".vxpreset";
    static constexpr const char* userCategory = "User";

    // Documents/Pellucor/Presets/<effect>; nothing is created by asking.
    explicit UserPresets(const juce::String& effect);

    juce::File getFolder() const;
    void setFolder(const juce::File& folder) { overrideFolder = folder; }

    // Every preset file below the folder, at any depth, sorted by category, then name.
    std::vector<UserPreset> list() const;

    // "Lead.old.vxpreset" is called "Lead.old".
    static juce::String presetNameOf(const juce::File& file);
    // The containing folder's name, or "User" for files directly in the preset folder.
    juce::String categoryOf(const juce::File& file) const;

    // Where a preset saved under this (trimmed) category goes. A category that is empty or only dots
    // once made legal (".", "..") saves into the preset folder itself.
    juce::File folderForCategory(const juce::String& category) const;
    // The file for a (trimmed) name in that folder: the name made legal, plus the extension.
    juce::File fileFor(const juce::String& name, const juce::String& category) const;

    // Natural, case-insensitive order: "Pad 2" before "Pad 10".
    static bool comesBefore(const UserPreset& a, const UserPreset& b);

private:
    juce::String effectName;
    juce::File overrideFolder;
};

} // namespace ambient
