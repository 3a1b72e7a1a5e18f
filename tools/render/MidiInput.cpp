#include "tools/render/MidiInput.h"

#include <cstdint>
#include <cstring>

namespace nimbet::render
{

namespace
{
uint32_t bigEndian32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// A header chunk, then as many track chunks as it announces, each as long as it says: JUCE's reader
// plays what it finds of a file cut short, and a render of half a song must not pass for the song.
bool hasWholeChunks(const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const uint8_t*>(bytes.getData());
    const auto size = bytes.getSize();
    if (size < 14 || std::memcmp(data, "MThd", 4) != 0 || bigEndian32(data + 4) < 6)
        return false;

    const int announcedTracks = (data[10] << 8) | data[11];
    int tracks = 0;
    for (std::size_t at = 8 + bigEndian32(data + 4); at < size;)
    {
        if (size - at < 8)
            return false;
        const auto length = bigEndian32(data + at + 4);
        if (length > size - at - 8)
            return false;
        tracks += std::memcmp(data + at, "MTrk", 4) == 0 ? 1 : 0;
        at += 8 + length;
    }
    return tracks == announcedTracks;
}

bool readsAsMidi(const juce::MemoryBlock& bytes, juce::MidiFile& midiFile)
{
    juce::MemoryInputStream stream(bytes, false);
    return midiFile.readFrom(stream);
}
} // namespace

MidiInput readMidiFile(const juce::File& file)
{
    MidiInput input;
    const auto path = file.getFullPathName();

    if (!file.existsAsFile())
    {
        input.error = "no such MIDI file: " + path;
        return input;
    }

    juce::MemoryBlock bytes;
    juce::MidiFile midiFile;

    if (!file.loadFileAsData(bytes) || !hasWholeChunks(bytes) || !readsAsMidi(bytes, midiFile) ||
        midiFile.getNumTracks() == 0)
    {
        input.error =
            "cannot read the MIDI file " + path + ": it is not a standard MIDI file or it is damaged";
        return input;
    }

    midiFile.convertTimestampTicksToSeconds();
    auto merged = std::make_shared<juce::MidiMessageSequence>();
    for (int track = 0; track < midiFile.getNumTracks(); ++track)
        merged->addSequence(*midiFile.getTrack(track), 0.0);
    merged->sort();
    input.events = std::move(merged);
    return input;
}

} // namespace nimbet::render
