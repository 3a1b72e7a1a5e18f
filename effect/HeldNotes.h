// The notes held on a MIDI keyboard, as the set of their pitch classes: what MIDI Scale makes the
// grains' scale.
//
// A note sounds while its key is down, or after its release while the sustain pedal (CC 64) is down,
// as a keyboard player expects. The set is taken at every note-on from what sounds then, and releases
// leave it as it is: letting go of a chord keeps it (a latch: pad players hold chords only briefly),
// and the next note-on after that starts a new set. All Notes Off and All Sound Off
// (CC 123, CC 120) clear the set and the latch, and so does starting over. Notes outside 0 … 127 and
// releases of notes never pressed change nothing.
//
// Plain fixed-size state: the audio thread updates it per MIDI event with no allocation.
#pragma once

#include <array>
#include <cstdint>

namespace diriz_azurova
{

class HeldNotes
{
public:
    void noteOn(int note) noexcept;
    void noteOff(int note) noexcept;
    void controller(int number, int value) noexcept;
    void clear() noexcept;

    // Bit c set: pitch class c (C = 0) belongs to the set. 0 until the first note arrives.
    uint32_t pitchClasses() const noexcept { return latched; }

    static constexpr int sustainPedal = 64;
    static constexpr int allSoundOff = 120;
    static constexpr int allNotesOff = 123;

private:
    void setSounding(int note, bool sounding) noexcept;
    bool isSounding(int note) const noexcept { return keyDown[index(note)] || sustained[index(note)]; }
    static std::size_t index(int note) noexcept { return static_cast<std::size_t>(note); }

    std::array<bool, 128> keyDown{};
    std::array<bool, 128> sustained{};
    std::array<int, 12> soundingPerClass{};
    bool pedalDown = false;
    uint32_t latched = 0;
};

} // namespace diriz_azurova
