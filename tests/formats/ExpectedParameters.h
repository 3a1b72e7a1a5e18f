#pragma once

// The effect's 22 parameters as every format must show them: ID, name, plain range, default and unit,
// and the entries of the lists and switches in order.

#include <array>
#include <vector>

namespace nimbet::formats::test
{

struct ExpectedParameter
{
    const char* id;
    const char* name;
    float minimum;
    float maximum;
    float defaultValue;
    const char* unit;                 // as the editor shows it; empty for none
    std::vector<const char*> entries; // empty for numbers
};

inline const std::vector<const char*> offOn{"Off", "On"};

inline const std::array<ExpectedParameter, 22> expectedParameters{{
    {"count", "Count", 1, 64, 16, "", {}},
    {"size", "Size", 30, 1000, 160, "ms", {}},
    {"shape", "Shape", 0, 3, 0, "", {"Smooth", "Snappy", "Sustained", "Sloped"}},
    {"spray", "Spray", 0, 100, 35, "%", {}},
    {"spread", "Spread", 0, 100, 70, "%", {}},
    {"transpose", "Transpose", -24, 12, 0, "st", {}},
    {"pitchMode", "Pitch Mode", 0, 4, 0, "", {"Chromatic", "Octaves", "Fifths", "Minor", "Major"}},
    {"pitchRand", "Pitch Random", 0, 100, 0, "%", {}},
    {"lock", "Pitch Lock", 0, 1, 0, "", offOn},
    {"freeze", "Freeze", 0, 1, 0, "", offOn},
    {"reverse", "Reverse", 0, 1, 0, "", offOn},
    {"feedback", "Feedback", 0, 95, 0, "%", {}},
    {"voidSize", "Void Size", 0, 100, 60, "%", {}},
    {"voidMix", "Void Mix", 0, 100, 25, "%", {}},
    {"mix", "Mix", 0, 100, 50, "%", {}},
    {"output", "Output", -24, 12, 0, "dB", {}},
    {"engine", "Grain Engine", 0, 1, 0, "", {"Count", "Density"}},
    {"density", "Density", 1, 100, 18, "/s", {}},
    {"revChance", "Reverse Chance", 0, 100, 0, "%", {}},
    {"sizeJitter", "Size Jitter", 0, 100, 25, "%", {}},
    {"freePitch", "Free Pitch", 0, 1, 0, "", offOn},
    {"voidTone", "Void Tone", 0, 100, 35, "%", {}},
}};

inline const std::array<const char*, 10> factoryProgramNames{
    "Init",          "Nimbet Bloom",  "Glass Pollen",  "Under Moss",  "Fifth Mycelium",
    "Minor Lantern", "Major Drizzle", "Backwards Fog", "Lone Nimbet", "Abyssal Swarm"};

} // namespace nimbet::formats::test
