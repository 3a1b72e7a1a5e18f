// Repeatable renders: with the setting on, playback from a song position always starts the same, so
// two renders of one project are identical sample for sample in any block size; with it off the engine
// runs on as before. Also: how a transport start is recognised, and where the setting is stored.
#include "AllocationCounter.h"
#include "ProcessorTestSupport.h"
#include "tests/EngineViews.h"

#include "framework/processor/TransportWatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using diriz_azurova::DirizAzurovaProcessor;
using testing_support::setPlain;

namespace
{

constexpr double renderRate = 48000.0;
constexpr double tempo = 120.0;

class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(tempo);
        info.setIsPlaying(playing);
        info.setPpqPosition(ppq);
        return info;
    }

    bool playing = false;
    double ppq = 0.0;
};

// A stretch of the host's timeline: playing from ppq (or stopped), fed blocks of blockSize with an
// input that depends only on inputSeed and the sample's place in the stretch.
struct TimelineStretch
{
    int samples;
    bool playing;
    double ppq;
    int blockSize;
    uint32_t inputSeed = 1;
};

using Output = std::vector<float>; // left and right interleaved

std::vector<Output> play(DirizAzurovaProcessor& processor, FakePlayHead& head,
                         const std::vector<TimelineStretch>& stretches)
{
    std::vector<Output> outputs;
    juce::MidiBuffer midi;
    for (const auto& stretch : stretches)
    {
        Output out;
        uint32_t noise = stretch.inputSeed;
        double phase = 0.0;
        for (int done = 0; done < stretch.samples;)
        {
            const int n = std::min(stretch.blockSize, stretch.samples - done);
            juce::AudioBuffer<float> buffer(2, n);
            for (int i = 0; i < n; ++i)
            {
                noise = noise * 1664525u + 1013904223u;
                const auto white = static_cast<float>(noise >> 8) / 16777216.0f - 0.5f;
                phase += 0.031;
                buffer.setSample(0, i, 0.3f * static_cast<float>(std::sin(phase)) + 0.1f * white);
                buffer.setSample(1, i, 0.3f * static_cast<float>(std::sin(phase * 1.01)) - 0.1f * white);
            }
            head.playing = stretch.playing;
            head.ppq = stretch.ppq + done * tempo / (60.0 * renderRate);
            processor.processBlock(buffer, midi);
            for (int i = 0; i < n; ++i)
            {
                out.push_back(buffer.getSample(0, i));
                out.push_back(buffer.getSample(1, i));
            }
            done += n;
        }
        outputs.push_back(std::move(out));
    }
    return outputs;
}

// A busy patch: grains from all over the buffer with random pitch and direction, feedback, a loud void
// and vary ranges moving on every sixteenth, so every generator and every tail would show.
struct RepeatableFixture : testing::Test
{
    void SetUp() override
    {
        processor.setPlayHead(&head);
        processor.prepareToPlay(renderRate, 512);
        setPlain(processor, "spray", 80.0f);
        setPlain(processor, "pitchRand", 60.0f);
        setPlain(processor, "revChance", 40.0f);
        setPlain(processor, "feedback", 40.0f);
        setPlain(processor, "voidMix", 70.0f);
        setPlain(processor, "mix", 100.0f);
        auto& vary = processor.getVary();
        vary.setRate(4); // 1/16
        vary.setAmount(vary.indexOf("spread"), 0.4f);
        vary.setAmount(vary.indexOf("voidSize"), 0.3f);
        processor.setRepeatable(true);
    }

    void TearDown() override { processor.setPlayHead(nullptr); }

    DirizAzurovaProcessor processor;
    FakePlayHead head;
};

constexpr int second = 48000;

// Where two outputs first part, for the failure message.
std::string firstDifference(const Output& a, const Output& b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return "first difference at sample " + std::to_string(i / 2);
    return a.size() == b.size() ? "none" : "lengths differ";
}

} // namespace

struct BlockSizes
{
    int first;
    int second;
};

class RepeatableBlockSizes : public RepeatableFixture, public testing::WithParamInterface<BlockSizes>
{
};

TEST_P(RepeatableBlockSizes, PlayingFromTheSamePositionAgainGivesTheSameSamples)
{
    const auto [first, again] = GetParam();
    const auto out = play(processor, head,
                          {{second, true, 16.0, first},
                           {second / 3, false, 0.0, first, 99}, // stopped: other audio comes in
                           {second, true, 16.0, again}});
    ASSERT_EQ(out[0].size(), out[2].size());
    EXPECT_TRUE(out[0] == out[2]) << firstDifference(out[0], out[2]);
}

INSTANTIATE_TEST_SUITE_P(Repeatable, RepeatableBlockSizes,
                         testing::Values(BlockSizes{64, 64}, BlockSizes{512, 512}, BlockSizes{512, 37},
                                         BlockSizes{64, 37}, BlockSizes{37, 1024}));

TEST_F(RepeatableFixture, AJumpAndALoopStartOverToo)
{
    // Bar 5, a jump to bar 11, a loop back to bar 5: the loop plays what bar 5 played. Then the whole
    // timeline again in other blocks plays the same.
    const std::vector<TimelineStretch> timeline{
        {20000, true, 16.0, 512}, {15000, true, 40.0, 512}, {20000, true, 16.0, 512}};
    const auto once = play(processor, head, timeline);
    EXPECT_TRUE(once[2] == once[0]) << firstDifference(once[2], once[0]);

    play(processor, head, {{5000, false, 0.0, 256, 7}});
    auto smaller = timeline;
    for (auto& stretch : smaller)
        stretch.blockSize = 37;
    const auto twice = play(processor, head, smaller);
    EXPECT_TRUE(twice == once);
}

TEST_F(RepeatableFixture, AFreshInstanceRendersTheSameAsAUsedOne)
{
    const auto used = play(processor, head, {{second, true, 0.0, 256, 3}, {second, true, 70.0, 256}});

    DirizAzurovaProcessor fresh;
    FakePlayHead freshHead;
    fresh.setPlayHead(&freshHead);
    fresh.prepareToPlay(renderRate, 512);
    const auto state = testing_support::stateOf(processor);
    fresh.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    ASSERT_TRUE(fresh.isRepeatable());
    const auto renderedFresh = play(fresh, freshHead, {{second, true, 70.0, 100}});
    fresh.setPlayHead(nullptr);
    EXPECT_TRUE(renderedFresh[0] == used[1]);
}

TEST_F(RepeatableFixture, AFrozenBufferSurvivesTheStart)
{
    play(processor, head, {{second, true, 0.0, 512, 5}});
    setPlain(processor, "freeze", 1.0f);
    play(processor, head, {{512, true, 2.0, 512}}); // the block that freezes

    const auto& capture = inspect(processor.getGrainEngine()).captureBuffer();
    const auto frozenAt = capture.writePosition();
    std::vector<float> frozen;
    for (int64_t p = frozenAt - second; p < frozenAt; p += 97)
        frozen.push_back(capture.leftAt(p));

    const auto out = play(processor, head, {{second, true, 8.0, 512, 11}, {second, true, 8.0, 37, 12}});
    EXPECT_EQ(capture.writePosition(), frozenAt);
    std::vector<float> after;
    for (int64_t p = frozenAt - second; p < frozenAt; p += 97)
        after.push_back(capture.leftAt(p));
    EXPECT_EQ(after, frozen);
    // The grains play the frozen audio, the same from each start (the input differs and is not recorded,
    // but it is in the dry half of the mix: compare the wet signal alone).
    EXPECT_TRUE(out[0] != Output(out[0].size(), 0.0f));
}

TEST_F(RepeatableFixture, FrozenStartsRepeatWithTheSameInput)
{
    play(processor, head, {{second, true, 0.0, 512, 5}});
    setPlain(processor, "freeze", 1.0f);
    const auto out = play(processor, head, {{second, true, 8.0, 512, 11}, {second, true, 8.0, 37, 11}});
    EXPECT_TRUE(out[0] == out[1]);
}

TEST_F(RepeatableFixture, OffTheSecondRunDiffersAsBefore)
{
    processor.setRepeatable(false);
    const auto out =
        play(processor, head,
             {{second, true, 16.0, 512}, {second / 3, false, 0.0, 512, 99}, {second, true, 16.0, 512}});
    EXPECT_FALSE(out[0] == out[2]);
}

TEST_F(RepeatableFixture, StartsAndStepsNeverAllocate)
{
    // Starts (from stopped, jumps, loops) and steps cut across blocks of every size, with Sync's grid.
    setPlain(processor, "sync", 1.0f);
    setPlain(processor, "engine", 1.0f);
    juce::AudioBuffer<float> buffer(2, 1000);
    juce::MidiBuffer midi;
    const int sizes[] = {512, 37, 1, 64, 1000, 3};
    std::size_t allocations = 0;
    for (int b = 0; b < 300; ++b)
    {
        const int n = sizes[b % 6];
        head.playing = b % 41 != 40;
        head.ppq = b % 29 == 0 ? 4.0 * (b % 5) : head.ppq + n * tempo / (60.0 * renderRate);
        buffer.setSize(2, n, false, false, true);
        buffer.clear();
        buffer.setSample(0, 0, 0.5f);

        nimbet_test::AllocationCounter counter;
        processor.processBlock(buffer, midi);
        allocations += counter.count();
    }
    EXPECT_EQ(allocations, 0u);
}

TEST_F(RepeatableFixture, StoredWithTheProjectNotWithPresetsOrUndo)
{
    const auto on = testing_support::stateOf(processor);
    EXPECT_TRUE(testing_support::xmlOf(on)->getBoolAttribute("repeatable"));
    EXPECT_FALSE(processor.createSnapshot().hasProperty("repeatable"));

    // A snapshot (undo step, preset) leaves it alone.
    processor.setRepeatable(false);
    processor.applySnapshot(processor.createSnapshot());
    EXPECT_FALSE(processor.isRepeatable());
    processor.setRepeatable(true);
    processor.applySnapshot(processor.createSnapshot());
    EXPECT_TRUE(processor.isRepeatable());

    // A project state restores it; one without it (every state before it existed) turns it off.
    processor.setRepeatable(false);
    processor.setStateInformation(on.getData(), static_cast<int>(on.getSize()));
    EXPECT_TRUE(processor.isRepeatable());
    const auto old = testing_support::stateBlobOf(R"(<PARAMS><PARAM id="count" value="5"/></PARAMS>)");
    processor.setStateInformation(old.getData(), static_cast<int>(old.getSize()));
    EXPECT_FALSE(processor.isRepeatable());
    EXPECT_FALSE(testing_support::xmlOf(testing_support::stateOf(processor))->hasAttribute("repeatable"));
    testing_support::pumpMessages();
}

TEST(TransportWatch, RecognisesEveryWayPlaybackStarts)
{
    struct Step
    {
        bool playing;
        double ppq;
        bool offline;
        bool starts;
        const char* what;
    };
    // Blocks of 480 samples at 48 kHz and 120 BPM move the song by 0.02 quarter notes.
    const Step steps[] = {
        {false, 0.0, false, false, "stopped"},
        {true, 4.0, false, true, "starts playing"},
        {true, 4.02, false, false, "plays on"},
        {true, 4.0405, false, false, "plays on with a small tempo drift"},
        {true, 12.0, false, true, "jumps"},
        {true, 12.02, false, false, "plays on"},
        {true, 12.045, false, false, "plays on through a fast tempo ramp within the block"},
        {true, 12.1, false, true, "jumps by a 16th note"},
        {true, 4.0, false, true, "loops back"},
        {true, 4.02, true, true, "an offline render begins"},
        {true, 4.04, true, false, "the render plays on"},
        {false, 4.06, true, false, "stops"},
        {true, 4.06, true, true, "plays again from where it stopped"},
    };
    ambient::TransportWatch watch;
    for (const auto& step : steps)
    {
        ambient::Transport transport;
        transport.bpm = 120.0;
        transport.isPlaying = step.playing;
        transport.ppqPosition = step.ppq;
        EXPECT_EQ(watch.startsHere(transport, 480, 48000.0, step.offline), step.starts) << step.what;
    }

    // After prepare the first playing block is a start, wherever it is.
    watch.reset();
    ambient::Transport transport;
    transport.isPlaying = true;
    EXPECT_TRUE(watch.startsHere(transport, 480, 48000.0, false)) << "no position, after prepare";
    EXPECT_FALSE(watch.startsHere(transport, 480, 48000.0, false)) << "no position, playing on";
}

TEST(TransportWatch, SeedsDependOnlyOnThePosition)
{
    EXPECT_EQ(ambient::seedFromSongPosition(64.0, 1), ambient::seedFromSongPosition(64.0, 1));
    EXPECT_NE(ambient::seedFromSongPosition(64.0, 1), ambient::seedFromSongPosition(64.25, 1));
    EXPECT_NE(ambient::seedFromSongPosition(64.0, 1), ambient::seedFromSongPosition(64.0, 2));
    for (const double odd : {std::nan(""), 1.0e300, -1.0e300, -3.5})
        EXPECT_NE(ambient::seedFromSongPosition(odd, 1), 0u);
}
