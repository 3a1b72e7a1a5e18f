#include "effect/GrainMonitor.h"

#include "effect/DirizAzurovaProcessor.h"
#include "effect/GrainMonitorDrawing.h"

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
    repaint(monitor::liveArea(static_cast<float>(getWidth()), static_cast<float>(getHeight())));
}

void GrainMonitor::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    if (w <= 0.0f || h <= 0.0f)
        return;

    // Rebuilt only when the physical pixel size changes (resize or a move to another display).
    const float pixelScale = juce::jmax(g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f);
    const int iw = juce::jmax(1, juce::roundToInt(w * pixelScale));
    const int ih = juce::jmax(1, juce::roundToInt(h * pixelScale));
    if (background.isNull() || background.getWidth() != iw || background.getHeight() != ih)
    {
        background = juce::Image(juce::Image::ARGB, iw, ih, true);
        juce::Graphics ig(background);
        ig.addTransform(juce::AffineTransform::scale(static_cast<float>(iw) / w, static_cast<float>(ih) / h));
        monitor::drawBackground(ig, w, h, pixelScale);
        ++buildCount;
    }
    g.setOpacity(1.0f);
    g.drawImage(background, juce::Rectangle<float>(0.0f, 0.0f, w, h), juce::RectanglePlacement::stretchToFit);

    const auto area = monitor::plotArea(w, h);
    monitor::drawColumns(g, area, feed, columns);
    monitor::drawNowMarker(g, area, feed.isFrozen());
    monitor::drawGrains(g, area, feed);
}

} // namespace diriz_azurova
