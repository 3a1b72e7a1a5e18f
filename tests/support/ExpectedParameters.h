#pragma once

// The effect's parameters as a host must see them, written out by hand: ID, name, plain range, default,
// the unit of the value text, the skew centre, the texts at the default and at the control's middle
// (which pins the skew), and the entries of lists and switches. Deliberately not derived from the
// product's parameter table, so an accidental change there fails the unit, format and host tests, which
// all read this one.

#include <array>
#include <vector>

namespace nimbet::test
{

// No skew: the control's middle is the range's middle.
constexpr float noSkew = -1.0f;

struct ExpectedParameter
{
    const char* id;
    const char* name;
    float minimum;
    float maximum;
    float defaultValue;
    float centre;                     // the value at the control's middle, or noSkew
    const char* unit;                 // as the editor shows it; empty for none
    const char* defaultText;          // the value text at the default
    const char* middleText;           // the value text at normalised 0.5
    std::vector<const char*> entries; // empty for numbers
};

inline const std::vector<const char*> offOn{"Off", "On"};

inline const std::vector<const char*> sizeNotes{
    "1/64",  "1/32 T", "1/64 D", "1/32",  "1/16 T", "1/32 D", "1/16",  "1/8 T", "1/16 D", "1/8",
    "1/4 T", "1/8 D",  "1/4",    "1/2 T", "1/4 D",  "1/2",    "1/2 D", "1/1",   "2 bar"};
inline const std::vector<const char*> densityNotes{"1/64", "1/32 T", "1/64 D", "1/32", "1/16 T", "1/32 D",
                                                   "1/16", "1/8 T",  "1/16 D", "1/8",  "1/4 T",  "1/8 D",
                                                   "1/4",  "1/2 T",  "1/4 D",  "1/2",  "1/2 D",  "1/1"};

inline const std::array<ExpectedParameter, 26> expectedParameters{{
    {"count", "Count", 1, 64, 16, noSkew, "", "16", "32", {}},
    {"size", "Size", 30, 1000, 160, 180, "ms", "160 ms", "180 ms", {}},
    {"shape",
     "Shape",
     0,
     3,
     0,
     noSkew,
     "",
     "Smooth",
     "Sustained",
     {"Smooth", "Snappy", "Sustained", "Sloped"}},
    {"spray", "Spray", 0, 100, 35, noSkew, "%", "35.0 %", "50.0 %", {}},
    {"spread", "Spread", 0, 100, 70, noSkew, "%", "70.0 %", "50.0 %", {}},
    {"transpose", "Transpose", -24, 12, 0, noSkew, "st", "0 st", "-6 st", {}},
    {"pitchMode",
     "Pitch Mode",
     0,
     4,
     0,
     noSkew,
     "",
     "Chromatic",
     "Fifths",
     {"Chromatic", "Octaves", "Fifths", "Minor", "Major"}},
    {"pitchRand", "Pitch Random", 0, 100, 0, noSkew, "%", "0.00 %", "50.0 %", {}},
    {"lock", "Pitch Lock", 0, 1, 0, noSkew, "", "Off", "On", offOn},
    {"freeze", "Freeze", 0, 1, 0, noSkew, "", "Off", "On", offOn},
    {"reverse", "Reverse", 0, 1, 0, noSkew, "", "Off", "On", offOn},
    {"feedback", "Feedback", 0, 95, 0, noSkew, "%", "0.00 %", "47.5 %", {}},
    {"voidSize", "Void Size", 0, 100, 60, noSkew, "%", "60.0 %", "50.0 %", {}},
    {"voidMix", "Void Mix", 0, 100, 25, noSkew, "%", "25.0 %", "50.0 %", {}},
    {"mix", "Mix", 0, 100, 50, noSkew, "%", "50.0 %", "50.0 %", {}},
    {"output", "Output", -24, 12, 0, noSkew, "dB", "0.00 dB", "-6.00 dB", {}},
    {"engine", "Grain Engine", 0, 1, 0, noSkew, "", "Count", "Count", {"Count", "Density"}},
    {"density", "Density", 1, 100, 18, 20, "/s", "18.0 /s", "20.0 /s", {}},
    {"revChance", "Reverse Chance", 0, 100, 0, noSkew, "%", "0.00 %", "50.0 %", {}},
    {"sizeJitter", "Size Jitter", 0, 100, 25, noSkew, "%", "25.0 %", "50.0 %", {}},
    {"freePitch", "Free Pitch", 0, 1, 0, noSkew, "", "Off", "On", offOn},
    {"voidTone", "Void Tone", 0, 100, 35, noSkew, "%", "35.0 %", "50.0 %", {}},
    // Tempo sync, after the first 22 so that hosts' automation of those keeps its meaning.
    {"sync", "Sync", 0, 1, 0, noSkew, "", "Off", "On", offOn},
    {"sizeNote", "Size Note", 0, 18, 9, noSkew, "", "1/8", "1/8", sizeNotes},
    {"densityNote", "Density Note", 0, 17, 6, noSkew, "", "1/16", "1/16 D", densityNotes},
    // Played from a keyboard, appended after the others.
    {"midiScale", "MIDI Scale", 0, 1, 0, noSkew, "", "Off", "On", offOn},
}};

inline const std::array<const char*, 10> factoryProgramNames{
    "Init",          "Nimbet Bloom",  "Glass Pollen",  "Under Moss",  "Fifth Mycelium",
    "Minor Lantern", "Major Drizzle", "Backwards Fog", "Lone Nimbet", "Abyssal Swarm"};

} // namespace nimbet::test
