#pragma once

// Names in the state tree that the host stores, the undo history keeps and preset files hold.

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

namespace ambient::state
{

inline const juce::Identifier rootType{"PARAMS"};
inline const juce::Identifier extraType{"EXTRA"};
inline const juce::Identifier varyType{"VARY"};
inline const juce::Identifier idProperty{"id"};
inline const juce::Identifier valueProperty{"value"};
inline const juce::Identifier randomAmount{"randomAmount"};
inline const juce::Identifier preset{"preset"};
inline const juce::Identifier presetName{"presetName"};
inline const juce::Identifier editorScale{"editorScale"};
inline const juce::Identifier repeatable{"repeatable"};
// Set when the sound differs from the program or preset its name says, so the mark survives a reopen.
inline const juce::Identifier presetModified{"presetModified"};

constexpr float defaultRandomAmount = 0.3f;

// A stored "value" as a number; nothing when there is none or it is not a finite number (a stored
// "nan" would otherwise pass through every range clamp into the audio code).
std::optional<float> readStoredValue(const juce::ValueTree& parameterChild);

} // namespace ambient::state
