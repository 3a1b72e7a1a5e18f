// Drawing of the grain monitor, as free functions over the feed so each layer can be checked alone.
#pragma once

#include "effect/GrainMonitorFeed.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace diriz_azurova::monitor
{

constexpr float designHeight = 48.0f;             // one unit is the height over this
constexpr float spanSeconds = monitorSpanSeconds; // the buffer shown, the present at the right edge
constexpr float panReach = 0.4f;                  // pan ±1 is drawn at this fraction of the plot height

// The plot inside the panel, in component coordinates.
struct PlotArea
{
    float unit = 1.0f;
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
    float right() const noexcept { return left + width; }
    float centre() const noexcept { return top + height * 0.5f; }
};

PlotArea plotArea(float width, float height);

// The part of the component the live layers can touch: the plot, with room for a grain's light
// and the now marker's caps beyond its edges. Only this is repainted per frame.
juce::Rectangle<int> liveArea(float width, float height);

// Everything drawGrain touches for this grain, in component coordinates.
juce::Rectangle<float> grainBounds(const PlotArea& area, const GrainSnapshotValues& grain);

// One number that changes whenever the drawn picture would: new bins, moving grains, the freeze.
double signatureOf(const GrainMonitorFeed& feed);

// The still part (panel, shading, outlines, grid, pan labels), drawn once into the cached image.
void drawBackground(juce::Graphics& g, float width, float height, float pixelScale);

// The live layers. `columns` is scratch space, resized here.
void drawColumns(juce::Graphics& g, const PlotArea& area, const GrainMonitorFeed& feed,
                 std::vector<float>& columns);
void drawNowMarker(juce::Graphics& g, const PlotArea& area, bool frozen);
void drawGrain(juce::Graphics& g, const PlotArea& area, const GrainSnapshotValues& grain);
void drawGrains(juce::Graphics& g, const PlotArea& area, const GrainMonitorFeed& feed);

// Horizontal position of a point this many seconds behind the present.
float xForAge(const PlotArea& area, float ageSeconds);

} // namespace diriz_azurova::monitor
