/*
 * Finds help texts in two independent ways. Rows handed to setHelpRow go into one static table
 * behind a mutex, where getHelpText looks for the exact parameter ID and then for the longest key
 * that ends it. getKeywordHelpText needs neither table nor lock: it walks the constant keyword
 * list and stops at the first hit. A row has to be set before its texts are asked for, otherwise
 * the lookup gives an empty string.
 */
#include "framework/processor/HelpTexts.h"

#include <map>
#include <mutex>

namespace ambient
{
namespace
{
// Rows keyed by effect, each keyed by parameter ID, in byte order (the suffix rule walks them in it).
struct HelpTable
{
    // Guards rows; setHelpRow and getHelpText both hold it while they touch them.
    std::mutex lock;
    std::map<juce::String, std::map<juce::String, juce::String>> rows;
};

HelpTable& helpTable()
{
    // Built on the first call, so a row can be set even while other files' globals are still being
    // initialised. The language makes that first construction safe between threads.
    static HelpTable table;
    return table;
}
} // namespace

void setHelpRow(const juce::String& effect, const std::vector<HelpEntry>& entries)
{
    // The row is put together before the lock is taken, so a reader waits only for the move below.
    // An ID listed twice keeps its last text.
    std::map<juce::String, juce::String> row;
    for (const auto& entry : entries)
        row[entry.parameterID] = entry.text;

    auto& table = helpTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    // Replaces the whole row instead of merging: an ID missing from the new entries loses its old
    // text.
    table.rows[effect] = std::move(row);
}

// clang-format off
const std::array<HelpKeyword, 90> helpKeywords{{
    {"pre-delay", "Time before the reverb starts"},
    {"predelay", "Time before the reverb starts"},
    {"pitch drift", "Slow random drift of the pitch"},
    {"pitch rand", "Random pitch variation"},
    {"key track", "How much the filter follows the played note"},
    {"keytrack", "How much the filter follows the played note"},
    {"random", "Random variation"},
    {"rev size", "Size of the reverb"},
    {"rev damp", "Softens the reverb's high frequencies"},
    {"rev width", "Stereo width of the reverb"},
    {"rev mix", "Amount of reverb"},
    {"reverb", "Amount of reverb"},
    {"delay time", "Time between the echoes"},
    {"delay mix", "Amount of delay"},
    {"delay feedback", "How often the echoes repeat"},
    {"feedback", "How much of the output is fed back: more repeats"},
    {"lfo depth", "How strongly the LFO moves its target"},
    {"lfo rate", "Speed of the LFO"},
    {"depth", "Modulation depth"},
    {"rate", "Modulation speed"},
    {"attack", "Time to reach full level"},
    {"decay", "Time to fall to the sustain level"},
    {"sustain", "Level held while the note is on"},
    {"release", "Time to fade out after the note ends"},
    {"hold", "Time the level is held"},
    {"cutoff", "Filter cutoff frequency"},
    {"resonance", "Emphasis around the cutoff frequency"},
    {"reso", "Emphasis around the cutoff frequency"},
    {"high-pass", "Removes low frequencies"},
    {"highpass", "Removes low frequencies"},
    {"low-pass", "Removes high frequencies"},
    {"lowpass", "Removes high frequencies"},
    {"lp / hp", "Low-pass or high-pass filter"},
    {"low cut", "Removes frequencies below the setting"},
    {"high cut", "Removes frequencies above the setting"},
    {"filter", "Filter"},
    {"drive", "Amount of saturation"},
    {"saturation", "Amount of saturation"},
    {"crush", "Bit crushing"},
    {"bits", "Bit depth"},
    {"downsample", "Sample rate reduction"},
    {"dry/wet", "Balance between the dry and processed signal"},
    {"dry / wet", "Balance between the dry and processed signal"},
    {"mix", "Balance between the dry and processed signal"},
    {"master", "Output level"},
    {"output", "Output level"},
    {"input", "Input level"},
    {"gain", "Level"},
    {"volume", "Level"},
    {"level", "Level"},
    {"pan", "Stereo position"},
    {"width", "Stereo width"},
    {"spread", "Stereo spread"},
    {"fine", "Fine tuning in cents"},
    {"octave", "Pitch shift in octaves"},
    {"transpose", "Pitch shift in semitones"},
    {"pitch", "Pitch shift"},
    {"tune", "Tuning"},
    {"glide", "Time to slide from one pitch to the next"},
    {"velocity", "How much the playing strength matters"},
    {"voices", "Number of voices"},
    {"density", "How many grains or events per second"},
    {"size", "Size"},
    {"spray", "Random position offset"},
    {"position", "Playback position"},
    {"scan", "Moves the playback position through the sound"},
    {"window", "Shape of the grain envelope"},
    {"reverse", "Play backwards"},
    {"loop", "Repeat a part of the sound"},
    {"sync", "Follow the host tempo"},
    {"division", "Note length of each step"},
    {"div", "Note length of each step"},
    {"duty", "Share of each cycle that is on"},
    {"gate", "Cuts the sound in rhythm"},
    {"shutter", "Opens and closes the sound in rhythm"},
    {"tape", "Tape wobble and warmth"},
    {"vinyl", "Record crackle and noise"},
    {"grain", "Granular effect"},
    {"chance", "Probability that it happens"},
    {"intensity", "Strength of the effect"},
    {"slices", "Number of slices"},
    {"smooth", "Smooths the changes"},
    {"morph", "Blend between shapes"},
    {"freeze", "Hold the current sound"},
    {"mono", "Sum to mono"},
    {"choke", "A new note cuts off the previous one"},
    {"sensitiv", "How strongly it reacts to the input"},
    {"threshold", "Level above which it reacts"},
    {"time", "Time"},
    {"amount", "Amount"},
}};
// clang-format on

juce::String getHelpText(const juce::String& effect, const juce::String& parameterID)
{
    auto& table = helpTable();
    // Held until the return, because setHelpRow could otherwise replace the row while it is being
    // searched. The text is returned by value, so it stays usable after the unlock.
    const std::lock_guard<std::mutex> guard(table.lock);
    const auto row = table.rows.find(effect);

    if (row == table.rows.end())
        return {};

    // An exact match wins over any suffix, and here a key of one character counts too.
    if (const auto exact = row->second.find(parameterID); exact != row->second.end())
        return exact->second;

    // Effects with per-band or per-voice IDs share one text per suffix.
    juce::String text;
    int longest = 0;

    for (const auto& [key, keyText] : row->second)
    {
        // With keys "Gain" and "lowGain", the ID "band1lowGain" first takes "Gain" (4) and then
        // "lowGain" (7), whichever order they come in. Ties cannot occur, since two keys of equal
        // length ending the same ID would be the same key. The comparison is case-sensitive.
        if (key.length() > 1 && key.length() > longest && parameterID.endsWith(key))
        {
            longest = key.length();
            text = keyText;
        }
    }

    return text;
}

juce::String getKeywordHelpText(const juce::String& controlName)
{
    // The keywords are lower case and contains is case-sensitive, so the name is lowered once up
    // front.
    const auto name = controlName.toLowerCase();

    // Matches parts of words as well, and the place in the list decides, not the length: "Release
    // Time" stops at "release" before reaching "time", while "Grain Size" gets the text of "size"
    // because that stands before "grain". A new keyword therefore has to go above any shorter one
    // it contains.
    for (const auto& [keyword, text] : helpKeywords)
        if (name.contains(keyword))
            return text;

    return {};
}

} // namespace ambient
