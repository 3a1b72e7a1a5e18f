#include "effect/DirizAzurovaEditor.h"

#include "effect/DirizAzurovaEditorLayout.h"
#include "effect/DirizAzurovaProcessor.h"
#include "effect/GrainMonitor.h"
#include "effect/GrainMonitorHelp.h"
#include "toolkit/ChoiceButtons.h"
#include "toolkit/ComponentTags.h"

namespace diriz_azurova
{
namespace
{
const char* const pitchModeShortTexts[] = {"Chr", "Oct", "5th", "Min", "Maj"};
} // namespace

effect_layout::LabelOverrides DirizAzurovaEditor::labelOverrides()
{
    return {{"pitchRand", "Pitch Rnd"}, {"lock", "Lock"},     {"sizeJitter", "Jitter"},
            {"revChance", "Rev %"},     {"voidSize", "Size"}, {"voidMix", "Mix"},
            {"voidTone", "Tone"},       {"sizeNote", "Size"}, {"densityNote", "Density"}};
}

DirizAzurovaEditor::DirizAzurovaEditor(DirizAzurovaProcessor& owner)
    : effect_layout::Editor(owner, makeEditorSpec(), labelOverrides())
    , effect(owner)
{
    if (auto* chips = dynamic_cast<vx::ChoiceButtons*>(componentFor("pitchMode")))
    {
        const auto* choice =
            dynamic_cast<juce::AudioParameterChoice*>(owner.parameters.getParameter("pitchMode"));
        for (int i = 0; i < chips->getNumButtons() && i < 5; ++i)
        {
            auto& button = chips->getButton(i);
            if (choice != nullptr && i < choice->choices.size())
                button.setTooltip(choice->choices[i]);
            // The help bar names a control by its component name and explains it by its tooltip:
            // under the full name as both it would read "Chromatic" twice.
            button.setButtonText(pitchModeShortTexts[i]);
            button.setName(pitchModeShortTexts[i]);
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
}

void DirizAzurovaEditor::onTimerTick()
{
    updateSyncedKnobs();
    updateDensityEnablement();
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
        if (freeKnob == nullptr || noteKnob == nullptr || noteKnob->isVisible() == synced)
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
