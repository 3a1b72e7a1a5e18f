// The live picture of the grain engine: buffer level over the last seconds, and every playing grain
// at the place it reads, across the stereo field.
#pragma once

#include "effect/GrainMonitorDrawing.h"
#include "effect/GrainMonitorFeed.h"
#include "toolkit/AnimatedComponent.h"
#include "toolkit/StaticBackdrop.h"

#include <array>
#include <memory>
#include <vector>

namespace diriz_azurova
{

class DirizAzurovaProcessor;

class GrainMonitor : public vx::AnimatedComponent
{
public:
    explicit GrainMonitor(const DirizAzurovaProcessor& processor);
    explicit GrainMonitor(const GrainMonitorFeed& feedToDraw);

    // Repaints only when the feed's signature moved, so an idle engine costs nothing; and while no
    // buffer bin arrived, only where grains were and are.
    void advanceFrame(double elapsedSeconds) override;
    void paint(juce::Graphics& g) override;
    // A picture to screen readers, never a stop for the keyboard: there is nothing to operate.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    // Over an editor that lends its static backdrop, the monitor paints that behind its rounded
    // corners itself and turns opaque: its frames then repaint nothing behind it.
    void parentHierarchyChanged() override;

    double lastSignature() const noexcept { return signature; }
    int repaintsRequested() const noexcept { return repaintCount; }
    int backgroundBuilds() const noexcept { return buildCount; }
    const juce::Image& backgroundImage() const noexcept { return background; }
    int barLayerBuilds() const noexcept { return barBuildCount; }
    // The area the last frame asked to repaint.
    juce::Rectangle<int> lastFrameArea() const noexcept { return frameArea; }

private:
    const vx::StaticBackdrop* backdropBehind() const;
    bool backgroundIsCurrent(int width, int height) const;

    const GrainMonitorFeed& feed;
    juce::Image background;
    // The background with the buffer bars over it: the bars change only when a bin completes
    // (about 37 times a second), frames come at the display's rate.
    juce::Image withBars;
    int64_t barsForBins = -1;
    int builtOnBackdrop = -1; // the backdrop version the background holds; -1: none
    int barBuildCount = 0;
    // The background with the bars' fill over the whole plot, from which each bar is copied.
    juce::Image barFill;
    monitor::ColumnBars bars;
    std::vector<float> columns;
    monitor::GrainLights lights;

    // What the last frame covered, to repaint no more than what moved in the next.
    std::array<juce::Rectangle<int>, numGrainVoices> grainAreas{};
    int64_t framedBins = -1;
    bool framedFrozen = false;
    juce::Rectangle<int> framedSize;
    juce::Rectangle<int> frameArea;
    double signature = -1.0;
    int repaintCount = 0;
    int buildCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GrainMonitor)
};

} // namespace diriz_azurova
