// The effect's own window: its size, the monitor in its strip, the pitch-mode chips and the Density
// knob that follows the engine.
#include "effect/DirizAzurovaEditor.h"
#include "effect/DirizAzurovaProcessor.h"
#include "effect/GrainMonitor.h"
#include "toolkit/ChoiceButtons.h"
#include "toolkit/PropertyKeys.h"

#include <gtest/gtest.h>

#include <memory>

using namespace diriz_azurova;

namespace
{
struct TickableEditor : DirizAzurovaEditor
{
    using DirizAzurovaEditor::DirizAzurovaEditor;
    void tick() { timerCallback(); }
};

void setEngine(DirizAzurovaProcessor& processor, float plain)
{
    auto* engine = processor.parameters.getParameter("engine");
    engine->setValueNotifyingHost(engine->convertTo0to1(plain));
}
} // namespace

TEST(DirizAzurovaEditor, IsTheProcessorsEditorAtItsDesignSize)
{
    DirizAzurovaProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
    auto* own = dynamic_cast<DirizAzurovaEditor*>(editor.get());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getDesignWidth(), 688);
    EXPECT_EQ(own->getDesignHeight(), 472);
}

TEST(DirizAzurovaEditor, MonitorSitsInThePositionsCellWithItsHelp)
{
    DirizAzurovaProcessor processor;
    TickableEditor editor(processor);
    auto* monitor = dynamic_cast<GrainMonitor*>(editor.componentFor("positions"));
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->getParentComponent(), &editor);
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_FALSE(monitor->getBounds().isEmpty());
    EXPECT_EQ(monitor->getProperties()[vx::keys::vxHelpName].toString(), "Grain field");
    EXPECT_TRUE(monitor->getProperties()[vx::keys::vxHelpText].toString().startsWith("Dati reali: X = "));
}

TEST(DirizAzurovaEditor, PitchModeChipsShowShortTextsAndFullNamesAsTooltips)
{
    DirizAzurovaProcessor processor;
    TickableEditor editor(processor);
    auto* chips = dynamic_cast<vx::ChoiceButtons*>(editor.componentFor("pitchMode"));
    ASSERT_NE(chips, nullptr);
    ASSERT_EQ(chips->getNumButtons(), 5);
    const char* texts[] = {"Chr", "Oct", "5th", "Min", "Maj"};
    const char* names[] = {"Chromatic", "Octaves", "Fifths", "Minor", "Major"};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(chips->getButton(i).getButtonText(), texts[i]);
        EXPECT_EQ(chips->getButton(i).getTooltip(), names[i]);
    }
}

TEST(DirizAzurovaEditor, DensityKnobIsEnabledOnlyInTheDensityEngineAndStaysInItsCell)
{
    DirizAzurovaProcessor processor;
    setEngine(processor, 0.0f);
    TickableEditor editor(processor);
    auto* density = editor.componentFor("density");
    ASSERT_NE(density, nullptr);
    const auto cell = density->getBounds();
    EXPECT_FALSE(density->isEnabled());

    setEngine(processor, 1.0f);
    editor.tick();
    EXPECT_TRUE(density->isEnabled());

    setEngine(processor, 0.0f);
    editor.tick();
    EXPECT_FALSE(density->isEnabled());
    EXPECT_TRUE(density->isVisible());
    EXPECT_EQ(density->getBounds(), cell);
}
