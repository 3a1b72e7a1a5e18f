#pragma once

// Keys of the component properties through which the editor framework, the effect's editor and
// the toolkit's painters tell each other how a control looks and what it stands for. Painters
// read them at paint time; nothing keeps a side table.

#include <juce_core/juce_core.h>

namespace vx::keys
{

// Dark areas (isOnDark, markOnDark).
inline const juce::Identifier vxOnDark{"vxOnDark"};   // bool: this component and its children lie on dark
inline const juce::Identifier vxDarkTop{"vxDarkTop"}; // int: height of the dark band along the top

// Help bar (setHelp).
inline const juce::Identifier vxHelpName{"vxHelpName"}; // String
inline const juce::Identifier vxHelpText{"vxHelpText"}; // String
inline const juce::Identifier vxHelpHint{"vxHelpHint"}; // String: a usage hint shown after the text

// Icon buttons.
inline const juce::Identifier vxIconPill{"vxIconPill"}; // bool: draw the round pill behind the icon

// Knob painting.
inline const juce::Identifier vxKnobRole{"vxKnobRole"}; // int 0..2, else a plain rotary
inline const juce::Identifier vxKnobPreviewState{
    "vxKnobPreviewState"}; // int: 1 hovered, 2 dragged, 3 focused
inline const juce::Identifier vxReadableModulation{"vxReadableModulation"}; // bool
inline const juce::Identifier modDepth{"modDepth"};     // double, fraction of travel; presence shows the ring
inline const juce::Identifier modValue{"modValue"};     // double, multiple of the depth
inline const juce::Identifier modColour{"modColour"};   // int ARGB
inline const juce::Identifier bipolar{"bipolar"};       // bool: value drawn from the centre
inline const juce::Identifier arcColour{"arcColour"};   // int ARGB
inline const juce::Identifier vxBypassed{"vxBypassed"}; // bool
inline const juce::Identifier vxVaryRange{"vxVaryRange"}; // double, half-width as a fraction of travel
inline const juce::Identifier vxVaryLive{"vxVaryLive"};   // double, multiple of the range

// Buttons and lists.
inline const juce::Identifier lit{"lit"};                         // bool: the warmer variant
inline const juce::Identifier vxCompactChoice{"vxCompactChoice"}; // bool, on each segment of choice buttons
inline const juce::Identifier vxChoiceValue{"vxChoiceValue"};     // int, on the choice buttons themselves
inline const juce::Identifier vxBoxed{"vxBoxed"};                 // bool: a drop-down list drawn as a box

// Layout binding (vx::layout::bindToCell).
inline const juce::Identifier vxParameterID{"vxParameterID"};     // String
inline const juce::Identifier vxParameterIDs{"vxParameterIDs"};   // array of Strings
inline const juce::Identifier vxLayoutCell{"vxLayoutCell"};       // String
inline const juce::Identifier vxSecondaryView{"vxSecondaryView"}; // bool

} // namespace vx::keys
