#include "framework/processor/UserPresets.h"

#include <algorithm>

namespace ambient
{
namespace
{
// getChildFile reads a name starting with "~" as a home folder; user text must stay a plain child.
juce::File plainChild(const juce::File& folder, const juce::String& name)
{
    return juce::File(folder.getFullPathName() + juce::File::getSeparatorString() + name);
}
} // namespace

UserPresets::UserPresets(const juce::String& effect)
    : effectName(effect)
{
}

juce::File UserPresets::getFolder() const
{
    if (overrideFolder != juce::File())
        return overrideFolder;

    auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);

    // Without a documents folder the presets go to the home folder rather than a relative path.
    if (documents == juce::File())
        documents = juce::File::getSpecialLocation(juce::File::userHomeDirectory);

    return documents.getChildFile("Pellucor").getChildFile("Presets").getChildFile(effectName);
}

juce::String UserPresets::presetNameOf(const juce::File& file)
{
    return file.getFileNameWithoutExtension();
}

juce::String UserPresets::categoryOf(const juce::File& file) const
{
    const auto parent = file.getParentDirectory();

    if (parent.getFullPathName().equalsIgnoreCase(getFolder().getFullPathName()))
        return userCategory;

    return parent.getFileName();
}

bool UserPresets::comesBefore(const UserPreset& a, const UserPreset& b)
{
    if (a.category != b.category)
        if (const auto order = a.category.compareNatural(b.category); order != 0)
            return order < 0;

    if (const auto order = a.name.compareNatural(b.name); order != 0)
        return order < 0;

    // Names that differ only in letter case still need one fixed order for the sort.
    if (const auto order = a.category.compare(b.category); order != 0)
        return order < 0;

    if (const auto order = a.name.compare(b.name); order != 0)
        return order < 0;

    return a.file.getFullPathName() < b.file.getFullPathName();
}

std::vector<UserPreset> UserPresets::list() const
{
    const auto folder = getFolder();
    std::vector<UserPreset> presets;

    if (!folder.isDirectory())
        return presets;

    // A linked folder that points back up the tree must not make the listing endless.
    const auto files = folder.findChildFiles(juce::File::findFiles, true, juce::String("*") + fileExtension,
                                             juce::File::FollowSymlinks::noCycles);

    for (const auto& file : files)
        presets.push_back({presetNameOf(file), categoryOf(file), file});

    std::sort(presets.begin(), presets.end(), comesBefore);
    return presets;
}

juce::File UserPresets::folderForCategory(const juce::String& category) const
{
    const auto folder = getFolder();

    if (category.isEmpty() || category == userCategory)
        return folder;

    const auto legal = juce::File::createLegalFileName(category);

    // ".." survives the legal-name rules and would point outside the preset folder; names of dots
    // only are never listed by JUCE's directory search either.
    if (legal.containsOnly("."))
        return folder;

    return plainChild(folder, legal);
}

juce::File UserPresets::fileFor(const juce::String& name, const juce::String& category) const
{
    return plainChild(folderForCategory(category), juce::File::createLegalFileName(name) + fileExtension);
}

} // namespace ambient
