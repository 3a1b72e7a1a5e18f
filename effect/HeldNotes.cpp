#include "effect/HeldNotes.h"

#include <utility>

namespace diriz_azurova
{

namespace
{
bool isNote(int note) noexcept
{
    return note >= 0 && note < 128;
}
} // namespace

void HeldNotes::setSounding(int note, bool sounding) noexcept
{
    soundingPerClass[static_cast<std::size_t>(note % 12)] += sounding ? 1 : -1;
}

void HeldNotes::noteOn(int note) noexcept
{
    if (!isNote(note) || keyDown[index(note)])
        return;
    const bool wasSounding = isSounding(note);
    keyDown[index(note)] = true;
    sustained[index(note)] = false;
    if (!wasSounding)
        setSounding(note, true);

    // The set is what sounds at a note-on: releases never shrink it, so a chord let go of one key at a
    // time stays whole, and a note played after silence starts a new set.
    uint32_t classes = 0;
    for (std::size_t c = 0; c < soundingPerClass.size(); ++c)
        if (soundingPerClass[c] > 0)
            classes |= 1u << c;
    latched = classes;
}

void HeldNotes::noteOff(int note) noexcept
{
    if (!isNote(note) || !keyDown[index(note)])
        return;
    keyDown[index(note)] = false;
    if (pedalDown)
        sustained[index(note)] = true;
    else
        setSounding(note, false);
}

void HeldNotes::controller(int number, int value) noexcept
{
    if (number == sustainPedal)
    {
        pedalDown = value >= 64;
        if (pedalDown)
            return;
        for (int note = 0; note < 128; ++note)
            if (std::exchange(sustained[index(note)], false))
                setSounding(note, false);
    }
    else if (number == allNotesOff || number == allSoundOff)
    {
        const bool pedal = pedalDown;
        clear();
        pedalDown = pedal;
    }
}

void HeldNotes::clear() noexcept
{
    *this = HeldNotes{};
}

} // namespace diriz_azurova
