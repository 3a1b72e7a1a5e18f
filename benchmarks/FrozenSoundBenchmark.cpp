// What keeping a frozen sound with the project costs: the time to store the state with the whole buffer
// frozen (10.9 s at 48 kHz) and to restore it (decode and hand-over), for music and for white noise,
// which FLAC cannot shrink. The counter "stateBytes" is the size of the stored state; "bytesPerFrame"
// is that size over the frozen frames. The block time with Freeze on and off is in the processor rows.
#include "effect/DirizAzurovaProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>

using diriz_azurova::DirizAzurovaProcessor;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

float musicAt(int64_t i, int channel)
{
    const double t = static_cast<double>(i) / sampleRate;
    const double pi = juce::MathConstants<double>::pi;
    const double chord = 0.2 * std::sin(2.0 * pi * 220.0 * t) +
                         0.12 * std::sin(2.0 * pi * 277.2 * t + channel) +
                         0.1 * std::sin(2.0 * pi * 329.6 * t);
    return static_cast<float>(chord * (0.6 + 0.4 * std::sin(2.0 * pi * 0.5 * t)));
}

// A processor whose whole buffer holds `material` and is frozen.
std::unique_ptr<DirizAzurovaProcessor> frozenProcessor(bool noise)
{
    auto processor = std::make_unique<DirizAzurovaProcessor>();
    processor->prepareToPlay(sampleRate, blockSize);
    juce::AudioBuffer<float> block(2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random(3);
    int64_t frame = 0;
    for (int b = 0; b < static_cast<int>(12.0 * sampleRate / blockSize); ++b)
    {
        for (int i = 0; i < blockSize; ++i, ++frame)
            for (int c = 0; c < 2; ++c)
                block.setSample(c, i, noise ? 0.5f * (random.nextFloat() * 2.0f - 1.0f) : musicAt(frame, c));
        processor->processBlock(block, midi);
    }
    auto* freeze = processor->parameters.getParameter("freeze");
    freeze->setValueNotifyingHost(1.0f);
    block.clear();
    processor->processBlock(block, midi);
    return processor;
}

void counters(benchmark::State& state, const DirizAzurovaProcessor& processor, std::size_t bytes)
{
    const auto frames = static_cast<double>(processor.getGrainEngine().reachableFrames());
    state.counters["stateBytes"] = static_cast<double>(bytes);
    state.counters["bytesPerFrame"] = static_cast<double>(bytes) / frames;
}

void saveFrozenState(benchmark::State& state)
{
    auto processor = frozenProcessor(state.range(0) != 0);
    juce::MemoryBlock stored;
    for (auto _ : state)
    {
        // A state is cached until the buffer changes; a host saving twice pays once. Thawing and freezing
        // again between saves measures the cost of a first save every time.
        auto* freeze = processor->parameters.getParameter("freeze");
        state.PauseTiming();
        juce::AudioBuffer<float> block(2, blockSize);
        block.clear();
        juce::MidiBuffer midi;
        freeze->setValueNotifyingHost(0.0f);
        processor->processBlock(block, midi);
        freeze->setValueNotifyingHost(1.0f);
        processor->processBlock(block, midi);
        state.ResumeTiming();
        stored.reset();
        processor->getStateInformation(stored);
    }
    counters(state, *processor, stored.getSize());
}

void restoreFrozenState(benchmark::State& state)
{
    auto source = frozenProcessor(state.range(0) != 0);
    juce::MemoryBlock stored;
    source->getStateInformation(stored);

    DirizAzurovaProcessor reopened;
    reopened.prepareToPlay(sampleRate, blockSize);
    juce::AudioBuffer<float> block(2, blockSize);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        reopened.setStateInformation(stored.getData(), static_cast<int>(stored.getSize()));
        block.clear();
        reopened.processBlock(block, midi); // takes the restored buffer
    }
    counters(state, *source, stored.getSize());
}

} // namespace

BENCHMARK(saveFrozenState)->ArgName("noise")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(restoreFrozenState)->ArgName("noise")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
