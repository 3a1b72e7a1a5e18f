#include "effect/GrainMonitor.h"

#include "effect/DirizAzurovaProcessor.h"
#include "effect/GrainMonitorDrawing.h"

#include <cmath>

namespace diriz_azurova
{

GrainMonitor::GrainMonitor(const DirizAzurovaProcessor& processor)
    : GrainMonitor(processor.getGrainEngine().monitorFeed())
{
}

GrainMonitor::GrainMonitor(const GrainMonitorFeed& feedToDraw)
    : feed(feedToDraw)
{
    setOpaque(false);
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

std::unique_ptr<juce::AccessibilityHandler> GrainMonitor::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::image);
}

void GrainMonitor::advanceFrame(double)
{
    const double now = monitor::signatureOf(feed);
    if (now == signature)
        return;
    signature = now;
    ++repaintCount;

    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const auto area = monitor::plotArea(w, h);
    const auto bins = feed.completedBins();
    const bool frozen = feed.isFrozen();
    // New bins shift every bar; a freeze changes the now marker: then the whole live area.
    const bool whole = bins != framedBins || frozen != framedFrozen || getLocalBounds() != framedSize;
    framedBins = bins;
    framedFrozen = frozen;
    framedSize = getLocalBounds();

    // One rectangle around where the grains were and are: a clip of many small pieces costs the
    // renderer and the window system more than the few pixels it saves.
    juce::Rectangle<int> moved;
    const int margin = juce::roundToInt(std::ceil(2.0f * area.unit)) + 1;
    for (int i = 0; i < numGrainVoices; ++i)
    {
        const auto grain = feed.record(i);
        const auto bounds =
            (grain.flags & GrainSnapshot::flagActive) != 0
                ? monitor::grainBounds(area, grain).getSmallestIntegerContainer().expanded(margin)
                : juce::Rectangle<int>();
        for (const auto& r : {grainAreas[(size_t)i], bounds})
            if (!r.isEmpty())
                moved = moved.isEmpty() ? r : moved.getUnion(r);
        grainAreas[(size_t)i] = bounds;
    }

    frameArea = (whole ? monitor::liveArea(w, h) : moved).getIntersection(getLocalBounds());
    if (!frameArea.isEmpty())
        repaint(frameArea);
}

void GrainMonitor::parentHierarchyChanged()
{
    setOpaque(backdropBehind() != nullptr);
    background = {};
}

const vx::StaticBackdrop* GrainMonitor::backdropBehind() const
{
    return findParentComponentOfClass<vx::StaticBackdrop>();
}

bool GrainMonitor::backgroundIsCurrent(int width, int height) const
{
    const auto* backdrop = backdropBehind();
    return background.isValid() && background.getWidth() == width && background.getHeight() == height &&
           builtOnBackdrop == (backdrop != nullptr ? backdrop->backdropVersion() : -1);
}

void GrainMonitor::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    if (w <= 0.0f || h <= 0.0f)
        return;

    // Rebuilt only when the physical pixel size changes (resize or a move to another display), or
    // the backdrop behind it does.
    const float pixelScale = juce::jmax(g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f);
    const int iw = juce::jmax(1, juce::roundToInt(w * pixelScale));
    const int ih = juce::jmax(1, juce::roundToInt(h * pixelScale));
    const auto toImage = juce::AffineTransform::scale(static_cast<float>(iw) / w, static_cast<float>(ih) / h);
    const auto area = monitor::plotArea(w, h);

    if (!backgroundIsCurrent(iw, ih))
    {
        auto* backdrop = findParentComponentOfClass<vx::StaticBackdrop>();
        // Over a backdrop every pixel is opaque: then the bar layer's copy of it is a plain copy.
        background = juce::Image(backdrop != nullptr ? juce::Image::RGB : juce::Image::ARGB, iw, ih, true);
        juce::Graphics ig(background);
        ig.addTransform(toImage);
        if (backdrop != nullptr)
            backdrop->paintBackdropBehind(ig, *this);
        monitor::drawBackground(ig, w, h, pixelScale);
        builtOnBackdrop = backdrop != nullptr ? backdrop->backdropVersion() : -1;

        // The background under the bars' fill everywhere a bar can reach; bars are cut out of it.
        barFill = background.createCopy();
        juce::Graphics fg(barFill);
        fg.addTransform(toImage);
        fg.setGradientFill(monitor::barGradient(area));
        fg.fillRect(juce::Rectangle<float>(0.0f, area.top, w, area.height));

        withBars = {};
        ++buildCount;
    }

    const auto bins = feed.completedBins();
    if (withBars.isNull() || bins != barsForBins)
    {
        // Over a backdrop every pixel is opaque, and a frame's blit is then a plain copy.
        const bool opaque = builtOnBackdrop >= 0;
        if (withBars.isNull())
            withBars = juce::Image(opaque ? juce::Image::RGB : juce::Image::ARGB, iw, ih, true);
        else if (!opaque)
            withBars.clear(withBars.getBounds());
        juce::Graphics(withBars).drawImageAt(background, 0, 0);

        monitor::columnBars(area, feed, columns, bars);
        for (const auto& bar : bars.bars)
            monitor::copyCovered(withBars, barFill, bar.transformedBy(toImage));

        juce::Graphics bg(withBars);
        bg.addTransform(toImage);
        monitor::drawCentreLine(bg, bars);
        barsForBins = bins;
        ++barBuildCount;
    }

    g.setOpacity(1.0f);
    g.drawImage(withBars, juce::Rectangle<float>(0.0f, 0.0f, w, h), juce::RectanglePlacement::stretchToFit);

    monitor::drawNowMarker(g, area, feed.isFrozen());
    monitor::drawGrains(g, area, feed, lights);
}

} // namespace diriz_azurova
