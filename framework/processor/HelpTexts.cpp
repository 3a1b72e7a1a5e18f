#include "framework/processor/HelpTexts.h"

#include "framework/processor/EffectName.h"

#include <map>

namespace ambient
{
namespace
{
using HelpRow = std::map<juce::String, juce::String>;

struct HelpEntry
{
    const char* parameterID;
    const char* text;
};

const HelpEntry dirizAzurovaHelp[] = {
    {"count", "Number of grains playing at once"},
    {"size", "Length of each grain"},
    {"shape", "Envelope of each grain"},
    {"spray", "How far back in the buffer grains can start"},
    {"spread", "Stereo spread of the grains"},
    {"transpose", "Pitch of the grains in semitones"},
    {"pitchMode", "Scale the random pitches snap to"},
    {"pitchRand", "Random pitch variation per grain"},
    {"lock", "Keep the transpose when the scale changes"},
    {"freeze", "Stop recording and keep playing the captured audio"},
    {"reverse", "Play every grain backwards"},
    {"feedback", "Feed the grains back into the buffer"},
    {"voidSize", "Size of the void reverb"},
    {"voidMix", "Amount of the void reverb"},
    {"mix", "Balance between the dry signal and the grains"},
    {"output", "Output level"},
    {"engine", "Count: fixed number of grains. Density: grains per second"},
    {"density", "Grains per second"},
    {"revChance", "Chance that a grain plays backwards"},
    {"sizeJitter", "Random variation of the grain length"},
    {"freePitch", "Free pitch instead of a scale"},
    {"voidTone", "Brightness of the void reverb"},
    {"sync", "Grain length and density in note values of the song's tempo"},
    {"sizeNote", "Length of each grain as a note value of the tempo"},
    {"densityNote", "Grains start on this note grid of the song"},
};

const std::map<juce::String, HelpRow>& helpTable()
{
    static const auto table = []
    {
        std::map<juce::String, HelpRow> rows;
        auto& row = rows[effectName];

        for (const auto& entry : dirizAzurovaHelp)
            row[entry.parameterID] = entry.text;

        return rows;
    }();

    return table;
}
} // namespace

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
    const auto& table = helpTable();
    const auto row = table.find(effect);

    if (row == table.end())
        return {};

    if (const auto exact = row->second.find(parameterID); exact != row->second.end())
        return exact->second;

    // Effects with per-band or per-voice IDs share one text per suffix.
    juce::String text;
    int longest = 0;

    for (const auto& [key, keyText] : row->second)
    {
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
    const auto name = controlName.toLowerCase();

    for (const auto& [keyword, text] : helpKeywords)
        if (name.contains(keyword))
            return text;

    return {};
}

} // namespace ambient
