/*
 * Turns a compiled-in image into a backdrop of the exact pixel size a paint needs. Two caches sit
 * in the path: decodedResource keeps full-size images by name, and ScaledImageCache keeps cropped
 * and scaled copies by name and size. drawBackdrop asks the second, which falls back on the first
 * and on coverScaled. Neither cache takes a lock, so calls belong on the message thread.
 */
#include "framework/editor/Backdrop.h"

#include "BinaryData.h"

#include <cmath>

namespace ambient
{
namespace
{
constexpr int minimumResourceBytes = 5;

// Counts decode attempts, failed ones included; the map in decodedResource limits them to one per
// name.
int lookups = 0;

juce::Image decode(const juce::String& resourceName)
{
    ++lookups;
    int size = 0;
    const auto* data = BinaryData::getNamedResource(resourceName.toRawUTF8(), size);

    if (data == nullptr || size < minimumResourceBytes)
        return {};

    juce::MemoryInputStream stream(data, static_cast<size_t>(size), false);
    if (auto* format = juce::ImageFileFormat::findImageFormatForStream(stream))
    {
        stream.setPosition(0);
        return format->decodeImage(stream);
    }
    return {};
}

// In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int halfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}
} // namespace

const juce::Image& decodedResource(const juce::String& resourceName)
{
    // Touched only from paint on the message thread.
    static std::map<juce::String, juce::Image> decoded;

    // std::map does not move its elements, so references handed out earlier survive later
    // insertions.
    auto found = decoded.find(resourceName);
    if (found == decoded.end())
        found = decoded.emplace(resourceName, decode(resourceName)).first;
    return found->second;
}

int decodedResourceCount()
{
    return lookups;
}

juce::Image coverScaled(const juce::Image& source, int targetWidth, int targetHeight)
{
    if (!source.isValid() || targetWidth <= 0 || targetHeight <= 0)
        return {};

    const int imageWidth = source.getWidth();
    const int imageHeight = source.getHeight();
    // The larger ratio makes the source cover both sides. For 4000 x 3000 onto 1000 x 500, f is
    // max(0.25, 0.167) = 0.25, the crop is 4000 x 2000 starting at (0, 500), and two halvings
    // reach 1000 x 500.
    const double f = juce::jmax(static_cast<double>(targetWidth) / imageWidth,
                                static_cast<double>(targetHeight) / imageHeight);
    // The limits keep rounding from giving an empty crop or one larger than the source.
    const int cropWidth = juce::jlimit(1, imageWidth, halfEven(targetWidth / f));
    const int cropHeight = juce::jlimit(1, imageHeight, halfEven(targetHeight / f));

    auto image = source.getClippedImage(
        {(imageWidth - cropWidth) / 2, (imageHeight - cropHeight) / 2, cropWidth, cropHeight});

    // Halving first keeps large reductions from skipping source pixels.
    while (image.getWidth() >= 2 * targetWidth && image.getHeight() >= 2)
        image = image.rescaled(image.getWidth() / 2, image.getHeight() / 2,
                               juce::Graphics::highResamplingQuality);

    return image.rescaled(targetWidth, targetHeight, juce::Graphics::highResamplingQuality);
}

juce::Image ScaledImageCache::get(const juce::String& resourceName, int width, int height)
{
    // A hit does not move its entry, so eviction goes by when a copy was made, not by its last
    // use.
    for (const auto& entry : entries)
        if (entry.width == width && entry.height == height && entry.name == resourceName)
            return entry.image;

    const auto& source = decodedResource(resourceName);
    auto scaled = coverScaled(source, width, height);

    if (entries.size() > maxEntries - 1)
        entries.pop_front();

    // Null results are stored too and take up an entry like the others.
    entries.push_back({resourceName, width, height, scaled});
    return scaled;
}

bool ScaledImageCache::contains(const juce::String& resourceName, int width, int height) const
{
    for (const auto& entry : entries)
        if (entry.width == width && entry.height == height && entry.name == resourceName)
            return true;
    return false;
}

ScaledImageCache& backdropCache()
{
    static ScaledImageCache cache;
    return cache;
}

void drawBackdrop(juce::Graphics& g, juce::Rectangle<float> area)
{
    // An 800 x 600 area at scale 2 fetches a 1600 x 1200 copy, which is then drawn back into 800 x
    // 600 units.
    const float pixelScale = juce::jmax(1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const int width = halfEven(static_cast<double>(area.getWidth() * pixelScale));
    const int height = halfEven(static_cast<double>(area.getHeight() * pixelScale));

    const auto image = backdropCache().get(backdropResource, width, height);
    if (!image.isValid())
        return;

    juce::Graphics::ScopedSaveState state(g);
    g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
    // Image drawing uses the context's current opacity, so a translucent colour set earlier would
    // otherwise fade the backdrop.
    g.setOpacity(1.0f);
    g.drawImage(image, area, juce::RectanglePlacement::stretchToFit);
}

} // namespace ambient
