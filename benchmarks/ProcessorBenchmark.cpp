// Cost of the whole block path (frame, vary, grain engine) in-process, at 48 kHz stereo. The counter
// "xRealTime" is seconds of audio processed per second of wall time: the multiple of real time on the
// core the benchmark runs on. The "voices/N" rows play N grains of 1000 ms back to back, so the cost
// per voice-sample is the slope between them; their counter "voiceSample" is the whole block path's
// time divided among the voices. The "void only" row leaves the grains nearly silent (one 30 ms grain
// a second) and the void fully up, to show its cost apart from the voices.
#include "effect/DirizAzurovaProcessor.h"
#include "tests/support/WorstCase.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <array>
#include <cmath>
#include <memory>

using diriz_azurova::DirizAzurovaProcessor;

namespace
{
constexpr double sampleRate = 48000.0;

void setPlain(DirizAzurovaProcessor& processor, const juce::String& id, float value)
{
    if (auto* parameter = processor.parameters.getParameter(id))
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

void resetToDefaults(DirizAzurovaProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost(parameter->getDefaultValue());
}

// Applies a factory program as loading it would: defaults first, then the program's values.
void applyProgram(DirizAzurovaProcessor& processor, const juce::String& name)
{
    resetToDefaults(processor);
    for (const auto& program : diriz_azurova::makeFactoryPrograms())
        if (program.name == name)
            for (const auto& value : program.values)
                setPlain(processor, value.parameterID, value.value);
}

enum Case
{
    defaults,
    voices64,
    abyssalSwarm,
    worstCase,
    voidOnly,
    defaultsSynced,
    voices64Synced,
    voices64Repeatable,
    voices64ChordsIgnored,
    voices64MidiScale,
    voiceScaling
};

void configure(DirizAzurovaProcessor& processor, Case c, int voices)
{
    resetToDefaults(processor);
    switch (c)
    {
        case defaults:
            break;
        case voices64:
            setPlain(processor, "engine", 0.0f);
            setPlain(processor, "count", 64.0f);
            setPlain(processor, "size", 1000.0f);
            break;
        case abyssalSwarm:
            applyProgram(processor, "Abyssal Swarm");
            break;
        case worstCase:
            for (const auto& [parameter, value] : nimbet::test::worstCaseSettings)
                setPlain(processor, diriz_azurova::idOf(parameter), value);
            break;
        case voidOnly:
            setPlain(processor, "engine", 1.0f);
            setPlain(processor, "density", 1.0f);
            setPlain(processor, "count", 1.0f);
            setPlain(processor, "size", 30.0f);
            setPlain(processor, "voidMix", 100.0f);
            break;
        case defaultsSynced:
            setPlain(processor, "sync", 1.0f);
            break;
        case voices64Synced:
            configure(processor, voices64, voices);
            setPlain(processor, "sync", 1.0f);
            setPlain(processor, "sizeNote", 15.0f); // 1/2: 1000 ms at 120 BPM, as the Size above
            break;
        case voices64Repeatable:
            configure(processor, voices64, voices);
            processor.setRepeatable(true);
            break;
        case voices64ChordsIgnored:
            configure(processor, voices64, voices);
            setPlain(processor, "pitchRand", 60.0f);
            break;
        case voices64MidiScale:
            configure(processor, voices64ChordsIgnored, voices);
            setPlain(processor, "midiScale", 1.0f);
            break;
        case voiceScaling:
            setPlain(processor, "engine", 0.0f);
            setPlain(processor, "count", static_cast<float>(voices));
            setPlain(processor, "size", 1000.0f);
            break;
    }
}

void processorBlocks(benchmark::State& state)
{
    const auto c = static_cast<Case>(state.range(0));
    const auto blockSize = static_cast<int>(state.range(1));
    const auto voices = static_cast<int>(state.range(2));

    auto processor = std::make_unique<DirizAzurovaProcessor>();
    configure(*processor, c, voices);
    processor->prepareToPlay(sampleRate, blockSize);

    // A signal with some body so feedback and the void have something to work on.
    juce::AudioBuffer<float> input(2, blockSize * 64);
    uint32_t noise = 1u;
    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        noise = noise * 1664525u + 1013904223u;
        const auto n = static_cast<float>(noise >> 8) / 16777216.0f - 0.5f;
        const auto tone = static_cast<float>(std::sin(0.0287 * i));
        input.setSample(0, i, 0.25f * tone + 0.1f * n);
        input.setSample(1, i, 0.25f * tone - 0.1f * n);
    }

    juce::AudioBuffer<float> buffer(2, blockSize);

    // The MIDI rows change chords in the middle of every block (C major and A minor in turn), with the
    // switch on or off; the others get no MIDI. Made before the clock runs: a host hands them over.
    const bool playsChords = c == voices64ChordsIgnored || c == voices64MidiScale;
    std::array<juce::MidiBuffer, 2> chords;
    for (std::size_t k = 0; k < chords.size(); ++k)
    {
        const auto& from = k == 0 ? std::array<int, 3>{57, 60, 64} : std::array<int, 3>{60, 64, 67};
        const auto& to = k == 0 ? std::array<int, 3>{60, 64, 67} : std::array<int, 3>{57, 60, 64};
        for (const int note : from)
            chords[k].addEvent(juce::MidiMessage::noteOff(1, note), blockSize / 2);
        for (const int note : to)
            chords[k].addEvent(juce::MidiMessage::noteOn(1, note, 0.8f), blockSize / 2);
    }
    juce::MidiBuffer noMidi;

    // Let the cloud fill up first: the steady state is what a session costs.
    int cursor = 0;
    auto nextBlock = [&]
    {
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom(ch, 0, input, ch, cursor * blockSize, blockSize);
        processor->processBlock(buffer, playsChords ? chords[static_cast<std::size_t>(cursor % 2)] : noMidi);
        cursor = (cursor + 1) % 64;
    };
    for (int i = 0; i < static_cast<int>(2.0 * sampleRate) / blockSize; ++i)
        nextBlock();

    for (auto _ : state)
    {
        nextBlock();
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
        benchmark::ClobberMemory();
    }

    const auto samples = static_cast<double>(state.iterations()) * blockSize;
    state.counters["xRealTime"] = benchmark::Counter(samples / sampleRate, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(static_cast<int64_t>(samples));
    if (c == voiceScaling)
        state.counters["voiceSample"] =
            benchmark::Counter(samples * voices, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const char* const caseNames[] = {"defaults",
                                 "64 voices",
                                 "Abyssal Swarm",
                                 "worst case",
                                 "void only",
                                 "defaults, Sync",
                                 "64 voices, Sync",
                                 "64 voices, Repeatable",
                                 "64 voices, chords, MIDI Scale off",
                                 "64 voices, chords, MIDI Scale on"};

void registerRow(const juce::String& name, Case c, int blockSize, int voices)
{
    benchmark::RegisterBenchmark(("processBlock/" + name + "/block " + juce::String(blockSize)).toRawUTF8(),
                                 processorBlocks)
        ->Args({c, blockSize, voices})
        ->MinTime(2.0)
        ->Unit(benchmark::kMicrosecond);
}
} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    for (int c = defaults; c <= voices64MidiScale; ++c)
        for (int blockSize : {64, 512})
            registerRow(caseNames[c], static_cast<Case>(c), blockSize, 0);
    for (int voices : {1, 8, 16, 32, 64})
        for (int blockSize : {64, 512})
            registerRow("voices/" + juce::String(voices), voiceScaling, blockSize, voices);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
