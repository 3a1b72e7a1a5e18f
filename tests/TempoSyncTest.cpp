// Sync: grain lengths as note values of the tempo, and the Density engine's grains on a note grid that
// follows the song position (through jumps, loops and tempo changes) and runs free while stopped.
#include "GrainTestSignals.h"
#include "ProcessorTestSupport.h"
#include "tests/EngineViews.h"

#include "effect/TempoGrid.h"
#include "framework/timing/NoteValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

using namespace diriz_azurova;

namespace
{

int noteIndex(const char* text)
{
    const auto& sizes = rowOf(Param::sizeNote).choices;
    for (int i = 0; i < sizes.size; ++i)
        if (std::strcmp(sizes.texts[i], text) == 0)
            return i;
    ADD_FAILURE() << "no note value " << text;
    return 0;
}

GrainParameterValues synced()
{
    GrainParameterValues p;
    p.sync = 1.0f;
    p.sizeJitter = 0.0f;
    return p;
}

// One stretch of a host timeline: blocks of one size while the transport plays (from ppq at its first
// sample) or stands still.
struct Stretch
{
    int samples;
    bool playing;
    double ppq;
    double bpm;
};

// Feeds the stretches to the engine in blocks of blockSize (cut at each stretch's end) and returns the
// absolute samples where grains started. Every grain is shorter than the grid and every block shorter
// than a grain, so a voice starts at most once a block and is still playing at the block's end.
std::vector<int64_t> grainStarts(GrainEngine& engine, const GrainParameterValues& params,
                                 const std::vector<Stretch>& stretches, int blockSize, double sampleRate)
{
    grain_test::TestSignal signal;
    grain_test::StereoBlock block(blockSize);
    std::vector<int32_t> serials(numGrainVoices, 0);
    std::vector<int64_t> starts;

    for (const auto& stretch : stretches)
    {
        for (int done = 0; done < stretch.samples;)
        {
            const int n = std::min(blockSize, stretch.samples - done);
            ambient::Transport transport;
            transport.bpm = stretch.bpm;
            transport.isPlaying = stretch.playing;
            transport.ppqPosition = stretch.ppq + done * stretch.bpm / (60.0 * sampleRate);
            signal.fill(block.left.data(), block.right.data(), n);
            engine.process(block.left.data(), block.right.data(), n, params, transport);
            done += n;

            for (int k = 0; k < numGrainVoices; ++k)
            {
                const auto& v = inspect(engine).voice(k);
                if (v.serial != serials[static_cast<std::size_t>(k)])
                {
                    EXPECT_TRUE(v.active) << "a grain started and ended inside one block";
                    starts.push_back(inspect(engine).samplesProcessed() - v.age);
                    serials[static_cast<std::size_t>(k)] = v.serial;
                }
            }
        }
    }
    std::sort(starts.begin(), starts.end());
    return starts;
}

// What a drummer counts: a grain on the first sample at or after each grid line the song position
// passes while playing, worked out sample by sample.
std::vector<int64_t> expectedStarts(const std::vector<Stretch>& stretches, double gridBeats,
                                    double sampleRate)
{
    std::vector<int64_t> starts;
    int64_t at = 0;
    for (const auto& stretch : stretches)
    {
        const double beatsPerSample = stretch.bpm / (60.0 * sampleRate);
        for (int i = 0; i < stretch.samples; ++i, ++at)
        {
            const double position = stretch.ppq + i * beatsPerSample;
            const double line = std::floor(position / gridBeats) * gridBeats;
            if (position - line < beatsPerSample)
                starts.push_back(at);
        }
    }
    return starts;
}

} // namespace

TEST(TempoSync, NoteValuesGrowFromOneSixtyFourthToTwoBars)
{
    const auto& sizes = rowOf(Param::sizeNote).choices;
    const auto& grid = rowOf(Param::densityNote).choices;
    EXPECT_STREQ(sizes.texts[0], "1/64");
    EXPECT_STREQ(sizes.texts[sizes.size - 1], "2 bar");
    EXPECT_STREQ(grid.texts[grid.size - 1], "1/1");
    EXPECT_STREQ(sizes.texts[static_cast<int>(rowOf(Param::sizeNote).defaultValue)], "1/8");
    EXPECT_STREQ(grid.texts[static_cast<int>(rowOf(Param::densityNote).defaultValue)], "1/16");
    EXPECT_DOUBLE_EQ(ambient::noteValues[noteIndex("1/8 D")].beats, 0.75);
    EXPECT_DOUBLE_EQ(ambient::noteValues[noteIndex("1/8 T")].beats, 1.0 / 3.0);
    for (int i = 1; i < sizes.size; ++i)
        EXPECT_LT(ambient::noteValues[i - 1].beats, ambient::noteValues[i].beats) << sizes.texts[i];
}

// The vary menu and the tempo-synced lists are selections of one table: one length, one text.
TEST(TempoSync, EveryListSpellsALengthTheSameWay)
{
    const auto& sizes = rowOf(Param::sizeNote).choices;
    for (const auto& division : ambient::getNoteDivisions())
        for (int i = 0; i < sizes.size; ++i)
        {
            if (ambient::noteValues[i].beats == division.beats)
            {
                EXPECT_EQ(juce::String(sizes.texts[i]), division.name);
            }
        }
}

TEST(TempoSync, AnEighthAt120BpmIsExactly250Milliseconds)
{
    for (const double rate : {44100.0, 48000.0, 96000.0})
    {
        GrainEngine engine;
        auto params = synced();
        params.count = 1.0f;
        params.sizeNote = static_cast<float>(noteIndex("1/8"));
        params.size = 37.0f; // the millisecond knob has no say while synced
        engine.prepare(rate, params);

        grain_test::TestSignal signal;
        grain_test::run(engine, params, signal, static_cast<int>(rate * 0.3), 256);
        ASSERT_TRUE(inspect(engine).voice(0).active);
        EXPECT_EQ(inspect(engine).voice(0).length, static_cast<int32_t>(rate / 4)) << rate;
    }
}

TEST(TempoSync, GrainLengthFollowsTheTempoAndStopsAtFourSeconds)
{
    struct Case
    {
        const char* note;
        double bpm;
        int32_t samples; // at 48 kHz
    };
    const Case cases[] = {
        {"1/16", 90.0, 8000},     {"1/8 D", 120.0, 18000}, {"1/8 T", 120.0, 8000},
        {"2 bar", 120.0, 192000}, {"2 bar", 60.0, 192000}, // 8 s at 60 BPM: held to 4 s
        {"1/64", 999.0, 180},
    };
    for (const auto& c : cases)
    {
        const auto s = makeGrainSettings(
            [&]
            {
                auto p = synced();
                p.sizeNote = static_cast<float>(noteIndex(c.note));
                return p;
            }(),
            48000.0f, c.bpm);
        EXPECT_EQ(static_cast<int32_t>(s.syncLength), c.samples) << c.note << " at " << c.bpm;
    }
}

TEST(TempoSync, DensityGridStartsGrainsOnTheSixteenthsOfTheSong)
{
    constexpr double rate = 48000.0;
    auto params = synced();
    params.engine = 1.0f;
    params.count = 8.0f;
    params.densityNote = static_cast<float>(noteIndex("1/16"));
    params.sizeNote = static_cast<float>(noteIndex("1/32"));

    // Positions that fall between samples, so the expectation does not hang on the last bit.
    const std::vector<Stretch> timeline{
        {40000, true, 0.10003, 120.0},  // plays
        {25000, true, 17.30011, 120.0}, // jumps ahead
        {30000, true, 4.00007, 120.0},  // loops back
        {50000, true, 5.10013, 97.0},   // tempo change
    };
    // Sixteenths are 6000 samples apart at 120 BPM and 7422.7 at 97: 7 + 4 + 5 + 7 lines are passed.
    const auto expected = expectedStarts(timeline, 0.25, rate);
    ASSERT_EQ(expected.size(), 23u);

    for (const int blockSize : {64, 512, 37})
    {
        GrainEngine engine;
        engine.prepare(rate, params);
        EXPECT_EQ(grainStarts(engine, params, timeline, blockSize, rate), expected)
            << "blocks of " << blockSize;
    }
}

TEST(TempoSync, AGridLineOnTheFirstSampleStartsAGrainThere)
{
    auto params = synced();
    params.engine = 1.0f;
    params.densityNote = static_cast<float>(noteIndex("1/4"));
    params.sizeNote = static_cast<float>(noteIndex("1/16"));
    GrainEngine engine;
    engine.prepare(48000.0, params);

    // Bar 3 at 120 BPM: lines every 24000 samples from the first one.
    const auto starts = grainStarts(engine, params, {{100000, true, 8.0, 120.0}}, 500, 48000.0);
    EXPECT_EQ(starts, (std::vector<int64_t>{0, 24000, 48000, 72000, 96000}));
}

TEST(TempoSync, StoppedTheGridRunsFreeAtTheSameRate)
{
    constexpr double rate = 44100.0;
    auto params = synced();
    params.engine = 1.0f;
    params.densityNote = static_cast<float>(noteIndex("1/8 T"));
    params.sizeNote = static_cast<float>(noteIndex("1/16"));

    // Triplet eighths at 120 BPM: 7350 samples apart, from the first sample on; after playing, the
    // free grid goes on from the last line the song passed.
    GrainEngine engine;
    engine.prepare(rate, params);
    const auto stopped = grainStarts(engine, params, {{40000, false, 0.0, 120.0}}, 300, rate);
    EXPECT_EQ(stopped, (std::vector<int64_t>{0, 7350, 14700, 22050, 29400, 36750}));

    GrainEngine other;
    other.prepare(rate, params);
    const auto starts =
        grainStarts(other, params, {{10000, true, 1.0, 120.0}, {20000, false, 0.0, 120.0}}, 256, rate);
    // Playing from beat 1: lines at 0 and 7350; stopped at 10000, the grid goes on at 14700, 22050 ...
    EXPECT_EQ(starts, (std::vector<int64_t>{0, 7350, 14700, 22050, 29400}));
}

TEST(TempoSync, TheCountEngineKeepsItsMeaning)
{
    auto params = synced();
    params.count = 4.0f;
    params.sizeNote = static_cast<float>(noteIndex("1/16"));
    GrainEngine engine;
    engine.prepare(48000.0, params);
    grain_test::TestSignal signal;
    grain_test::run(engine, params, signal, 48000, 512);
    EXPECT_EQ(grain_test::activeVoices(engine), 4); // four voices back to back
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(inspect(engine).voice(k).length, 6000);
}

TEST(TempoSync, SyncOffSoundsAsBefore)
{
    // The synced controls are ignored while Sync is off: moving them changes no sample.
    auto run = [](float sizeNote, float densityNote, double bpm)
    {
        GrainParameterValues params;
        params.engine = 1.0f;
        params.sizeNote = sizeNote;
        params.densityNote = densityNote;
        GrainEngine engine;
        engine.prepare(48000.0, params);
        grain_test::TestSignal signal;
        std::vector<float> left;
        grain_test::StereoBlock block(512);
        ambient::Transport transport;
        transport.bpm = bpm;
        transport.isPlaying = true;
        transport.ppqPosition = 0.0;
        for (int b = 0; b < 100; ++b)
        {
            signal.fill(block.left.data(), block.right.data(), 512);
            engine.process(block.left.data(), block.right.data(), 512, params, transport);
            left.insert(left.end(), block.left.begin(), block.left.end());
            *transport.ppqPosition += 512 * bpm / (60.0 * 48000.0);
        }
        return left;
    };
    EXPECT_EQ(run(9.0f, 6.0f, 120.0), run(0.0f, 17.0f, 73.0));
}

TEST(TempoSync, UnusablePositionsAndTempiDoNotStopTheGrid)
{
    TempoGrid grid;
    grid.reset();
    for (const double ppq : {std::nan(""), 1.0e300, -1.0e300})
    {
        ambient::Transport t;
        t.isPlaying = true;
        t.ppqPosition = ppq;
        t.bpm = std::nan("");
        const auto countdown = grid.countdownAtBlockStart(0, t, 0.25, 48000.0);
        EXPECT_GE(countdown, 1);
        EXPECT_LE(countdown, 6001);
    }
}

TEST(TempoSync, AStateFromBeforeSyncLoadsWithSyncOffAndSoundsTheSame)
{
    // A project saved before the note values existed: it names none of them.
    const auto old = testing_support::stateBlobOf(
        R"(<PARAMS><PARAM id="count" value="5"/><PARAM id="engine" value="1"/><PARAM id="density" value="9"/></PARAMS>)");

    DirizAzurovaProcessor used;
    testing_support::setPlain(used, "sync", 1.0f);
    testing_support::setPlain(used, "sizeNote", 3.0f);
    testing_support::setPlain(used, "densityNote", 0.0f);
    used.setStateInformation(old.getData(), static_cast<int>(old.getSize()));
    EXPECT_EQ(testing_support::plainOf(used, "sync"), 0.0f);
    EXPECT_EQ(testing_support::plainOf(used, "sizeNote"), rowOf(Param::sizeNote).defaultValue);
    EXPECT_EQ(testing_support::plainOf(used, "densityNote"), rowOf(Param::densityNote).defaultValue);

    // It renders as a processor that never saw Sync.
    DirizAzurovaProcessor untouched;
    untouched.setStateInformation(old.getData(), static_cast<int>(old.getSize()));
    auto render = [](DirizAzurovaProcessor& processor)
    {
        processor.prepareToPlay(48000.0, 512);
        grain_test::TestSignal signal;
        juce::AudioBuffer<float> buffer(2, 512);
        juce::MidiBuffer midi;
        std::vector<float> out;
        for (int b = 0; b < 60; ++b)
        {
            signal.fill(buffer.getWritePointer(0), buffer.getWritePointer(1), 512);
            processor.processBlock(buffer, midi);
            out.insert(out.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + 512);
        }
        return out;
    };
    EXPECT_TRUE(render(used) == render(untouched));
    testing_support::pumpMessages();
}
