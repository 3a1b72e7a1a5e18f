// The frozen capture buffer as a saved state carries it: a "FROZEN" element inside the state's "EXTRA"
// child, where a build that knows nothing of it carries it along unread.
//
//   <FROZEN codec="flac" rate="48000" frames="524224" scale="0" check="…" data="…"/>
//
// The samples are quantised to 24 bits against a power-of-two full scale 2^scale: with feedback the
// buffer can hold more than 0 dBFS, and quiet material keeps its resolution. They are compressed with
// FLAC (lossless, built into JUCE, and a stream format that will be readable for as long as anything
// is), written as standard base64 into "data", and summed into "check" (FNV-1a over the quantised
// samples): a stream can decode cleanly and still not be the sound that was saved, and a damaged
// element must be dropped, never played. JUCE's FLAC writer encodes; libFLAC's own decoder reads, frame
// by frame, refusing any that is not stereo 24-bit at the stated rate (JUCE's reader passes damaged
// frames on, and shifts negative samples in a way C++ leaves undefined). Decoding the same element
// always gives the same samples, and encoding those gives the same element again, byte for byte.
//
// Everything here allocates and takes milliseconds: message thread (or any thread but the audio one).
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace diriz_azurova
{

inline const juce::Identifier frozenSoundType{"FROZEN"};

struct FrozenSound
{
    double sampleRate = 0.0;
    std::vector<float> samples; // interleaved stereo, the oldest frame first

    int64_t frames() const noexcept { return static_cast<int64_t>(samples.size() / 2); }
};

// What a stored element may hold; anything else is refused as damaged.
constexpr double lowestFrozenSoundRate = 8000.0;
constexpr double highestFrozenSoundRate = 384000.0;

// The element for a sound of at least one frame at a rate within the limits above (an invalid tree
// otherwise). The samples are quantised on the way: see quantiseFrozenSound.
juce::ValueTree encodeFrozenSound(const FrozenSound& sound);

// The sound an element holds, or nothing when anything about it is wrong: its rate, its length (at
// most what the capture buffer keeps at that rate), its size (at most what FLAC can need for that
// length), its encoding, the stream's format or its checksum.
std::optional<FrozenSound> decodeFrozenSound(const juce::ValueTree& element);

// The samples as an element stores them: what decodeFrozenSound gives back.
void quantiseFrozenSound(FrozenSound& sound);

// The same recording at another rate (frame 0 stays in place).
FrozenSound resampleFrozenSound(const FrozenSound& sound, double sampleRate);

} // namespace diriz_azurova
