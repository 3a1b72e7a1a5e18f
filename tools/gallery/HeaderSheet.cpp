// The header band over the backdrop at the editor widths where its content changes: tagline from
// 900 design units, the full brand from 680, the bare mark below.

#include "Gallery.h"

#include "toolkit/HeaderPainter.h"
#include "toolkit/Palette.h"

#include "BinaryData.h"

namespace
{
// Paints the header band over a backdrop picture at several widths and scales, followed by the
// brand drawings alone. None of these are components, so each cell gets a painter function instead
// of a control. header() returns such a painter, which shares the one backdrop image loaded here
// on first use and kept from then on.
const juce::Image& backdrop()
{
    static const juce::Image image =
        juce::ImageCache::getFromMemory(BinaryData::backdrop_jpg, BinaryData::backdrop_jpgSize);
    return image;
}

// The top of an editor of this width at scale s: backdrop, then the header band.
gallery::Painter header(float scale, float compact = 0.0f)
{
    // Captures by value, because the painter is called after header() has returned.
    return [scale, compact](juce::Graphics& g, juce::Rectangle<float> area)
    {
        // Filled first so the band still has a background when the image could not be loaded.
        g.setColour(vx::colours::background);
        g.fillRect(area);
        // The image keeps its proportions while covering the area. It is pinned to the top left,
        // so any excess falls to the right or below.
        if (backdrop().isValid())
            g.drawImage(backdrop(), area,
                        juce::RectanglePlacement::fillDestination | juce::RectanglePlacement::xLeft |
                            juce::RectanglePlacement::yTop);
        vx::drawHeader(g, area, scale, compact);
    };
}

void buildHeaderSheet(gallery::Board& board)
{
    board.heading("Scale 1");
    board.paintCell(1700, 36, "1700: tagline and brand", header(1.0f));
    board.paintCell(900, 36, "900: tagline and brand", header(1.0f));
    board.paintCell(800, 36, "800: no tagline", header(1.0f));
    board.paintCell(660, 36, "660: the mark alone", header(1.0f));
    board.paintCell(800, 36, "800, compact: product name only", header(1.0f, 1.0f));

    board.heading("Scale 2 (thresholds on the design width)");
    // The thresholds use pixels divided by scale: 1700 / 2 = 850, under the 900 the tagline needs,
    // although the same 1700 px shows it at scale 1. The height doubles as well, from 36 to 72.
    board.paintCell(1700, 72, "1700 at scale 2, design 850: no tagline", header(2.0f));
    board.paintCell(1320, 72, "1320 at scale 2, design 660: the mark alone", header(2.0f));

    board.heading("Brand");
    board.paintCell(220, 20, "drawBrand at 14",
                    [](juce::Graphics& g, juce::Rectangle<float> area)
                    {
                        // A strip 14 high centred in the 20 high cell leaves 3 px above and below.
                        vx::drawBrand(g, area.withSizeKeepingCentre(area.getWidth(), 14.0f),
                                      vx::colours::textOnDark, juce::Justification::centred);
                    });
    board.paintCell(110, 20, "squeezed into 110",
                    [](juce::Graphics& g, juce::Rectangle<float> area)
                    {
                        vx::drawBrand(g, area.withSizeKeepingCentre(area.getWidth(), 14.0f),
                                      vx::colours::textOnDark, juce::Justification::centredLeft);
                    });
    board.paintCell(140, 60, "mark at 60",
                    [](juce::Graphics& g, juce::Rectangle<float> area)
                    { vx::drawBrandMark(g, area, vx::colours::brandMark); });
}

const gallery::RegisterSheet headerSheet{"header", &buildHeaderSheet};
} // namespace
