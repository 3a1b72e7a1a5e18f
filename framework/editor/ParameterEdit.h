#pragma once

// A value set from the editor by other means than a drag (a menu, typing, the keyboard): one host
// gesture, and one undo step of its own.

#include <juce_audio_processors/juce_audio_processors.h>

namespace ambient
{

class BaseProcessor;

void setParameterAsEdit(BaseProcessor& processor, juce::RangedAudioParameter& parameter, float normalised);

// The right-click menu's "Reset to default".
void resetParameterAsEdit(BaseProcessor& processor, juce::RangedAudioParameter& parameter);

} // namespace ambient
