// Drawing of the grain monitor, as free functions over the feed so each layer can be checked alone.
#pragma once

#include "effect/GrainMonitorFeed.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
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

// The buffer's level as bars across the plot, and the faint line through their middle.
struct ColumnBars
{
    juce::RectangleList<float> bars;
    juce::Rectangle<float> centreLine;
};

// The bars for the feed's bins; empty until two bins arrived. `columns` is scratch space.
void columnBars(const PlotArea& area, const GrainMonitorFeed& feed, std::vector<float>& columns,
                ColumnBars& out);

// The bars' fill, a vertical gradient across the plot.
juce::ColourGradient barGradient(const PlotArea& area);

void drawCentreLine(juce::Graphics& g, const ColumnBars& bars);

// Copies the pixels of source inside r (in pixels, fractional edges blended by how much of each
// pixel they cover) onto dest, which has the same format. Filling a list of small rectangles with
// a gradient makes the renderer build and sort an edge table for all of them; copying them out of
// an image that holds the fill everywhere costs a small part of that.
void copyCovered(juce::Image& dest, const juce::Image& source, juce::Rectangle<float> r);
void drawNowMarker(juce::Graphics& g, const PlotArea& area, bool frozen);

// A grain's light and head, drawn once per brightness step and quarter-pixel offset into small images
// and then only copied: three shape fills per grain and frame were most of the monitor's cost
// while grains play. Built lazily; a change of the unit or the pixel scale starts afresh.
class GrainLights
{
public:
    void draw(juce::Graphics& g, float unit, float brightness, float x, float y);

private:
    static constexpr int brightnessSteps = 16;
    static constexpr int subpixelSteps = 4;

    const juce::Image& sprite(int level, int subX, int subY);

    float builtUnit = 0.0f;
    float builtPixelScale = 0.0f;
    int halfSize = 0; // physical pixels from a sprite's edge to its centre pixel
    std::array<juce::Image, brightnessSteps * subpixelSteps * subpixelSteps> sprites;
};

void drawGrain(juce::Graphics& g, const PlotArea& area, const GrainSnapshotValues& grain,
               GrainLights& lights);
void drawGrains(juce::Graphics& g, const PlotArea& area, const GrainMonitorFeed& feed, GrainLights& lights);

// Horizontal position of a point this many seconds behind the present.
float xForAge(const PlotArea& area, float ageSeconds);

} // namespace diriz_azurova::monitor
