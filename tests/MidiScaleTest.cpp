// MIDI Scale: the notes held on a keyboard become the grains' scale. The held set as a keyboard player
// expects it (latch, sustain pedal, all notes off), the grains' pitches it allows, no change at all while
// the switch is off, no allocation for a block full of events, and repeatable renders of the same MIDI.

#include "AllocationCounter.h"
#include "ProcessorTestSupport.h"
#include "effect/DirizAzurovaEditor.h"
#include "effect/DirizAzurovaProcessor.h"
#include "effect/HeldNotes.h"
#include "tests/EngineViews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace
{
using namespace diriz_azurova;

// --- The held set ----------------------------------------------------------------------------------

struct Event
{
    enum Kind
    {
        on,
        off,
        cc
    } kind;
    // A note number for on and off, a controller number for cc.
    int number;
    int value = 0;
};

// Sets one bit per pitch class, C being bit 0: {0, 4, 7} gives 1 + 16 + 128 = 0x91.
uint32_t classes(std::initializer_list<int> pitchClasses)
{
    uint32_t mask = 0;
    for (const int c : pitchClasses)
        mask |= 1u << c;
    return mask;
}

struct HeldCase
{
    const char* name;
    std::vector<Event> events;
    uint32_t expected;
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const HeldCase& c, std::ostream* out)
{
    *out << c.name;
}

using E = Event;
// A note's class is its number modulo 12, so 60, 64 and 67 give 0, 4 and 7. Releases leave the
// latched set standing while other keys are down or after the last one goes up; a note played with
// nothing held replaces it. In LegatoChordChangeFollows 60 stays down, so 64 and 67 drop out when
// 65 joins, leaving 0, 5 and 9. Notes held by the pedal count as held, so a new note joins them.
const HeldCase heldCases[] = {
    {"NothingYet", {}, 0},
    {"AChord", {{E::on, 60}, {E::on, 64}, {E::on, 67}}, classes({0, 4, 7})},
    {"OctavesAreOneClass", {{E::on, 48}, {E::on, 60}, {E::on, 72}}, classes({0})},
    {"ReleasedOneAtATimeTheChordStays",
     {{E::on, 60}, {E::on, 64}, {E::on, 67}, {E::off, 67}, {E::off, 64}, {E::off, 60}},
     classes({0, 4, 7})},
    {"ANoteAfterSilenceStartsANewSet",
     {{E::on, 60}, {E::on, 64}, {E::off, 60}, {E::off, 64}, {E::on, 62}},
     classes({2})},
    {"ANoteAddedToHeldOnesJoinsThem", {{E::on, 60}, {E::on, 64}, {E::off, 64}, {E::on, 69}}, classes({0, 9})},
    {"LegatoChordChangeFollows",
     {{E::on, 60}, {E::on, 64}, {E::on, 67}, {E::off, 64}, {E::off, 67}, {E::on, 65}, {E::on, 69}},
     classes({0, 5, 9})},
    {"ThePedalHoldsReleasedNotes",
     {{E::cc, 64, 127}, {E::on, 60}, {E::off, 60}, {E::on, 64}, {E::off, 64}, {E::on, 67}},
     classes({0, 4, 7})},
    {"ReleasingThePedalLetsThemGo",
     {{E::cc, 64, 127}, {E::on, 60}, {E::off, 60}, {E::cc, 64, 0}, {E::on, 67}},
     classes({7})},
    {"AllNotesOffClearsTheLatch", {{E::on, 60}, {E::on, 64}, {E::cc, 123, 0}}, 0},
    {"AllSoundOffClearsTheLatch", {{E::on, 60}, {E::cc, 120, 0}}, 0},
    {"NothingIsStuckAfterAllNotesOff",
     {{E::on, 60}, {E::cc, 123, 0}, {E::on, 62}, {E::off, 60}},
     classes({2})},
    {"ANoteOffWithoutANoteOnChangesNothing", {{E::on, 60}, {E::off, 61}, {E::on, 67}}, classes({0, 7})},
    {"NotesOutsideTheRangeAreIgnored", {{E::on, -1}, {E::on, 128}, {E::on, 1000}, {E::off, -5}}, 0},
    {"AKeyPressedTwiceIsOneNote", {{E::on, 60}, {E::on, 60}, {E::off, 60}, {E::on, 64}}, classes({4})},
    {"OtherControllersChangeNothing", {{E::on, 60}, {E::cc, 1, 100}, {E::cc, 7, 0}}, classes({0})},
};

class HeldSet : public testing::TestWithParam<HeldCase>
{
};

TEST_P(HeldSet, FollowsTheKeyboard)
{
    HeldNotes held;
    // The set is read only after the last event, so each case checks the final state and not the
    // steps on the way.
    for (const auto& e : GetParam().events)
    {
        if (e.kind == E::on)
            held.noteOn(e.number);
        else if (e.kind == E::off)
            held.noteOff(e.number);
        else
            held.controller(e.number, e.value);
    }
    EXPECT_EQ(held.pitchClasses(), GetParam().expected);
}

// The case name becomes part of the test name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Keyboard, HeldSet, testing::ValuesIn(heldCases),
                         [](const testing::TestParamInfo<HeldCase>& tested) { return tested.param.name; });

TEST(HeldSet, AllOneHundredAndTwentyEightNotesAndBackLeaveNothingStuck)
{
    HeldNotes held;
    for (int note = 0; note < 128; ++note)
        held.noteOn(note);
    // 128 notes cover all twelve classes, which sets the low twelve bits.
    EXPECT_EQ(held.pitchClasses(), 0xfffu);
    for (int note = 0; note < 128; ++note)
        held.noteOff(note);
    // The full set is still latched here. If even one note were still counted as held, 62 would
    // join the old classes instead of replacing them.
    held.noteOn(62);
    EXPECT_EQ(held.pitchClasses(), classes({2}));
}

// --- The processor -----------------------------------------------------------------------------------

constexpr double scaleTestRate = 48000.0;
constexpr int scaleTestBlock = 512;

using testing_support::setPlain;

// Many short grains with the widest pitch spread, on a steady tone.
void prepareSpread(DirizAzurovaProcessor& processor, bool midiScale)
{
    // The engine is prepared before the parameters are set, so the test values reach it through
    // the running processor.
    processor.prepareToPlay(scaleTestRate, scaleTestBlock);
    setPlain(processor, "count", 64.0f);
    setPlain(processor, "size", 40.0f);
    setPlain(processor, "pitchRand", 100.0f);
    setPlain(processor, "midiScale", midiScale ? 1.0f : 0.0f);
}

// The caller keeps the frame counter, so the sine runs on without a jump from block to block. A
// step of 0.05 radians at 48000 Hz is a tone of about 382 Hz.
void fillTone(juce::AudioBuffer<float>& buffer, int64_t& frame)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i, ++frame)
        for (int c = 0; c < 2; ++c)
            buffer.setSample(c, i, 0.3f * static_cast<float>(std::sin(0.05 * static_cast<double>(frame))));
}

juce::MidiBuffer chord(std::initializer_list<int> notes, int at = 0)
{
    juce::MidiBuffer midi;
    for (const int note : notes)
        midi.addEvent(juce::MidiMessage::noteOn(1, note, 0.8f), at);
    return midi;
}

// The pitch classes of the semitones of every grain playing at the end of each block.
std::set<int> grainPitchClasses(DirizAzurovaProcessor& processor, int blocks, juce::MidiBuffer first)
{
    std::set<int> found;
    juce::AudioBuffer<float> buffer(2, scaleTestBlock);
    int64_t frame = 0;
    for (int b = 0; b < blocks; ++b)
    {
        fillTone(buffer, frame);
        juce::MidiBuffer none;
        // The given events go into the first block only. Later blocks get an empty buffer, so
        // whatever scale they use must come from notes the processor remembers.
        processor.processBlock(buffer, b == 0 ? first : none);
        const auto view = inspect(processor.getGrainEngine());
        // Adding 12 and taking the remainder again brings negative semitones into 0 to 11: -5 % 12
        // is -5 in C++, which becomes 7.
        for (int k = 0; k < 64; ++k)
            if (view.voice(k).active)
                found.insert(((static_cast<int>(std::lround(view.voice(k).semitones)) % 12) + 12) % 12);
    }
    return found;
}

TEST(MidiScale, AHeldChordIsTheOnlyScaleTheGrainsUse)
{
    DirizAzurovaProcessor processor;
    prepareSpread(processor, true);
    // Comparing whole sets checks both directions: no grain strays outside the chord, and each of
    // its three classes turns up within 200 blocks.
    EXPECT_EQ(grainPitchClasses(processor, 200, chord({60, 64, 67})), (std::set<int>{0, 4, 7}));
}

TEST(MidiScale, BeforeAnyNoteAndWithTheSwitchOffThePitchModeStands)
{
    // Chromatic by default: with the spread this wide, every pitch class turns up.
    DirizAzurovaProcessor noNotes;
    prepareSpread(noNotes, true);
    EXPECT_EQ(grainPitchClasses(noNotes, 200, {}).size(), 12u);

    DirizAzurovaProcessor switchedOff;
    prepareSpread(switchedOff, false);
    EXPECT_EQ(grainPitchClasses(switchedOff, 200, chord({60, 64, 67})).size(), 12u);
}

TEST(MidiScale, TheNextChordTakesOverForNewGrains)
{
    DirizAzurovaProcessor processor;
    prepareSpread(processor, true);
    grainPitchClasses(processor, 20, chord({60, 64, 67}));

    // Let go, then D-F-A from the middle of a block: grains already playing keep their pitch, so only
    // the grains that followed are looked at, once the old ones are gone.
    juce::MidiBuffer change;
    // All three keys go up at sample 100, before the new ones go down at 300. With nothing held in
    // between, the new chord replaces the old one instead of joining it.
    for (const int note : {60, 64, 67})
        change.addEvent(juce::MidiMessage::noteOff(1, note), 100);
    for (const int note : {62, 65, 69})
        change.addEvent(juce::MidiMessage::noteOn(1, note, 0.8f), 300);
    // The result of these ten blocks is dropped because grains from both chords may sound in them.
    grainPitchClasses(processor, 10, change);
    // No more events are sent, but 62, 65 and 69 are still held: modulo 12 they are 2, 5 and 9.
    EXPECT_EQ(grainPitchClasses(processor, 100, {}), (std::set<int>{2, 5, 9}));
}

std::vector<float> render(DirizAzurovaProcessor& processor, int blocks,
                          const std::function<juce::MidiBuffer(int block)>& midiFor)
{
    // Samples are stored interleaved, left then right for each frame, so renders with different
    // block sizes can be compared directly.
    std::vector<float> out;
    juce::AudioBuffer<float> buffer(2, scaleTestBlock);
    int64_t frame = 0;
    for (int b = 0; b < blocks; ++b)
    {
        fillTone(buffer, frame);
        auto midi = midiFor(b);
        processor.processBlock(buffer, midi);
        for (int i = 0; i < scaleTestBlock; ++i)
            for (int c = 0; c < 2; ++c)
                out.push_back(buffer.getSample(c, i));
    }
    return out;
}

// A keyboard's worth of events in every block: notes in and out of range, chords, pedal, SysEx.
juce::MidiBuffer busyBlock(int block)
{
    juce::MidiBuffer midi;
    for (int i = 0; i < 64; ++i)
    {
        // Candidates run from -6 to 133 and the check below passes on only 0 to 127, the numbers a
        // MIDI message can carry.
        const int note = (block * 7 + i * 5) % 140 - 6;
        // Spreads the events over the block out of time order: i = 13 lands at 481 and i = 14
        // wraps to 6. MidiBuffer sorts them by position as they are added.
        const int at = (i * 37) % scaleTestBlock;
        if (note >= 0 && note < 128)
            midi.addEvent(i % 3 == 0 ? juce::MidiMessage::noteOff(1 + i % 16, note)
                                     : juce::MidiMessage::noteOn(1 + i % 16, note, 0.7f),
                          at);
    }
    // The pedal goes down in even blocks and up in odd ones, so notes are carried across a block
    // boundary before they are let go.
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, block % 2 == 0 ? 127 : 0), 5);
    const juce::uint8 sysex[] = {0xf0, 0x7e, 0x7f, 0x09, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xf7};
    midi.addEvent(sysex, static_cast<int>(sizeof(sysex)), 7);
    // Positions outside the block count at its edges.
    midi.addEvent(juce::MidiMessage::noteOn(1, 61, 0.5f), scaleTestBlock + 40);
    if (block % 5 == 0)
        midi.addEvent(juce::MidiMessage::allNotesOff(1), scaleTestBlock - 1);
    return midi;
}

TEST(MidiScale, WithTheSwitchOffMidiChangesNothingInTheSound)
{
    DirizAzurovaProcessor withMidi, without;
    prepareSpread(withMidi, false);
    prepareSpread(without, false);
    const auto a = render(withMidi, 100, busyBlock);
    const auto b = render(without, 100, [](int) { return juce::MidiBuffer(); });
    // Exact equality, with no tolerance: both instances start out the same, so their grains must
    // match sample for sample, and a single value changed by MIDI fails the test.
    EXPECT_TRUE(a == b);
}

TEST(MidiScale, ABlockFullOfEventsAllocatesNothing)
{
    DirizAzurovaProcessor processor;
    prepareSpread(processor, true);
    render(processor, 4, busyBlock); // anything lazily made on the first blocks

    // The events are built before anything is measured, because filling a MidiBuffer allocates
    // memory itself.
    std::vector<juce::MidiBuffer> blocks;
    for (int b = 0; b < 20; ++b)
    {
        blocks.push_back(busyBlock(b));
        for (int i = 0; i < 2000; ++i) // thousands of events in one block
            blocks.back().addEvent(juce::MidiMessage::noteOn(1, 40 + i % 40, 0.6f), i % scaleTestBlock);
    }
    juce::AudioBuffer<float> buffer(2, scaleTestBlock);
    int64_t frame = 0;
    std::size_t allocations = 0;
    for (auto& midi : blocks)
    {
        fillTone(buffer, frame);
        // Created after the tone is filled in and read right after processBlock, so only that call
        // is measured.
        const nimbet_test::AllocationCounter counter;
        processor.processBlock(buffer, midi);
        allocations += counter.count();
    }
    EXPECT_EQ(allocations, 0u);
}

std::vector<float> repeatableBounce(DirizAzurovaProcessor& processor, int blockLength)
{
    testing_support::PlayingHead head;
    processor.setPlayHead(&head);
    // Repeatable mode is switched on before prepareToPlay, so each bounce is prepared with it
    // already in force.
    processor.setRepeatable(true);
    processor.prepareToPlay(scaleTestRate, blockLength);
    std::vector<float> out;
    juce::AudioBuffer<float> buffer(2, blockLength);
    int64_t frame = 0;
    // 76800 samples are a whole number of blocks for both sizes used, 150 of 512 or 1200 of 64, so
    // the outputs have equal length.
    const int total = 150 * 512;
    for (int done = 0; done < total; done += blockLength)
    {
        // Two quarter notes per second, which is 120 BPM: sample 24000 is at ppq 1.0. Working from
        // the sample count gives the same position for either block size.
        head.ppq = done * 2.0 / scaleTestRate;
        fillTone(buffer, frame);
        // The same chord changes at the same song positions whatever the block size.
        juce::MidiBuffer midi;
        // Each chord goes into the block that contains its position, at the remaining offset.
        // Position 30000 falls at offset 304 of the 512 block starting at 29696, and at offset 48
        // of the 64 block starting at 29952. No note is released, so later chords join the earlier
        // ones and keys are still down when the render ends.
        for (const auto& [position, notes] :
             {std::pair{1000, std::vector<int>{60, 64, 67}}, std::pair{30000, std::vector<int>{62, 65, 69}},
              std::pair{52000, std::vector<int>{59, 62, 67}}})
            if (position >= done && position < done + blockLength)
                for (const int note : notes)
                    midi.addEvent(juce::MidiMessage::noteOn(1, note, 0.8f), position - done);
        processor.processBlock(buffer, midi);
        for (int i = 0; i < blockLength; ++i)
            for (int c = 0; c < 2; ++c)
                out.push_back(buffer.getSample(c, i));
    }
    // The processor holds only a pointer to the play head, which is a local here, and it outlives
    // this function.
    processor.setPlayHead(nullptr);
    return out;
}

TEST(MidiScale, TwoRepeatableRendersOfTheSameMidiAreIdenticalInAnyBlockSize)
{
    DirizAzurovaProcessor first, again, otherBlocks;
    for (auto* processor : {&first, &again, &otherBlocks})
    {
        setPlain(*processor, "count", 32.0f);
        setPlain(*processor, "pitchRand", 80.0f);
        setPlain(*processor, "midiScale", 1.0f);
    }
    const auto a = repeatableBounce(first, 512);
    // A second render in the same instance starts with nothing held, however the first one ended.
    const auto b = repeatableBounce(first, 512);
    const auto c = repeatableBounce(otherBlocks, 64);
    // The first comparison covers state left over from an earlier render, the second any
    // dependence on where the block boundaries fall.
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == c);
}

TEST(MidiScale, RandomNeverMovesTheSwitchAndPitchLockKeepsItThroughPrograms)
{
    DirizAzurovaProcessor processor;
    // Reads the parameter's current value afresh at each call, so the checks below see what the
    // step before them left.
    const auto midiScale = [&] { return processor.parameters.getRawParameterValue("midiScale")->load(); };
    EXPECT_FALSE(processor.isRandomisable("midiScale"));
    setPlain(processor, "midiScale", 1.0f);
    // Full strength, so a switch that did take part in Random would have the best chance of
    // moving.
    processor.setRandomAmount(1.0f);
    processor.randomize();
    EXPECT_EQ(midiScale(), 1.0f);

    setPlain(processor, "lock", 1.0f);
    // Program 3 is loaded twice: here the lock must keep the switch at 1, and below, with the lock
    // open, the same program must set it to 0. The second load proves that the first had something
    // to hold back.
    processor.setCurrentProgram(3);
    EXPECT_EQ(midiScale(), 1.0f);

    // Opening the lock again does not hand the switch to Random; a program then sets it as it does
    // every other parameter.
    setPlain(processor, "lock", 0.0f);
    EXPECT_FALSE(processor.isRandomisable("midiScale"));
    processor.setCurrentProgram(3);
    EXPECT_EQ(midiScale(), 0.0f);
}

TEST(MidiScale, TheEditorNamesTheHeldNotes)
{
    // An empty mask gives empty text. Otherwise names follow the bits from C upwards, with sharps
    // for the black keys, whatever order the notes were played in.
    EXPECT_EQ(heldNoteNames(0), "");
    EXPECT_EQ(heldNoteNames(classes({0, 4, 7})), "C E G");
    EXPECT_EQ(heldNoteNames(classes({1, 6, 10, 11})), "C# F# A# B");
}

} // namespace
