#include "effect/DirizAzurovaEditor.h"

#include "effect/DirizAzurovaEditorLayout.h"
#include "effect/DirizAzurovaProcessor.h"
#include "effect/GrainMonitor.h"
#include "effect/GrainMonitorHelp.h"
#include "toolkit/ChoiceButtons.h"
#include "toolkit/ComponentTags.h"

namespace diriz_azurova
{
effect_layout::LabelOverrides DirizAzurovaEditor::labelOverrides()
{
    effect_layout::LabelOverrides overrides;
    for (const auto& row : parameterTable)
        if (row.caption != nullptr)
            overrides.emplace(row.id, row.caption);
    return overrides;
}

DirizAzurovaEditor::DirizAzurovaEditor(DirizAzurovaProcessor& owner)
    : effect_layout::Editor(owner, makeEditorSpec(), labelOverrides())
    , effect(owner)
{
    if (auto* chips = dynamic_cast<vx::ChoiceButtons*>(componentFor("pitchMode")))
    {
        const auto& choices = rowOf(Param::pitchMode).choices;
        for (int i = 0; i < chips->getNumButtons() && i < choices.size; ++i)
        {
            auto& button = chips->getButton(i);
            button.setTooltip(choices.texts[i]);
            // The help bar names a control by its component name and explains it by its tooltip:
            // under the full name as both it would read "Chromatic" twice.
            button.setButtonText(choices.shortTexts[i]);
            button.setName(choices.shortTexts[i]);
        }
    }

    auto monitor = std::make_unique<GrainMonitor>(static_cast<const DirizAzurovaProcessor&>(owner));
    const auto help = grainMonitorHelp(juce::SystemStats::getUserLanguage());
    vx::setHelp(*monitor, "Grain field", help.barText);
    monitor->setTitle("Grain monitor");
    monitor->setDescription(help.description);
    monitor->setVisible(true);
    addAndMakeVisible(*monitor);
    adoptComponent("positions", std::move(monitor));

    initialiseLayout(layoutResult);
    startTimer(timerIntervalMs);
    updateSyncedKnobs();
    updateDensityEnablement();
    updateMidiScaleDisplay();
}

void DirizAzurovaEditor::onTimerTick()
{
    updateSyncedKnobs();
    updateDensityEnablement();
    updateMidiScaleDisplay();
}

juce::String heldNoteNames(uint32_t pitchClasses)
{
    static constexpr const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    juce::StringArray held;
    for (int c = 0; c < 12; ++c)
        if ((pitchClasses >> c) & 1u)
            held.add(names[c]);
    return held.joinIntoString(" ");
}

// While MIDI Scale is on and notes are held, the scale chips step back (they do not choose the scale
// then) and the Scale caption above them names the notes that do: "Scale Â· C E G".
void DirizAzurovaEditor::updateMidiScaleDisplay()
{
    const bool fromKeyboard = effect.parameters.getRawParameterValue("midiScale")->load() > 0.5f;
    const auto held = fromKeyboard ? effect.getHeldPitchClasses() : 0u;

    if (auto* chips = componentFor("pitchMode"))
        chips->setAlpha(held != 0 ? 0.45f : 1.0f);

    const auto* chipsCell = layoutResult.findCell("pitchMode");
    if (chipsCell == nullptr)
        return;
    const juce::String name = rowOf(Param::pitchMode).caption;
    const auto text = held != 0 ? name + juce::String::fromUTF8(" \xc2\xb7 ") + heldNoteNames(held) : name;
    for (auto& caption : layoutResult.captions)
    {
        const bool aboveTheChips = caption.y < chipsCell->y && caption.y + caption.h + 1.0f >= chipsCell->y &&
                                   caption.x < chipsCell->x + chipsCell->w &&
                                   caption.x + caption.w > chipsCell->x;
        if (aboveTheChips && caption.text != text)
        {
            caption.text = text;
            repaint();
        }
    }
}

// With Sync on the note-value knobs take the places of Size and Density: one control a place, the one
// that acts on the sound.
void DirizAzurovaEditor::updateSyncedKnobs()
{
    const bool synced = effect.parameters.getRawParameterValue("sync")->load() > 0.5f;
    for (const auto& [freeID, noteID] : {std::pair{"size", "sizeNote"}, std::pair{"density", "densityNote"}})
    {
        auto* freeKnob = componentFor(freeID);
        auto* noteKnob = componentFor(noteID);
        // Both are checked: every control starts out visible, so a window opened with Sync already on
        // has the note knob right and the free one wrong.
        if (freeKnob == nullptr || noteKnob == nullptr ||
            (noteKnob->isVisible() == synced && freeKnob->isVisible() != synced))
            continue;
        freeKnob->setVisible(!synced);
        noteKnob->setVisible(synced);
    }
}

// Density only means something in the Density engine; the knob stays in its cell either way.
void DirizAzurovaEditor::updateDensityEnablement()
{
    const bool densityEngine = effect.parameters.getRawParameterValue("engine")->load() > 0.5f;
    for (const auto* id : {"density", "densityNote"})
        if (auto* density = componentFor(id))
            density->setEnabled(densityEngine);
}

juce::AudioProcessorEditor* DirizAzurovaProcessor::createEditor()
{
    return new DirizAzurovaEditor(*this);
}

} // namespace diriz_azurova
