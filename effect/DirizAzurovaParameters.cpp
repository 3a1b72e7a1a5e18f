#include "effect/DirizAzurovaParameters.h"

#include "framework/processor/ParameterHelpers.h"

namespace diriz_azurova
{

const std::array<const char*, numParameters> parameterIDs{
    "count",  "size",    "shape",     "spray",      "spread",    "transpose", "pitchMode", "pitchRand",
    "lock",   "freeze",  "reverse",   "feedback",   "voidSize",  "voidMix",   "mix",       "output",
    "engine", "density", "revChance", "sizeJitter", "freePitch", "voidTone"};

namespace
{
constexpr float linear = ambient::linearRange;

void addInt(juce::AudioProcessorValueTreeState::ParameterLayout& layout, const char* id, const char* name,
            int min, int max, int defaultValue, std::function<juce::String(int, int)> toText)
{
    layout.add(std::make_unique<juce::AudioParameterInt>(
        juce::ParameterID{id, ambient::parameterVersionHint}, name, min, max, defaultValue,
        juce::AudioParameterIntAttributes().withStringFromValueFunction(std::move(toText))));
}
} // namespace

juce::String formatTranspose(int semitones)
{
    return (semitones > 0 ? "+" : "") + juce::String(semitones) + " st";
}

juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
{
    using ambient::addBool;
    using ambient::addChoice;
    using ambient::addFloat;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    addInt(layout, "count", "Count", 1, 64, 16, [](int value, int) { return juce::String(value); });
    addFloat(layout, "size", "Size", 30.0f, 1000.0f, 160.0f, "ms", 180.0f);
    addChoice(layout, "shape", "Shape", {"Smooth", "Snappy", "Sustained", "Sloped"});
    addFloat(layout, "spray", "Spray", 0.0f, 100.0f, 35.0f, "%", linear);
    addFloat(layout, "spread", "Spread", 0.0f, 100.0f, 70.0f, "%", linear);
    addInt(layout, "transpose", "Transpose", -24, 12, 0,
           [](int value, int) { return formatTranspose(value); });
    addChoice(layout, "pitchMode", "Pitch Mode", {"Chromatic", "Octaves", "Fifths", "Minor", "Major"});
    addFloat(layout, "pitchRand", "Pitch Random", 0.0f, 100.0f, 0.0f, "%", linear);
    addBool(layout, "lock", "Pitch Lock");
    addBool(layout, "freeze", "Freeze");
    addBool(layout, "reverse", "Reverse");
    addFloat(layout, "feedback", "Feedback", 0.0f, 95.0f, 0.0f, "%", linear);
    addFloat(layout, "voidSize", "Void Size", 0.0f, 100.0f, 60.0f, "%", linear);
    addFloat(layout, "voidMix", "Void Mix", 0.0f, 100.0f, 25.0f, "%", linear);
    addFloat(layout, "mix", "Mix", 0.0f, 100.0f, 50.0f, "%", linear);
    addFloat(layout, "output", "Output", -24.0f, 12.0f, 0.0f, "dB", linear);
    addChoice(layout, "engine", "Grain Engine", {"Count", "Density"});
    addFloat(layout, "density", "Density", 1.0f, 100.0f, 18.0f, "/s", 20.0f);
    addFloat(layout, "revChance", "Reverse Chance", 0.0f, 100.0f, 0.0f, "%", linear);
    addFloat(layout, "sizeJitter", "Size Jitter", 0.0f, 100.0f, 25.0f, "%", linear);
    addBool(layout, "freePitch", "Free Pitch");
    addFloat(layout, "voidTone", "Void Tone", 0.0f, 100.0f, 35.0f, "%", linear);

    return layout;
}

std::vector<ambient::Program> makeFactoryPrograms()
{
    // Parameters a program leaves out return to their defaults when it is loaded.
    return {
        {"Nimbet Bloom",
         {{"count", 20}, {"size", 220}, {"spray", 40}, {"spread", 80}, {"voidMix", 35}, {"mix", 55}}},
        {"Glass Pollen",
         {{"count", 32},
          {"size", 60},
          {"shape", 1},
          {"spray", 70},
          {"spread", 100},
          {"transpose", 12},
          {"pitchMode", 1},
          {"pitchRand", 40},
          {"voidMix", 30},
          {"mix", 45}}},
        {"Under Moss",
         {{"count", 12},
          {"size", 650},
          {"shape", 2},
          {"spray", 55},
          {"transpose", -12},
          {"pitchMode", 1},
          {"voidSize", 85},
          {"voidMix", 45},
          {"voidTone", 15},
          {"mix", 65}}},
        {"Fifth Mycelium",
         {{"count", 24},
          {"size", 300},
          {"spray", 60},
          {"pitchMode", 2},
          {"pitchRand", 55},
          {"feedback", 35},
          {"voidMix", 40},
          {"mix", 60}}},
        {"Minor Lantern",
         {{"count", 18},
          {"size", 420},
          {"shape", 3},
          {"spray", 45},
          {"pitchMode", 3},
          {"pitchRand", 60},
          {"voidSize", 70},
          {"voidMix", 50},
          {"mix", 60}}},
        {"Major Drizzle",
         {{"count", 48},
          {"size", 45},
          {"shape", 1},
          {"spray", 85},
          {"spread", 100},
          {"transpose", 12},
          {"pitchMode", 4},
          {"pitchRand", 70},
          {"voidMix", 25},
          {"mix", 40}}},
        {"Backwards Fog",
         {{"count", 10},
          {"size", 800},
          {"shape", 0},
          {"spray", 30},
          {"reverse", 1},
          {"feedback", 25},
          {"voidSize", 90},
          {"voidMix", 55},
          {"mix", 70}}},
        {"Lone Nimbet",
         {{"count", 1},
          {"size", 500},
          {"shape", 2},
          {"spray", 20},
          {"spread", 30},
          {"voidMix", 20},
          {"mix", 50}}},
        {"Abyssal Swarm",
         {{"count", 64},
          {"size", 900},
          {"spray", 100},
          {"transpose", -24},
          {"pitchMode", 1},
          {"pitchRand", 50},
          {"feedback", 45},
          {"voidSize", 100},
          {"voidMix", 60},
          {"voidTone", 10},
          {"mix", 75}}},
    };
}

} // namespace diriz_azurova
