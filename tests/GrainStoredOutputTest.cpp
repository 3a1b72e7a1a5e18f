// Compares the engine's output with stored recordings of it for settings that together touch every
// path: both engines, all four windows, scales and free pitch, reverse chance and the Reverse switch,
// freeze (with the fades of forward grains at its onset), fewer voices fading out, feedback, the void
// at its extremes, odd rates and block sizes. The recordings (tests/fixtures/grain-output, float32,
// little-endian, left and right interleaved) were made before the voice and void loops were
// vectorised; a change may move the last bits through a different order of summation, never the
// sound: relative RMS error at most 1e-5, and no sample further than 1e-4 of the recording's peak.
//
// NIMBET_WRITE_GRAIN_FIXTURES=1 writes the recordings anew instead of comparing. Only for a change
// that is meant to change the sound.
#include "GrainTestSignals.h"
#include "tests/support/WorstCase.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace diriz_azurova;

namespace
{
using P = GrainParameterValues;

GrainParameterValues with(std::initializer_list<std::pair<float GrainParameterValues::*, float>> values)
{
    GrainParameterValues p;
    for (const auto& [member, value] : values)
        p.*member = value;
    return p;
}

// A parameter change that falls on a sample index every block size here divides.
struct Change
{
    int atSample;
    float GrainParameterValues::*member;
    float value;
};

struct StoredCase
{
    const char* file;
    double sampleRate;
    int blockSize;
    double seconds;
    GrainParameterValues params;
    std::vector<Change> changes;

    int frames() const { return static_cast<int>(seconds * sampleRate); }
};

GrainParameterValues worstCase()
{
    return nimbet::test::worstCaseValues();
}

const StoredCase storedCases[] = {
    {"defaults", 48000.0, 512, 1.0, with({}), {}},
    {"density-swarm", 44100.0, 64, 1.0, worstCase(), {}},
    {"snappy-fifths",
     96000.0,
     1000,
     0.5,
     with({{&P::shape, 1.0f},
           {&P::pitchMode, 2.0f},
           {&P::pitchRand, 55.0f},
           {&P::transpose, 7.0f},
           {&P::revChance, 40.0f},
           {&P::count, 32.0f},
           {&P::size, 60.0f},
           {&P::voidSize, 0.0f},
           {&P::voidTone, 100.0f}}),
     {}},
    {"sloped-free-pitch-reverse",
     22050.0,
     7,
     1.0,
     with({{&P::shape, 3.0f},
           {&P::freePitch, 1.0f},
           {&P::pitchRand, 80.0f},
           {&P::transpose, -24.0f},
           {&P::reverse, 1.0f},
           {&P::feedback, 50.0f},
           {&P::mix, 100.0f},
           {&P::output, -6.0f}}),
     {}},
    {"sustained-frozen",
     48000.0,
     256,
     1.0,
     with({{&P::shape, 2.0f},
           {&P::count, 8.0f},
           {&P::size, 700.0f},
           {&P::spray, 0.0f},
           {&P::pitchMode, 4.0f},
           {&P::pitchRand, 100.0f}}),
     {{24576, &P::freeze, 1.0f}}},
    {"worst-case", 48000.0, 512, 1.0, worstCase(), {}},
    // Forward grains a fifth up sit close to the write position when Freeze comes on, so some fade;
    // then the Reverse switch, the thaw, and fewer voices.
    {"freeze-and-reverse",
     44100.0,
     128,
     1.0,
     with({{&P::count, 24.0f},
           {&P::size, 300.0f},
           {&P::spray, 0.0f},
           {&P::transpose, 7.0f},
           {&P::revChance, 50.0f},
           {&P::feedback, 40.0f},
           {&P::voidMix, 60.0f}}),
     {{16384, &P::freeze, 1.0f},
      {24576, &P::reverse, 1.0f},
      {32768, &P::freeze, 0.0f},
      {36864, &P::count, 12.0f}}},
};

std::string fixturePath(const StoredCase& c)
{
    return std::string(NIMBET_TEST_FIXTURES_DIR) + "/grain-output/" + c.file + ".f32";
}

// Interleaved stereo output of one case, rendered in blocks of blockSize with the given build of the
// vector kernels.
std::vector<float> render(const StoredCase& c, int blockSize, const DspKernels& kernels = bestDspKernels())
{
    auto params = c.params;
    auto engine = std::make_unique<GrainEngine>();
    engine->useKernels(kernels);
    engine->prepare(c.sampleRate, params);
    grain_test::TestSignal signal;
    std::vector<float> left, right;
    grain_test::run(*engine, params, signal, c.frames(), blockSize, &left, &right,
                    [&](int start, GrainParameterValues& p)
                    {
                        for (const auto& change : c.changes)
                            if (start == change.atSample)
                                p.*change.member = change.value;
                    });
    std::vector<float> interleaved(2 * left.size());
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    return interleaved;
}

std::vector<float> readFixture(const StoredCase& c)
{
    std::ifstream in(fixturePath(c), std::ios::binary);
    std::vector<float> data(2 * static_cast<std::size_t>(c.frames()));
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size() * sizeof(float)));
    if (!in || in.peek() != std::char_traits<char>::eof())
        data.clear();
    return data;
}

void writeFixture(const StoredCase& c, const std::vector<float>& data)
{
    std::ofstream out(fixturePath(c), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size() * sizeof(float)));
    ASSERT_TRUE(out.good()) << fixturePath(c);
}

struct Deviation
{
    double relativeRms = 0.0;
    double worstSample = 0.0; // relative to the recording's peak
    std::size_t worstIndex = 0;
};

Deviation compare(const std::vector<float>& output, const std::vector<float>& recorded)
{
    double errorEnergy = 0.0, energy = 0.0, peak = 0.0, worst = 0.0;
    Deviation d;
    for (std::size_t i = 0; i < recorded.size(); ++i)
    {
        const double r = recorded[i];
        const double e = static_cast<double>(output[i]) - r;
        errorEnergy += e * e;
        energy += r * r;
        peak = std::max(peak, std::abs(r));
        if (!(std::abs(e) <= worst)) // a NaN counts as the worst
        {
            worst = std::abs(e);
            d.worstIndex = i;
        }
    }
    d.relativeRms = std::sqrt(errorEnergy / energy);
    d.worstSample = worst / peak;
    return d;
}

// NIMBET_SHOW_GRAIN_DEVIATION=1 prints every comparison's deviation.
bool showingDeviation()
{
    const char* flag = std::getenv("NIMBET_SHOW_GRAIN_DEVIATION");
    return flag != nullptr && std::string(flag) == "1";
}

// Denormal handling changes the last bits of decaying tails; pin it (kept, not flushed) for the test,
// whatever state earlier tests left the thread in.
class GrainStoredOutput : public testing::TestWithParam<StoredCase>
{
protected:
    void SetUp() override
    {
        flushedBefore = juce::FloatVectorOperations::areDenormalsDisabled();
        juce::FloatVectorOperations::disableDenormalisedNumberSupport(false);
    }
    void TearDown() override { juce::FloatVectorOperations::disableDenormalisedNumberSupport(flushedBefore); }

    void expectClose(const std::vector<float>& output, const std::vector<float>& recorded, int blockSize)
    {
        ASSERT_EQ(output.size(), recorded.size());
        const Deviation d = compare(output, recorded);
        if (showingDeviation())
            std::printf("%-28s block %4d: relative RMS %.3g, worst sample %.3g of the peak\n",
                        GetParam().file, blockSize, d.relativeRms, d.worstSample);
        EXPECT_LE(d.relativeRms, 1e-5) << "block " << blockSize;
        EXPECT_LE(d.worstSample, 1e-4) << "block " << blockSize << ", frame " << d.worstIndex / 2;
    }

private:
    bool flushedBefore = false;
};

bool writingFixtures()
{
    const char* flag = std::getenv("NIMBET_WRITE_GRAIN_FIXTURES");
    return flag != nullptr && std::string(flag) == "1";
}
} // namespace

TEST_P(GrainStoredOutput, MatchesTheRecordingAtItsBlockSize)
{
    const auto& c = GetParam();
    const auto output = render(c, c.blockSize);
    if (writingFixtures())
    {
        writeFixture(c, output);
        GTEST_SKIP() << "wrote " << fixturePath(c);
    }
    const auto recorded = readFixture(c);
    ASSERT_FALSE(recorded.empty()) << "missing or wrong length: " << fixturePath(c);
    expectClose(output, recorded, c.blockSize);
}

TEST_P(GrainStoredOutput, EveryBlockSizeMatchesTheRecording)
{
    const auto& c = GetParam();
    const auto recorded = readFixture(c);
    ASSERT_FALSE(recorded.empty()) << "missing or wrong length: " << fixturePath(c);
    for (int blockSize : {1, 64, 512, 4096})
        expectClose(render(c, blockSize), recorded, blockSize);
}

// The baseline build is what a processor without AVX2 runs. It rounds differently from the AVX2 build
// (which fuses multiply-adds), so the two are held to the recording by the same tolerance rather
// than to each other's bits.
TEST_P(GrainStoredOutput, BaselineKernelsMatchTheRecording)
{
    const auto& c = GetParam();
    const auto recorded = readFixture(c);
    ASSERT_FALSE(recorded.empty()) << "missing or wrong length: " << fixturePath(c);
    for (int blockSize : {1, c.blockSize})
        expectClose(render(c, blockSize, baselineDspKernels()), recorded, blockSize);
}

INSTANTIATE_TEST_SUITE_P(GrainEngine, GrainStoredOutput, testing::ValuesIn(storedCases),
                         [](const testing::TestParamInfo<StoredCase>& caseInfo)
                         {
                             std::string name = caseInfo.param.file;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
