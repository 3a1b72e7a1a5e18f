// The effect's window: the layout-driven editor plus what only this effect knows (short labels, the
// pitch-mode chip texts, the grain monitor and the Density knob that only works in one engine).
#pragma once

#include "layout_editor/LayoutEditor.h"

namespace diriz_azurova
{

class DirizAzurovaProcessor;

// "C E G": the names of the pitch classes set in the mask (bit c for pitch class c, C = 0).
juce::String heldNoteNames(uint32_t pitchClasses);

class DirizAzurovaEditor : public effect_layout::Editor
{
public:
    explicit DirizAzurovaEditor(DirizAzurovaProcessor& processor);

    static effect_layout::LabelOverrides labelOverrides();

protected:
    void onTimerTick() override;

private:
    void updateDensityEnablement();
    void updateSyncedKnobs();
    void updateMidiScaleDisplay();

    DirizAzurovaProcessor& effect;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DirizAzurovaEditor)
};

} // namespace diriz_azurova
