/*
 * Wraps a parameter change in one host gesture and hands it to the processor's performUndoable,
 * for edits that come as a single step.
 */
#include "framework/editor/ParameterEdit.h"

#include "framework/processor/BaseProcessor.h"

namespace ambient
{

void setParameterAsEdit(BaseProcessor& processor, juce::RangedAudioParameter& parameter, float normalised)
{
    processor.performUndoable(
        [&parameter, normalised]
        {
            parameter.beginChangeGesture();
            parameter.setValueNotifyingHost(normalised);
            parameter.endChangeGesture();
        });
}

void resetParameterAsEdit(BaseProcessor& processor, juce::RangedAudioParameter& parameter)
{
    // JUCE gives the default already normalised, so it needs no conversion.
    setParameterAsEdit(processor, parameter, parameter.getDefaultValue());
}

} // namespace ambient
