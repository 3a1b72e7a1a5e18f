// The grain monitor: when it repaints, what its background cache keeps, and where things land on screen.
#include "effect/GrainMonitor.h"
#include "GrainTestSignals.h"
#include "effect/DirizAzurovaProcessor.h"
#include "effect/GrainMonitorDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace diriz_azurova;

namespace
{
constexpr int width = 400;
constexpr int height = 48; // one unit per pixel: plot from x 22 to 392, y 6 to 42, centre 24

struct MonitorFixture : ::testing::Test
{
    std::unique_ptr<GrainMonitorFeed> feed = std::make_unique<GrainMonitorFeed>();

    void SetUp() override { feed->prepare(48000.0f); }

    void completeBins(int count)
    {
        for (int i = 0; i < count * feed->samplesInBin(); ++i)
            feed->addFrame(0.4f, -0.2f);
    }

    static GrainSnapshotValues grain(float readAge, float startAge, float progress, float pan = 0.0f,
                                     float peak = 0.0f)
    {
        GrainSnapshotValues v;
        v.readAge = readAge;
        v.startAge = startAge;
        v.progress = progress;
        v.pan = pan;
        v.peak = peak;
        v.flags = GrainSnapshot::flagActive;
        v.serial = 7;
        return v;
    }

    juce::Image paint(GrainMonitor& monitor, float scale = 1.0f)
    {
        juce::Image image(juce::Image::ARGB, juce::roundToInt(static_cast<float>(width) * scale),
                          juce::roundToInt(static_cast<float>(height) * scale), true);
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        monitor.paint(g);
        return image;
    }

    juce::Image paintFeed()
    {
        GrainMonitor monitor(*feed);
        monitor.setSize(width, height);
        return paint(monitor);
    }
};

float brightness(const juce::Image& image, int x, int y)
{
    const auto c = image.getPixelAt(x, y);
    return (static_cast<float>(c.getRed()) + static_cast<float>(c.getGreen()) +
            static_cast<float>(c.getBlue())) /
           3.0f;
}

// The brightest pixel of the 3 x 3 block around (x, y): a small dot rarely covers one pixel whole.
float peakBrightness(const juce::Image& image, int x, int y)
{
    float best = 0.0f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            best = std::max(best, brightness(image, x + dx, y + dy));
    return best;
}

// The bars painted straight with their gradient, as the monitor's cached fill must look.
void drawBars(juce::Graphics& g, const monitor::PlotArea& area, const GrainMonitorFeed& feed,
              std::vector<float>& columns)
{
    monitor::ColumnBars bars;
    monitor::columnBars(area, feed, columns, bars);
    if (bars.bars.isEmpty())
        return;
    g.setGradientFill(monitor::barGradient(area));
    g.fillRectList(bars.bars);
    monitor::drawCentreLine(g, bars);
}

// One grain with sprites of its own, as if no other grain had been drawn before it.
void drawLoneGrain(juce::Graphics& g, const monitor::PlotArea& area, const GrainSnapshotValues& grain)
{
    monitor::GrainLights lights;
    monitor::drawGrain(g, area, grain, lights);
}
} // namespace

TEST_F(MonitorFixture, PlotAreaLeavesTheGutterAndMargins)
{
    const auto a = monitor::plotArea(400.0f, 48.0f);
    EXPECT_FLOAT_EQ(a.left, 22.0f);
    EXPECT_FLOAT_EQ(a.top, 6.0f);
    EXPECT_FLOAT_EQ(a.right(), 392.0f);
    EXPECT_FLOAT_EQ(a.centre(), 24.0f);

    // Too narrow for anything: every size stays non-negative.
    const auto tiny = monitor::plotArea(5.0f, 48.0f);
    EXPECT_GE(tiny.width, 0.0f);
    EXPECT_FLOAT_EQ(tiny.width, 0.0f);
}

// Frames repaint only the live area, so everything the live layers draw must land inside it: grains
// at the corners of the plot with the largest light, the buffer bars and the now marker.
TEST_F(MonitorFixture, LiveLayersStayInsideTheRepaintedArea)
{
    for (const float s : {0.6f, 1.0f, 2.5f})
    {
        const float w = static_cast<float>(width) * s, h = static_cast<float>(height) * s;
        const auto live = monitor::liveArea(w, h);
        const auto area = monitor::plotArea(w, h);

        juce::Image image(juce::Image::ARGB, juce::roundToInt(w), juce::roundToInt(h), true);
        {
            juce::Graphics g(image);
            completeBins(256);
            std::vector<float> columns;
            drawBars(g, area, *feed, columns);
            monitor::drawNowMarker(g, area, true);
            for (const float age : {0.0f, 7.5f})
                for (const float pan : {-1.0f, 1.0f})
                    drawLoneGrain(g, area, grain(age, age + 0.3f, 0.5f, pan, 1.0f));
        }

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                if (!live.contains(x, y))
                {
                    ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << ", " << y << " at " << s;
                }
            }
    }
}

TEST_F(MonitorFixture, BarsAreDrawnAgainOnlyWhenABinArrives)
{
    GrainMonitor monitor(*feed);
    monitor.setSize(width, height);
    completeBins(10);

    paint(monitor);
    paint(monitor);
    EXPECT_EQ(monitor.barLayerBuilds(), 1);

    completeBins(1);
    const auto withNewBin = paint(monitor);
    EXPECT_EQ(monitor.barLayerBuilds(), 2);

    // The cached layer draws what a fresh monitor draws.
    GrainMonitor fresh(*feed);
    fresh.setSize(width, height);
    const auto reference = paint(fresh);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            ASSERT_EQ(withNewBin.getPixelAt(x, y), reference.getPixelAt(x, y)) << x << ", " << y;
}

TEST_F(MonitorFixture, BarsCutOutOfTheFillLookLikeBarsFilledOneByOne)
{
    // Levels that rise and fall, so bars of every height show, and fractional edges at 1.5.
    for (int bin = 0; bin < 200; ++bin)
    {
        const float level = 0.05f + 0.6f * std::abs(std::sin(0.11f * static_cast<float>(bin)));
        for (int i = 0; i < feed->samplesInBin(); ++i)
            feed->addFrame(level, -level);
    }

    for (const float scale : {1.0f, 1.5f, 2.0f})
    {
        GrainMonitor monitor(*feed);
        monitor.setSize(width, height);
        const auto cut = paint(monitor, scale);

        juce::Image filled(juce::Image::ARGB, cut.getWidth(), cut.getHeight(), true);
        {
            juce::Graphics g(filled);
            g.drawImageAt(monitor.backgroundImage(), 0, 0);
            g.addTransform(juce::AffineTransform::scale(scale));
            const auto area = monitor::plotArea(static_cast<float>(width), static_cast<float>(height));
            std::vector<float> columns;
            drawBars(g, area, *feed, columns);
            monitor::drawNowMarker(g, area, false);
        }

        int worst = 0;
        for (int y = 0; y < cut.getHeight(); ++y)
            for (int x = 0; x < cut.getWidth(); ++x)
            {
                const auto a = cut.getPixelAt(x, y);
                const auto b = filled.getPixelAt(x, y);
                worst =
                    std::max({worst, std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                              std::abs(a.getBlue() - b.getBlue()), std::abs(a.getAlpha() - b.getAlpha())});
            }
        EXPECT_LE(worst, 2) << "scale " << scale;
    }
}

TEST_F(MonitorFixture, EachGrainStaysInsideItsBounds)
{
    const auto area = monitor::plotArea(static_cast<float>(width), static_cast<float>(height));
    const GrainSnapshotValues cases[] = {
        grain(1.0f, 1.3f, 0.5f, 0.0f, 1.0f), grain(3.0f, 2.5f, 0.8f, -1.0f, 0.2f),
        grain(0.05f, 0.2f, 0.01f, 1.0f, 0.6f), grain(6.9f, 7.4f, 0.4f, 0.5f, 1.0f)};

    for (const auto& g0 : cases)
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        {
            juce::Graphics g(image);
            drawLoneGrain(g, area, g0);
        }
        const auto bounds = monitor::grainBounds(area, g0).getSmallestIntegerContainer();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                if (!bounds.contains(x, y))
                {
                    ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << ", " << y;
                }
            }
    }
}

// The lights come from a cache kept across frames and grains: what was drawn before (a faint colour
// left as the current fill, another unit) must not change how the next grain's light looks.
TEST_F(MonitorFixture, CachedLightsLookTheSameWhateverWasDrawnBefore)
{
    // Too short for a trail: its read-so-far line leaves a faint colour as the current fill.
    const auto faint = grain(1.0f, 1.005f, 0.5f, 0.0f, 1.0f);
    const auto next = grain(4.2f, 4.2f, 0.0f, 0.7f, 0.6f);

    for (const float scale : {1.0f, 2.0f})
    {
        const auto area = monitor::plotArea(static_cast<float>(width), static_cast<float>(height));
        const auto picture = [scale](const std::function<void(juce::Graphics&)>& draw)
        {
            juce::Image image(juce::Image::ARGB, juce::roundToInt(static_cast<float>(width) * scale),
                              juce::roundToInt(static_cast<float>(height) * scale), true);
            juce::Graphics g(image);
            g.addTransform(juce::AffineTransform::scale(scale));
            draw(g);
            return image;
        };

        monitor::GrainLights shared;
        // Built first at another unit, so the cache must start afresh for this one.
        picture([&](juce::Graphics& g)
                { monitor::drawGrain(g, monitor::plotArea(width * 2.0f, height * 2.0f), next, shared); });
        const auto together = picture(
            [&](juce::Graphics& g)
            {
                monitor::drawGrain(g, area, faint, shared);
                monitor::drawGrain(g, area, next, shared);
            });
        const auto apart = picture(
            [&](juce::Graphics& g)
            {
                drawLoneGrain(g, area, faint);
                juce::Graphics::ScopedSaveState state(g);
                g.setColour(juce::Colours::black);
                drawLoneGrain(g, area, next);
            });

        for (int y = 0; y < together.getHeight(); ++y)
            for (int x = 0; x < together.getWidth(); ++x)
                ASSERT_EQ(together.getPixelAt(x, y), apart.getPixelAt(x, y))
                    << x << ", " << y << " at " << scale;
    }
}

// Between two bins only the grains move: a frame repaints where they were and where they are.
TEST_F(MonitorFixture, FramesWithoutNewBinsRepaintOnlyTheGrains)
{
    GrainMonitor monitor(*feed);
    monitor.setSize(width, height);
    completeBins(20);
    feed->storeRecord(3, grain(1.0f, 1.2f, 0.3f));
    monitor.advanceFrame(1.0 / 60.0);
    const auto live = monitor::liveArea(static_cast<float>(width), static_cast<float>(height));
    EXPECT_EQ(monitor.lastFrameArea(), live);

    const auto area = monitor::plotArea(static_cast<float>(width), static_cast<float>(height));
    const auto before = monitor::grainBounds(area, grain(1.0f, 1.2f, 0.3f)).getSmallestIntegerContainer();
    feed->storeRecord(3, grain(0.9f, 1.2f, 0.4f));
    const auto after = monitor::grainBounds(area, grain(0.9f, 1.2f, 0.4f)).getSmallestIntegerContainer();
    monitor.advanceFrame(1.0 / 60.0);

    const auto repainted = monitor.lastFrameArea();
    EXPECT_TRUE(repainted.contains(before));
    EXPECT_TRUE(repainted.contains(after));
    EXPECT_LT(repainted.getWidth(), live.getWidth() / 4);

    // A new bin shifts the bars: the whole live area again.
    completeBins(1);
    feed->storeRecord(3, grain(0.8f, 1.2f, 0.5f));
    monitor.advanceFrame(1.0 / 60.0);
    EXPECT_EQ(monitor.lastFrameArea(), live);
}

TEST_F(MonitorFixture, SignatureFollowsEverythingThatIsDrawnAndNothingElse)
{
    feed->storeRecord(3, grain(1.0f, 1.2f, 0.3f));
    const double base = monitor::signatureOf(*feed);
    EXPECT_NEAR(base, 7 * 0.001 + 0.3 + 1.0, 1.0e-6);

    struct Case
    {
        const char* what;
        std::function<void(GrainMonitorFeed&)> change;
        bool moves;
    };
    const Case cases[] = {
        {"a grain progresses", [](auto& f) { f.storeRecord(3, grain(1.0f, 1.2f, 0.31f)); }, true},
        {"a grain reads elsewhere", [](auto& f) { f.storeRecord(3, grain(1.05f, 1.2f, 0.3f)); }, true},
        {"a voice starts a new grain",
         [](auto& f)
         {
             auto v = grain(1.0f, 1.2f, 0.3f);
             v.serial = 8;
             f.storeRecord(3, v);
         },
         true},
        {"another grain starts", [](auto& f) { f.storeRecord(9, grain(2.0f, 2.0f, 0.0f)); }, true},
        {"the grain ends",
         [](auto& f)
         {
             auto v = grain(1.0f, 1.2f, 0.3f);
             v.flags = 0;
             f.storeRecord(3, v);
         },
         true},
        {"a bin completes",
         [](auto& f)
         {
             for (int i = 0; i < f.samplesInBin(); ++i)
                 f.addFrame(0.1f, 0.1f);
         },
         true},
        {"freeze", [](auto& f) { f.storeFlags(true, false); }, true},
        {"reverse alone", [](auto& f) { f.storeFlags(false, true); }, false},
        {"a bin half filled", [](auto& f) { f.addFrame(0.9f, 0.9f); }, false},
        {"an idle voice's record",
         [](auto& f)
         {
             auto v = grain(4.0f, 4.0f, 0.5f);
             v.flags = 0;
             f.storeRecord(20, v);
         },
         false},
    };
    for (const auto& c : cases)
    {
        auto copy = std::make_unique<GrainMonitorFeed>();
        copy->prepare(48000.0f);
        copy->storeRecord(3, grain(1.0f, 1.2f, 0.3f));
        c.change(*copy);
        EXPECT_EQ(monitor::signatureOf(*copy) != base, c.moves) << c.what;
    }
}

TEST_F(MonitorFixture, RepaintsOnlyWhenTheSignatureMoves)
{
    GrainMonitor monitor(*feed);
    monitor.setSize(width, height);

    monitor.advanceFrame(1.0 / 60.0); // the first frame always draws
    EXPECT_EQ(monitor.repaintsRequested(), 1);

    for (int i = 0; i < 200; ++i) // idle: a prepared engine with nothing playing
        monitor.advanceFrame(1.0 / 60.0);
    EXPECT_EQ(monitor.repaintsRequested(), 1);

    feed->storeRecord(0, grain(0.5f, 0.5f, 0.1f));
    monitor.advanceFrame(1.0 / 60.0);
    monitor.advanceFrame(1.0 / 60.0);
    EXPECT_EQ(monitor.repaintsRequested(), 2);

    completeBins(1);
    monitor.advanceFrame(1.0 / 60.0);
    EXPECT_EQ(monitor.repaintsRequested(), 3);

    // Frozen with a grain parked: the picture stands still, so no more repaints.
    feed->storeFlags(true, false);
    monitor.advanceFrame(1.0 / 60.0);
    for (int i = 0; i < 50; ++i)
        monitor.advanceFrame(1.0 / 60.0);
    EXPECT_EQ(monitor.repaintsRequested(), 4);
}

TEST_F(MonitorFixture, BackgroundIsRebuiltOnSizeOrPixelScaleChangeOnly)
{
    GrainMonitor monitor(*feed);
    monitor.setSize(width, height);
    paint(monitor);
    paint(monitor);
    feed->storeRecord(0, grain(0.5f, 0.5f, 0.1f));
    completeBins(5);
    paint(monitor);
    EXPECT_EQ(monitor.backgroundBuilds(), 1);
    EXPECT_EQ(monitor.backgroundImage().getWidth(), width);

    monitor.setSize(300, height);
    paint(monitor);
    paint(monitor);
    EXPECT_EQ(monitor.backgroundBuilds(), 2);

    // A display at twice the density gets an image with twice the pixels.
    paint(monitor, 2.0f);
    paint(monitor, 2.0f);
    EXPECT_EQ(monitor.backgroundBuilds(), 3);
    EXPECT_EQ(monitor.backgroundImage().getWidth(), 600);
    EXPECT_EQ(monitor.backgroundImage().getHeight(), 96);
}

TEST_F(MonitorFixture, NowMarkerSitsAtTheRightEdgeAndTurnsRoseWhenFrozen)
{
    const auto recording = paintFeed();
    const auto line = recording.getPixelAt(391, 30);
    EXPECT_GT(brightness(recording, 391, 30), brightness(recording, 380, 30) + 80.0f);
    EXPECT_LT(line.getBlue(), line.getGreen()); // amber

    feed->storeFlags(true, false);
    const auto frozen = paintFeed();
    const auto rose = frozen.getPixelAt(391, 30);
    EXPECT_GT(brightness(frozen, 391, 30), brightness(frozen, 380, 30) + 80.0f);
    EXPECT_GE(rose.getBlue() + 4, rose.getGreen()); // rose: blue about as strong as green
    EXPECT_GT(rose.getRed(), rose.getGreen() + 40);
}

TEST_F(MonitorFixture, GrainHeadIsDrawnWhereTheGrainReads)
{
    struct Case
    {
        float readAge, pan;
        int x, y;
    };
    // Half of the 7 s span lands mid-plot; beyond 7 s sticks to the left edge; pan +1 is 0.4 × 36 lower.
    const Case cases[] = {
        {3.5f, 0.0f, 207, 24}, {10.0f, 0.0f, 22, 24}, {0.5f, 1.0f, 366, 38}, {1.75f, -1.0f, 299, 10}};
    const auto empty = paintFeed();
    for (const auto& c : cases)
    {
        feed->storeRecord(5, grain(c.readAge, c.readAge, 0.0f, c.pan));
        const auto drawn = paintFeed();
        EXPECT_GT(peakBrightness(drawn, c.x, c.y), peakBrightness(empty, c.x, c.y) + 60.0f)
            << c.readAge << " " << c.pan;
        // Nothing lands well away from it.
        EXPECT_NEAR(brightness(drawn, c.x > 200 ? c.x - 40 : c.x + 40, c.y),
                    brightness(empty, c.x > 200 ? c.x - 40 : c.x + 40, c.y), 2.0f);
    }
}

TEST_F(MonitorFixture, TrailPointsInTheReadingDirection)
{
    const auto empty = paintFeed();
    // Forward: started 3 s back, now 2 s back (x 286), trail to the left of the head.
    feed->storeRecord(0, grain(2.0f, 3.0f, 0.5f, 0.0f, 0.5f));
    const auto forward = paintFeed();
    EXPECT_GT(brightness(forward, 270, 24), brightness(empty, 270, 24) + 10.0f);
    // Backwards: started 1 s back, now 2 s back, trail to the right of the head.
    feed->storeRecord(0, grain(2.0f, 1.0f, 0.5f, 0.0f, 0.5f));
    const auto backward = paintFeed();
    EXPECT_GT(brightness(backward, 302, 24), brightness(empty, 302, 24) + 10.0f);
    EXPECT_LT(brightness(backward, 270, 24), brightness(forward, 270, 24));
}

TEST_F(MonitorFixture, BufferBarsGrowFromTheRightAsBinsArrive)
{
    completeBins(1); // one bin: nothing drawn yet
    const auto one = paintFeed();
    const auto empty = []
    {
        auto f = std::make_unique<GrainMonitorFeed>();
        f->prepare(48000.0f);
        GrainMonitor m(*f);
        m.setSize(width, height);
        juce::Image image(juce::Image::ARGB, width, height, true);
        juce::Graphics g(image);
        m.paint(g);
        return image;
    }();
    for (int x = 22; x < 380; ++x)
        EXPECT_NEAR(brightness(one, x, 20), brightness(empty, x, 20), 1.0f) << x;

    completeBins(127); // half the span: bars only in the right half
    const auto half = paintFeed();
    float changedRight = 0.0f, changedLeft = 0.0f;
    for (int x = 215; x < 385; ++x)
        changedRight += std::abs(brightness(half, x, 20) - brightness(empty, x, 20));
    for (int x = 25; x < 195; ++x)
        changedLeft += std::abs(brightness(half, x, 20) - brightness(empty, x, 20));
    EXPECT_GT(changedRight, 100.0f);
    EXPECT_LT(changedLeft, 10.0f);
}

// Fed by a running processor: grains show, and NIMBET_MONITOR_PNG=path writes the picture for a look.
TEST(GrainMonitorLive, DrawsTheGrainsOfARunningProcessor)
{
    DirizAzurovaProcessor processor;
    processor.prepareToPlay(48000.0, 512);
    GrainMonitor monitor(processor);
    monitor.setSize(640, 48);

    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    grain_test::TestSignal signal;
    monitor.advanceFrame(1.0 / 60.0);
    const double before = monitor.lastSignature();
    for (int b = 0; b < 48000 * 5 / 512; ++b)
    {
        signal.fill(buffer.getWritePointer(0), buffer.getWritePointer(1), 512);
        processor.processBlock(buffer, midi);
    }
    monitor.advanceFrame(1.0 / 60.0);
    EXPECT_NE(monitor.lastSignature(), before);

    const auto& feed = processor.getGrainEngine().monitorFeed();
    int active = 0;
    for (int i = 0; i < numGrainVoices; ++i)
        active += (feed.record(i).flags & GrainSnapshot::flagActive) != 0 ? 1 : 0;
    EXPECT_GT(active, 0);
    EXPECT_GT(feed.completedBins(), 150);

    const float scale = 2.0f;
    juce::Image image(juce::Image::ARGB, 1280, 96, true);
    {
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        monitor.paint(g);
    }
    if (const char* path = std::getenv("NIMBET_MONITOR_PNG"))
    {
        juce::File file(path);
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(image, out);
    }
}
