#pragma once

// Asks a hosted VST3 module directly whether it takes a main-bus arrangement, the question a DAW
// puts through setBusArrangements. JUCE's own layout check cannot put it for a disabled bus: it
// deactivates the bus instead, which the SDK gives a module no way to refuse.

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace nimbet::host
{

// True when the module accepts the input/output pair and reports it back unchanged. Disabled, mono
// and stereo sets can be asked about; nullopt for other sets or a plug-in that is not a VST3.
// The plug-in must not be prepared; its previous arrangement is restored afterwards.
std::optional<bool> moduleAcceptsArrangement(juce::AudioPluginInstance& plugin,
                                             const juce::AudioChannelSet& input,
                                             const juce::AudioChannelSet& output);

// "disabled", "mono", "stereo" or JUCE's description of the set.
juce::String describeChannelSet(const juce::AudioChannelSet& set);

} // namespace nimbet::host
