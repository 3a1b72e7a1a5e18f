/*
 * Checks the engine that shifts parameter values by random offsets in time with the beat. Each
 * block, step finds the current slot from the host position or, when the host is stopped, from
 * counted samples; a changed slot draws new targets, and the offsets glide towards them. apply
 * then adds range times offset to the normalised value. Slot, targets and glide sit in a VaryClock
 * that the caller owns, while ranges and rate stay in the engine. Further tests cover storage in a
 * ValueTree, the note lengths and the path through processBlock.
 */
#include "effect/DirizAzurovaProcessor.h"

#include <gtest/gtest.h>

namespace
{
using ambient::Transport;
using ambient::VaryClock;
using ambient::VaryEngine;

class Vary : public ::testing::Test
{
protected:
    int indexOf(const char* id) const { return vary().indexOf(id); }
    VaryEngine& vary() { return processor.getVary(); }
    const VaryEngine& vary() const { return processor.getVary(); }

    static void setAll(ambient::VaryOffsets& offsets, float value)
    {
        for (auto& offset : offsets)
            offset.store(value);
    }

    // Runs the per-block step for `seconds` of audio and returns the times, in seconds, at which
    // the targets changed.
    std::vector<double> targetChangeTimes(const Transport& transport, double seconds, int blockSize = 480)
    {
        std::vector<double> changes;
        const auto samples = static_cast<int>(seconds * 48000.0);
        // A fresh clock holds a slot other than 0, so the first block counts as a change at 0.0.
        auto lastSlot = clock.lastSlot;

        for (int done = 0; done < samples; done += blockSize)
        {
            vary().step(clock, transport, 48000.0, blockSize);
            if (clock.lastSlot != lastSlot)
            {
                // This is the start of the block, so times are exact to one block, 10 ms with 480
                // samples. step takes the slot from the samples counted before the block: at 120
                // bpm the second quarter begins with the block at sample 24000, 0.5 s.
                changes.push_back(done / 48000.0);
                lastSlot = clock.lastSlot;
            }
        }

        return changes;
    }

    diriz_azurova::DirizAzurovaProcessor processor;
    VaryClock clock;
};

// The size equals the number of parameters because switches and choices keep a place in the list;
// looking them up by id still gives -1, as for unknown ids.
TEST_F(Vary, ListHoldsOnlyFloatAndIntegerParameters)
{
    EXPECT_EQ(vary().size(), diriz_azurova::numParameters);
    EXPECT_EQ(indexOf("count"), 0);
    EXPECT_EQ(indexOf("voidTone"), 21);
    for (const auto* id :
         {"shape", "pitchMode", "lock", "freeze", "reverse", "engine", "freePitch", "nonsense"})
        EXPECT_EQ(indexOf(id), -1) << id;
}

TEST_F(Vary, SetAmountClampsAndCountsActiveEntries)
{
    const auto size = indexOf("size");
    vary().setAmount(size, 0.9f);
    EXPECT_FLOAT_EQ(vary().getAmount(size), 0.5f);
    EXPECT_EQ(vary().getActiveCount(), 1);

    vary().setAmount(indexOf("spray"), 0.2f);
    EXPECT_EQ(vary().getActiveCount(), 2);

    vary().setAmount(size, -1.0f);
    EXPECT_FLOAT_EQ(vary().getAmount(size), 0.0f);
    EXPECT_EQ(vary().getActiveCount(), 1);

    vary().setAmount(2, 0.3f); // "shape": a choice never varies
    vary().setAmount(500, 0.3f);
    vary().setAmount(-1, 0.3f);
    EXPECT_EQ(vary().getAmount(2), 0.0f);
    EXPECT_EQ(vary().getAmount(500), 0.0f);
    EXPECT_EQ(vary().getActiveCount(), 1);
}

TEST_F(Vary, ApplyMovesAroundTheNormalisedValueWithinTheRange)
{
    const auto spray = indexOf("spray"); // linear 0..100
    ambient::VaryOffsets offsets;
    setAll(offsets, -1.0f);

    EXPECT_FLOAT_EQ(vary().apply(spray, 50.0f, offsets), 50.0f) << "no range: unchanged";

    vary().setAmount(spray, 0.5f);
    // 50 is 0.5 normalised, and 0.5 - 0.5 * 1 = 0. From 10 the sum is 0.1 - 0.5 = -0.4, which is
    // held at 0.
    EXPECT_FLOAT_EQ(vary().apply(spray, 50.0f, offsets), 0.0f);
    EXPECT_FLOAT_EQ(vary().apply(spray, 10.0f, offsets), 0.0f) << "clamped at the bottom";

    setAll(offsets, 1.0f);
    EXPECT_FLOAT_EQ(vary().apply(spray, 50.0f, offsets), 100.0f);
    EXPECT_FLOAT_EQ(vary().apply(spray, 90.0f, offsets), 100.0f) << "clamped at the top";

    setAll(offsets, 0.0f);
    EXPECT_FLOAT_EQ(vary().apply(spray, 37.0f, offsets), 37.0f) << "zero offset: unchanged";

    // A skewed range moves in normalised units: the middle of Size is 180 ms.
    const auto size = indexOf("size");
    vary().setAmount(size, 0.5f);
    setAll(offsets, -1.0f);
    // 180 is 0.5 normalised, so the shift of 0.5 reaches the lower end of the range, 30.
    EXPECT_FLOAT_EQ(vary().apply(size, 180.0f, offsets), 30.0f);
}

// Uneven ranges put the shifted value between whole numbers for many offsets, so the result has to
// be rounded after it is converted back.
TEST_F(Vary, IntegerParametersStayWhole)
{
    const auto count = indexOf("count");
    const auto transpose = indexOf("transpose");
    vary().setAmount(count, 0.37f);
    vary().setAmount(transpose, 0.29f);

    ambient::VaryOffsets offsets;
    for (float o = -1.0f; o <= 1.0f; o += 0.013f)
    {
        setAll(offsets, o);
        for (const auto index : {count, transpose})
        {
            const auto value = vary().apply(index, 5.0f, offsets);
            EXPECT_EQ(value, std::round(value)) << "offset " << o;
        }
    }
}

// A beat at 120 bpm lasts 0.5 s, so "1/4" changes every 0.5 s and "1/1", four beats, every 2 s.
// The last block of the first run starts at 1.99 s, which is why 2.0 is not in the list.
TEST_F(Vary, StoppedHostAt120BpmChangesTargetsOncePerDivision)
{
    vary().setAmount(indexOf("size"), 0.3f);
    Transport stopped;
    stopped.bpm = 120.0;

    vary().setRate(10); // "1/4"
    EXPECT_EQ(targetChangeTimes(stopped, 2.0), (std::vector<double>{0.0, 0.5, 1.0, 1.5}));

    // The clock keeps its count between runs; without a new one the second list would not start at
    // 0.0.
    clock = {};
    vary().setRate(13); // "1/1"
    EXPECT_EQ(targetChangeTimes(stopped, 5.0), (std::vector<double>{0.0, 2.0, 4.0}));
}

TEST_F(Vary, TempoIsClampedTo20To999)
{
    vary().setAmount(indexOf("size"), 0.3f);
    vary().setRate(10);

    Transport slow;
    slow.bpm = 5.0; // as 20 bpm: a quarter lasts 3 s
    EXPECT_EQ(targetChangeTimes(slow, 7.0), (std::vector<double>{0.0, 3.0, 6.0}));

    clock = {};
    Transport fast;
    fast.bpm = 2000.0; // as 999 bpm: a quarter lasts 60/999 s
    // A slot lasts 60.06 ms here, so blocks of 10 ms would be too coarse; these last 1 ms. Ten
    // slots make 600.6 ms, and block rounding stays within the 2 ms tolerance.
    const auto changes = targetChangeTimes(fast, 1.0, 48);
    ASSERT_GT(changes.size(), 10u);
    EXPECT_NEAR(changes[10] - changes[0], 10 * 60.0 / 999.0, 0.002);
}

TEST_F(Vary, NoHostTempoMeans120)
{
    vary().setAmount(indexOf("size"), 0.3f);
    vary().setRate(10);
    EXPECT_EQ(targetChangeTimes(Transport{}, 1.2), (std::vector<double>{0.0, 0.5, 1.0}));
}

// While the host plays, the slot is its position in beats divided by the division's length,
// rounded down: 7.2 and 7.9 both give 7, and 3.1 gives 3. A lower slot draws new targets just as a
// higher one does, which is what makes loops work.
TEST_F(Vary, PlayingHostFollowsItsTimelineIncludingJumpsBack)
{
    vary().setAmount(indexOf("size"), 0.3f);
    vary().setRate(10);

    Transport playing;
    playing.bpm = 120.0;
    playing.isPlaying = true;

    playing.ppqPosition = 7.2;
    vary().step(clock, playing, 48000.0, 64);
    EXPECT_EQ(clock.lastSlot, 7);
    const auto target = clock.targetOffsets[(size_t)indexOf("size")];

    playing.ppqPosition = 7.9;
    vary().step(clock, playing, 48000.0, 64);
    EXPECT_EQ(clock.lastSlot, 7);
    EXPECT_EQ(clock.targetOffsets[(size_t)indexOf("size")], target) << "same slot, same target";

    playing.ppqPosition = 3.1; // the host loops back
    vary().step(clock, playing, 48000.0, 64);
    EXPECT_EQ(clock.lastSlot, 3);
    EXPECT_NE(clock.targetOffsets[(size_t)indexOf("size")], target);
    // The glide starts over with the new target and has already moved by this one block: 64 / 1440
    // = 0.044.
    EXPECT_EQ(clock.glideProgress, 64.0f / (48000.0f * 0.03f));
}

TEST_F(Vary, OffsetsGlideToTheirTargetIn30Ms)
{
    const auto size = indexOf("size");
    vary().setAmount(size, 0.3f);
    vary().setGeneratorState(12345u);

    std::uint32_t expectedState = 12345u;
    // nextOffset advances the state it is given, so this copy predicts the engine's first draw.
    // That draw must go to size, the one entry with a range.
    const auto target = VaryEngine::nextOffset(expectedState);

    vary().step(clock, {}, 48000.0, 480); // 10 ms
    EXPECT_FLOAT_EQ(clock.targetOffsets[(size_t)size], target);
    // 480 of the 1440 glide samples have passed, starting from 0, so a third of the target is
    // reached.
    EXPECT_NEAR(vary().getCurrentOffsets()[(size_t)size].load(), target / 3.0f, 1.0e-6f);
    EXPECT_EQ(vary().getOffset(size), vary().getCurrentOffsets()[(size_t)size].load());

    vary().step(clock, {}, 48000.0, 960); // 30 ms reached
    EXPECT_FLOAT_EQ(vary().getCurrentOffsets()[(size_t)size].load(), target);
    EXPECT_FLOAT_EQ(vary().getCurrentOffsets()[(size_t)indexOf("spray")].load(), 0.0f)
        << "no range, no offset";
}

TEST_F(Vary, GeneratorDrawsAreUniformInMinusOneToOne)
{
    // Must not be 0, which xorshift maps to itself.
    std::uint32_t state = 1u;
    double sum = 0.0;
    float lowest = 1.0f, highest = -1.0f;

    for (int i = 0; i < 100000; ++i)
    {
        const auto x = VaryEngine::nextOffset(state);
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        sum += x;
    }

    EXPECT_GE(lowest, -1.0f);
    EXPECT_LT(highest, 1.0f);
    EXPECT_LT(lowest, -0.999f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_NEAR(sum / 100000.0, 0.0, 0.01);

    // One xorshift step from 1 is 0x42021, whose top 24 bits are 0x420.
    state = 1u;
    // Dividing 24 bits by 2 to the power of 23 and taking off 1 gives results from -1 up to, but
    // not including, 1. Here it is 1056 / 8388608 - 1 = -0.99987.
    EXPECT_FLOAT_EQ(VaryEngine::nextOffset(state), 0x420 / 8388608.0f - 1.0f);
}

TEST_F(Vary, ASampleRateChangeRestartsTheClock)
{
    vary().setAmount(indexOf("size"), 0.3f);
    vary().step(clock, {}, 48000.0, 48000);
    // Now 2 s are counted, a whole "1/1" at 120 bpm, yet the slot is still 0 because it was taken
    // at the start of this block. At the same rate the next block would enter slot 1; a new rate
    // sets the count back to 0 first.
    vary().step(clock, {}, 48000.0, 48000);
    EXPECT_EQ(clock.lastSlot, 0);

    vary().step(clock, {}, 96000.0, 64);
    EXPECT_EQ(clock.sampleRate, 96000.0);
    EXPECT_EQ(clock.samplesCounted, 64.0);
    EXPECT_EQ(clock.lastSlot, 0);

    clock = {};
    vary().step(clock, {}, 0.0, 64);
    EXPECT_EQ(clock.sampleRate, 48000.0) << "a host reporting no rate counts at 48 kHz";
}

TEST_F(Vary, WithNoActiveRangeOffsetsAreZeroedButDisplayKeepsItsLastValue)
{
    const auto size = indexOf("size");
    vary().setAmount(size, 0.3f);
    vary().step(clock, {}, 48000.0, 4800);
    const auto shown = vary().getOffset(size);
    ASSERT_NE(shown, 0.0f);

    vary().setAmount(size, 0.0f);
    vary().step(clock, {}, 48000.0, 64);
    EXPECT_EQ(vary().getCurrentOffsets()[(size_t)size].load(), 0.0f);
    // getOffset reads a copy of its own, so it can keep the last value while the offsets given to
    // apply are already 0.
    EXPECT_EQ(vary().getOffset(size), shown);
}

TEST_F(Vary, ReadClampsRangesAndRateAndIgnoresSwitches)
{
    juce::ValueTree tree("VARY");
    tree.setProperty("size", 0.9, nullptr);
    tree.setProperty("spray", 0.25, nullptr);
    tree.setProperty("count", -0.4, nullptr);
    tree.setProperty("freeze", 0.3, nullptr);
    tree.setProperty("voidTone", "garbage", nullptr);
    tree.setProperty("vx_rate", 40, nullptr);

    vary().read(tree);
    EXPECT_FLOAT_EQ(vary().getAmount(indexOf("size")), 0.5f);
    EXPECT_FLOAT_EQ(vary().getAmount(indexOf("spray")), 0.25f);
    EXPECT_FLOAT_EQ(vary().getAmount(indexOf("count")), 0.0f);
    EXPECT_FLOAT_EQ(vary().getAmount(indexOf("voidTone")), 0.0f);
    // There are 17 divisions, so 40 becomes the last index, 16. Below, -3 becomes 0, and a missing
    // rate gives the default, 13.
    EXPECT_EQ(vary().getRate(), 16);
    EXPECT_EQ(vary().getActiveCount(), 2);

    tree.setProperty("vx_rate", -3, nullptr);
    vary().read(tree);
    EXPECT_EQ(vary().getRate(), 0);

    tree.removeProperty("vx_rate", nullptr);
    vary().read(tree);
    EXPECT_EQ(vary().getRate(), 13);

    // NaN compares false with both limits, so a plain clamp could pass it on; it has to become 0.
    tree.setProperty("size", std::numeric_limits<double>::quiet_NaN(), nullptr);
    vary().read(tree);
    EXPECT_EQ(vary().getAmount(indexOf("size")), 0.0f);

    vary().read(juce::ValueTree());
    EXPECT_EQ(vary().getActiveCount(), 0);
    EXPECT_EQ(vary().getRate(), 13);
}

TEST_F(Vary, WriteStoresOnlySetRangesAndANonDefaultRateAsTheLastChild)
{
    juce::ValueTree state("PARAMS");
    // The old VARY comes first and carries a property that must vanish, so the checks below show
    // that write removes it and appends a new child behind EXTRA.
    state.appendChild(juce::ValueTree("VARY").setProperty("stale", 1, nullptr), nullptr);
    state.appendChild(juce::ValueTree("EXTRA"), nullptr);

    vary().setAmount(indexOf("size"), 0.125f);
    vary().write(state);

    ASSERT_EQ(state.getNumChildren(), 2);
    auto written = state.getChild(1);
    EXPECT_TRUE(written.hasType("VARY"));
    // One property also means that the rate, still at its default of 13, was left out.
    EXPECT_EQ(written.getNumProperties(), 1);
    EXPECT_EQ(static_cast<double>(written["size"]), 0.125);

    vary().setRate(4);
    vary().write(state);
    EXPECT_EQ(static_cast<int>(state.getChildWithName("VARY")["vx_rate"]), 4);

    // What is written reads back the same.
    vary().setAmount(indexOf("size"), 0.0f);
    vary().setRate(13);
    vary().read(state.getChildWithName("VARY"));
    EXPECT_FLOAT_EQ(vary().getAmount(indexOf("size")), 0.125f);
    EXPECT_EQ(vary().getRate(), 4);
}

// A stored rate is an index into this table, so moving an entry would change what saved states
// mean. Lengths are in quarter notes: a dot multiplies by 1.5, so 0.25 becomes 0.375, and a
// triplet by 2/3, so 0.5 becomes 1/3.
TEST(NoteDivisions, TableOrderAndLengths)
{
    const auto& divisions = ambient::getNoteDivisions();
    ASSERT_EQ(divisions.size(), 17u);
    EXPECT_EQ(divisions[0].name, "1/64");
    EXPECT_EQ(divisions[5].name, "1/16 D");
    EXPECT_DOUBLE_EQ(divisions[5].beats, 0.375);
    EXPECT_EQ(divisions[6].name, "1/8 T");
    EXPECT_DOUBLE_EQ(divisions[6].beats, 1.0 / 3.0);
    EXPECT_EQ(divisions[10].name, "1/4");
    EXPECT_EQ(divisions[13].name, "1/1");
    EXPECT_DOUBLE_EQ(divisions[13].beats, 4.0);
    EXPECT_EQ(divisions[16].name, "8 bar");
    EXPECT_DOUBLE_EQ(divisions[16].beats, 32.0);
}

TEST(VaryInProcessor, EffectiveValuesFollowTheOffsetsAndRawValuesStayPut)
{
    diriz_azurova::DirizAzurovaProcessor processor;
    processor.prepareToPlay(48000.0, 512);
    auto& vary = processor.getVary();
    vary.setAmount(vary.indexOf("spray"), 0.5f);
    vary.setRate(0); // "1/64": a new target every 15.6 ms at 120 bpm

    const auto* effective = processor.getEffectiveParameterValue("spray");
    const auto* raw = processor.parameters.getRawParameterValue("spray");
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    std::set<float> seen;

    for (int block = 0; block < 50; ++block)
    {
        buffer.clear();
        processor.processBlock(buffer, midi);
        seen.insert(effective->load());
        EXPECT_GE(effective->load(), 0.0f);
        // Spray starts at 35 of 100 and can move by 50 either way: up to 85, and down to -15,
        // which is held at 0.
        EXPECT_LE(effective->load(), 85.0f);
    }

    EXPECT_GT(seen.size(), 10u);
    EXPECT_FLOAT_EQ(raw->load(), 35.0f);
}
} // namespace
