#pragma once

// The photographic backdrop behind every editor. The JPEG is decoded once per process and scaled
// once per pixel size; the scaled copies are shared by all editors, so resizing back and forth or
// opening a second instance costs nothing.

#include <juce_graphics/juce_graphics.h>

#include <deque>
#include <map>

namespace ambient
{

// The decoded image for a resource compiled into the module, looked up on first use and kept,
// null result included, for the life of the process.
const juce::Image& decodedResource(const juce::String& resourceName);

// How many resources have been looked up and decoded so far.
int decodedResourceCount();

// Crops the source to the target's aspect ratio around its centre, halves it while it is at least
// twice as wide as the target, then resamples to exactly targetWidth x targetHeight.
juce::Image coverScaled(const juce::Image& source, int targetWidth, int targetHeight);

// Scaled copies keyed by resource name and pixel size; the oldest goes when a new one would exceed
// maxEntries.
class ScaledImageCache
{
public:
    static constexpr size_t maxEntries = 25;

    // The scaled copy, made on first request; a null image when the resource does not decode or a
    // side is not positive.
    juce::Image get(const juce::String& resourceName, int width, int height);

    bool contains(const juce::String& resourceName, int width, int height) const;
    size_t size() const { return entries.size(); }
    void clear() { entries.clear(); }

private:
    struct Entry
    {
        juce::String name;
        int width = 0;
        int height = 0;
        juce::Image image;
    };

    std::deque<Entry> entries;
};

// The process-wide cache the editors draw from.
ScaledImageCache& backdropCache();

constexpr const char* backdropResource = "backdrop_jpg";

// Draws the backdrop stretched over area, from the cached copy that matches the context's
// physical pixel scale so it stays crisp on high-density displays.
void drawBackdrop(juce::Graphics& g, juce::Rectangle<float> area);

} // namespace ambient
