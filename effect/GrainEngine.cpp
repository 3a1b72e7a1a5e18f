#include "GrainEngine.h"

#include "DspConstants.h"
#include "FastTanh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace diriz_azurova
{

namespace
{
// The grain bus's DC blocker: far below anything musical, fast enough to stop feedback from drifting.
constexpr float dcBlockerHz = 12.0f;
// Loudness follows the number of overlapping grains over this time, so a grain starting or ending
// does not step the level.
constexpr float voiceCountGlideSeconds = 0.08f;
// The void's level and size follow their controls over these times: no zipper noise, and a size change
// glides instead of jumping every line length at once.
constexpr float voidMixGlideSeconds = 0.05f;
constexpr float voidSizeGlideSeconds = 0.15f;
// Below this change the void keeps its tuning rather than recompute eight gains for nothing.
constexpr float voidRetuneThreshold = 0.0001f;
// Mix and output move linearly to a new value over this time.
constexpr double rampSeconds = 0.05;
// The two windows that start at full level rise over these times instead of clicking.
constexpr float snappyAttackSeconds = 0.002f;
constexpr float slopedAttackSeconds = 0.004f;
// Voices that leave use fade out over this time; a grain that would run into the stopped write
// position when recording freezes fades faster, before it gets there.
constexpr float retireFadeSeconds = 0.06f;
constexpr float freezeFadeSeconds = 0.012f;
// Grains start at least this far behind the write position: a run of frames plus 2 ms, so no run reads
// audio recorded during it and interpolation never reaches the newest frame.
constexpr double safetyFrames = 64.0;
constexpr double safetySeconds = 0.002;
// The shortest grain, whatever the size and jitter.
constexpr int32_t shortestGrainSamples = 16;
// Spray 100 % reaches this far back.
constexpr float longestSpraySeconds = 4.0f;
// The void comes back strong enough to stand against the grains (up to 2.8 times its level), and
// the dry grains duck under it (by up to 45 %) so a full void does not simply add loudness.
constexpr float voidReturnGain = 2.8f;
constexpr float grainDuckUnderVoid = 0.45f;

// How far ahead of its read position a voice asks for its audio: three runs at the original pitch. The
// other voices render in between, and with 64 of them scattered over seconds of audio a fetch only a
// few lines ahead still waits for memory.
constexpr double prefetchFrames = 192.0;

// A NaN or infinity from a faulty upstream plug-in would otherwise be recorded and circulate in the
// feedback and the void for as long as the buffers hold it; treating it as silence lets the output
// recover on the next finite sample.
inline float finiteOrZero(float x) noexcept
{
    return std::isfinite(x) ? x : 0.0f;
}

// A one-pole glide of state toward target, its value after each of n samples into out. Once a step no
// longer moves it, no later one will: the rest of the run is a fill instead of a chain of dependent
// multiply-adds.
void glide(float& state, float target, float coefficient, float* out, std::size_t n) noexcept
{
    float s = state;
    std::size_t u = 0;
    for (; u < n; ++u)
    {
        const float next = s + (target - s) * coefficient;
        if (next == s)
            break;
        s = next;
        out[u] = s;
    }
    std::fill(out + u, out + n, s);
    state = s;
}

inline int32_t truncateToInt(float v) noexcept
{
    return static_cast<int32_t>(v);
}
} // namespace

// Until prepare gives the rate, the settings are those of a fresh instance's parameters.
GrainEngine::GrainEngine()
    : settings(makeGrainSettings(GrainParameterValues{}, 44100.0f))
{
}

void GrainEngine::prepare(double hostSampleRate, const GrainParameterValues& values)
{
    const auto sr = static_cast<float>(hostSampleRate);
    settings.sampleRate = sr;

    capture.prepare(sr);
    reverb.prepare(sr);

    dcCoefficient = 1.0f - std::exp(-twoPi * std::min(dcBlockerHz, highestOnePoleCutoff * sr) / sr);
    countCoefficient = 1.0f - std::exp(-1.0f / (voiceCountGlideSeconds * sr));
    voidMixCoefficient = 1.0f - std::exp(-1.0f / (voidMixGlideSeconds * sr));
    snappyAttackRate = 1.0f / (snappyAttackSeconds * sr);
    slopedAttackRate = 1.0f / (slopedAttackSeconds * sr);
    safetyDistance = safetyFrames + safetySeconds * static_cast<double>(sr);

    monitor.prepare(sr);
    dcStateLeft = dcStateRight = 0.0f;
    feedbackLeft = feedbackRight = 0.0f;
    smoothedCount = 1.0f;

    resetScheduler();
    setFrozen(false);
    generation.fetch_add(2, std::memory_order_release); // a new buffer

    smoothedVoidSize = -1.0f;
    appliedVoidSize = -1.0f;
    appliedVoidTone = -1.0f;
    smoothedVoidMix = 0.0f;

    const auto rampSamples = static_cast<int>(std::floor(rampSeconds * static_cast<double>(sr)));
    mixSmoother.reset(rampSamples);
    outputSmoother.reset(rampSamples);
    settleRamps(values);

    prepared = true;
}

void GrainEngine::settleRamps(const GrainParameterValues& values) noexcept
{
    mixSmoother.setCurrentAndTarget(mixTarget(values));
    outputSmoother.setCurrentAndTarget(outputGainTarget(values));
}

void GrainEngine::resetScheduler() noexcept
{
    for (auto& v : voices)
        v.reset();
    activeCount = 0;
    previousCount = 0;
    previousDensityEngine = false;
    densityCountdown = 0;
    resetPending = true;
    grid.reset();
    clock = 0;
}

void GrainEngine::restart(uint32_t seed, const GrainParameterValues& values) noexcept
{
    if (!prepared)
        return;

    random = GrainRandom(seed != 0 ? seed : GrainRandom::seed);

    // The serials only tell the monitor that a voice started a new grain; they keep counting.
    std::array<int32_t, numGrainVoices> serials{};
    for (std::size_t k = 0; k < voices.size(); ++k)
        serials[k] = voices[k].serial;
    resetScheduler();
    for (std::size_t k = 0; k < voices.size(); ++k)
        voices[k].serial = serials[k];

    // A frozen buffer is the material the user chose; anything else is history that would make the
    // start differ from one render to the next. Freeze switched on in the very block that starts counts
    // too: the buffer it is about to hold is the one the user heard.
    const GrainSettings now = makeGrainSettings(values, settings.sampleRate);
    if (!frozen && !now.freeze)
        capture.clear();
    reverb.restart();

    dcStateLeft = dcStateRight = 0.0f;
    feedbackLeft = feedbackRight = 0.0f;
    smoothedCount = 1.0f;
    smoothedVoidSize = -1.0f;
    appliedVoidSize = -1.0f;
    appliedVoidTone = -1.0f;
    smoothedVoidMix = now.voidMix;
    settleRamps(values);
}

void GrainEngine::scheduleBlockStart() noexcept
{
    const float sr = settings.sampleRate;
    const int32_t count = settings.count;
    const auto nominal = static_cast<uint32_t>(
        std::max(shortestGrainSamples,
                 truncateToInt(settings.sync ? settings.syncLength : settings.size * 0.001f * sr)));

    if (resetPending || settings.densityEngine != previousDensityEngine)
    {
        for (auto& v : voices)
            if (!v.active)
                v.startDelay = static_cast<int32_t>(random.index(nominal));
        resetPending = false;
    }
    else if (count > previousCount)
    {
        for (int32_t i = previousCount; i < count; ++i)
        {
            auto& v = voices[static_cast<std::size_t>(i)];
            if (!v.active)
                v.startDelay = static_cast<int32_t>(random.index(nominal));
        }
    }

    // Voices that leave use fade out rather than click.
    const float retireStep = 1.0f / (retireFadeSeconds * sr);
    for (int32_t i = count; i < numGrainVoices; ++i)
    {
        auto& v = voices[static_cast<std::size_t>(i)];
        if (v.active && v.fadeStep == 0.0f)
            v.fadeStep = retireStep;
    }

    previousCount = count;
    previousDensityEngine = settings.densityEngine;

    // A forward grain that would read past the stopped write position would run into stale audio.
    if (settings.freeze && !frozen)
    {
        const auto limit = static_cast<double>(capture.writePosition() - 2);
        const float freezeStep = 1.0f / (freezeFadeSeconds * sr);
        for (auto& v : voices)
        {
            if (!v.active || v.rate <= 0.0)
                continue;
            const double lastRead = static_cast<double>(v.length - v.age) * v.rate + v.readPosition;
            if (lastRead > limit)
                v.fadeStep = freezeStep;
        }
    }
    setFrozen(settings.freeze);
}

void GrainEngine::setFrozen(bool nowFrozen) noexcept
{
    if (nowFrozen == frozen)
        return;
    frozen = nowFrozen;
    // A reader copying the frozen buffer checks this before and after: released after the last write
    // before a freeze, and fenced before the first write after a thaw.
    generation.fetch_add(1, std::memory_order_release);
    std::atomic_thread_fence(std::memory_order_release);
}

int64_t GrainEngine::reachableFramesFor(double sampleRate) noexcept
{
    return CaptureBuffer::lengthFor(static_cast<float>(sampleRate)) - unreachableFrames;
}

GrainEngine::CaptureImage GrainEngine::makeCaptureImage(const float* interleaved, int64_t frames,
                                                        double sampleRate)
{
    const auto sr = static_cast<float>(sampleRate);
    CaptureImage image;
    image.length = CaptureBuffer::lengthFor(sr);
    image.frames.assign(static_cast<std::size_t>(2 * (image.length + 1)), 0.0f);

    // The newest frame goes last, where a buffer whose write position has just wrapped holds it.
    const int64_t kept = std::clamp<int64_t>(frames, 0, image.length - unreachableFrames);
    const float* newest = interleaved + 2 * (frames - kept);
    std::copy(newest, newest + 2 * kept, image.frames.begin() + 2 * (image.length - kept));
    image.frames[static_cast<std::size_t>(2 * image.length)] = image.frames[0];
    image.frames[static_cast<std::size_t>(2 * image.length) + 1] = image.frames[1];

    // The monitor's bins, newest last, each the peak of its stretch as recording would have found it.
    const int64_t perBin = GrainMonitorFeed::samplesPerBinFor(sr);
    for (int64_t bin = 0; bin < numWaveformBins; ++bin)
    {
        const int64_t end = image.length - perBin * (numWaveformBins - 1 - bin);
        float peak = 0.0f;
        for (int64_t i = std::max<int64_t>(end - perBin, 0); i < end; ++i)
            peak = std::max({peak, std::abs(image.frames[static_cast<std::size_t>(2 * i)]),
                             std::abs(image.frames[static_cast<std::size_t>(2 * i + 1)])});
        image.bins[static_cast<std::size_t>(bin)] = peak;
    }
    return image;
}

bool GrainEngine::adoptCapture(CaptureImage& image) noexcept
{
    if (!prepared || image.length != capture.size() ||
        image.frames.size() != static_cast<std::size_t>(2 * (image.length + 1)))
        return false;

    capture.adopt(image.frames);
    monitor.adoptBins(image.bins);
    generation.fetch_add(2, std::memory_order_release); // another buffer, the same state of freezing
    return true;
}

void GrainEngine::copyFrozenAudio(float* interleaved, int64_t frames) const noexcept
{
    const int64_t w = capture.writePosition();
    for (int64_t i = 0; i < frames; ++i)
    {
        const int64_t position = w - frames + i;
        interleaved[2 * i] = capture.leftAt(position);
        interleaved[2 * i + 1] = capture.rightAt(position);
    }
}

void GrainEngine::updateVoid(int numSamples) noexcept
{
    const float sr = settings.sampleRate;
    if (smoothedVoidSize < 0.0f)
        smoothedVoidSize = settings.voidSize;
    else
        smoothedVoidSize += (1.0f - std::exp(-static_cast<float>(numSamples) / (voidSizeGlideSeconds * sr))) *
                            (settings.voidSize - smoothedVoidSize);

    const float tone = settings.voidTone;
    if (std::abs(smoothedVoidSize - appliedVoidSize) > voidRetuneThreshold ||
        std::abs(tone - appliedVoidTone) > voidRetuneThreshold)
    {
        appliedVoidSize = smoothedVoidSize;
        appliedVoidTone = tone;
        const VoidTuning t = voidTuning(smoothedVoidSize, tone);
        reverb.set(t.size, t.decaySeconds, t.dampingHz, t.modulation, t.diffusion, t.highPassHz,
                   t.predelayMs);
    }
}

void GrainEngine::spawn(GrainVoice& v) noexcept
{
    const float sr = settings.sampleRate;

    // Length, with up to ±50 % jitter of the nominal size.
    float u = random.uniform();
    const float jitter = std::clamp(settings.sizeJitter, 0.0f, 1.0f);
    const float factor = 1.0f + 0.5f * jitter * (2.0f * u - 1.0f);
    const int32_t length =
        std::max(shortestGrainSamples, truncateToInt(settings.sync ? factor * settings.syncLength
                                                                   : factor * settings.size * 0.001f * sr));
    v.length = length;
    v.inverseLength = 1.0f / static_cast<float>(length);

    // Pitch.
    const float semitones =
        scale.choose(random, settings.freePitch, settings.pitchRandom, settings.transpose);
    v.semitones = semitones;
    const float ratio = std::pow(2.0f, semitones / 12.0f);

    // Direction.
    bool backwards = false;
    if (settings.reverse)
        backwards = true;
    else if (settings.reverseChance > 0.0f)
    {
        u = random.uniform();
        backwards = settings.reverseChance > u;
    }

    // Start: never closer to the write position than the safety distance, and never so far back that
    // the oldest audio the grain will read is overwritten before it gets there.
    u = random.uniform();
    const float offset = std::clamp(settings.spray, 0.0f, 1.0f) * u * longestSpraySeconds * sr;
    const double span = static_cast<double>(length) * static_cast<double>(ratio);
    const int64_t w = capture.writePosition();
    const double base = static_cast<double>(w) - safetyDistance;
    double start = 0.0;
    double lowest = 0.0;
    if (backwards)
    {
        start = base - static_cast<double>(offset);
        v.rate = -static_cast<double>(ratio);
        lowest = start - span;
    }
    else
    {
        // While recording the write position moves on by the grain's length, so only the part of the
        // span beyond it has to lie behind W; when frozen the whole span does.
        const double extra = frozen ? span : std::max(span - static_cast<double>(length), 0.0);
        start = base - static_cast<double>(offset) - extra;
        v.rate = static_cast<double>(ratio);
        lowest = start;
    }
    const int64_t lowerBound = (w - capture.size()) + unreachableFrames + (frozen ? 0 : length);
    if (static_cast<double>(lowerBound) > lowest)
        start += static_cast<double>(lowerBound) - lowest;
    v.readPosition = start;
    v.startPosition = start;
    v.prefetchDistance = static_cast<int64_t>(v.rate * prefetchFrames);

    // Pan.
    u = random.uniform();
    v.pan = std::clamp(settings.spread, 0.0f, 1.0f) * (2.0f * u - 1.0f);
    const PanGains gains = panGains(v.pan);
    v.leftGain = gains.left;
    v.rightGain = gains.right;

    v.shape = std::clamp(settings.shape, 0, numGrainShapes - 1);
    v.windowGain = windows.gains[static_cast<std::size_t>(v.shape)];

    ++v.serial;
    v.age = 0;
    v.startDelay = 0;
    v.fadeLevel = 1.0f;
    v.fadeStep = 0.0f;
    v.peak = 0.0f;
    v.active = true;
    ++activeCount;
}

void GrainEngine::process(float* left, float* right, int numSamples, const GrainParameterValues& values,
                          const ambient::Transport& transport) noexcept
{
    if (!prepared || numSamples <= 0)
        return;

    beginBlock(values, transport, numSamples);
    render(left, right, numSamples);
}

void GrainEngine::beginBlock(const GrainParameterValues& values, const ambient::Transport& transport,
                             int stepSamples) noexcept
{
    if (!prepared)
        return;

    settings = makeGrainSettings(values, settings.sampleRate, ambient::tempoOf(transport));
    mixSmoother.setTarget(mixTarget(values));
    outputSmoother.setTarget(outputGainTarget(values));

    scheduleBlockStart();
    rebuildScale();
    updateVoid(stepSamples);

    if (settings.sync && settings.densityEngine)
        densityCountdown = grid.countdownAtBlockStart(clock, transport, settings.gridBeats,
                                                      static_cast<double>(settings.sampleRate));
}

void GrainEngine::rebuildScale() noexcept
{
    // Before the first note MIDI Scale has nothing to offer, and the Pitch Mode's scale stands.
    const bool held = settings.midiScale && heldPitchClasses != 0;
    scale.rebuildFromMask(held ? heldPitchClasses : scaleMask(settings.pitchMode), settings.transpose);
}

void GrainEngine::render(float* left, float* right, int numSamples) noexcept
{
    if (!prepared || numSamples <= 0)
        return;

    const int32_t spawnLimit = settings.densityEngine ? 0 : settings.count; // Count spawns below count
    int nextScaleChange = 0;

    for (int i = 0; i < numSamples;)
    {
        if (nextScaleChange < numQueuedScaleChanges)
            takeScaleChangesDueBy(i, nextScaleChange);

        // Everything that happens at the first sample of a run happens here, in the order a
        // sample-by-sample engine would do it: record, the Density engine's event, then the Count
        // engine's starts voice by voice.
        record(finiteOrZero(left[i]), finiteOrZero(right[i]));
        if (settings.densityEngine && --densityCountdown <= 0)
            fireDensityEvent(clock + i);
        startCountVoices(spawnLimit);

        const int n = runLength(std::min(numSamples - i, maxRunLength), spawnLimit);

        // The run's later samples count down without reaching an event.
        if (settings.densityEngine)
            densityCountdown -= n - 1;
        for (int32_t k = 0; k < spawnLimit; ++k)
        {
            auto& v = voices[static_cast<std::size_t>(k)];
            if (!v.active)
                v.startDelay -= n - 1;
        }

        const int rendered = renderRun(n);
        finishRun(left + i, right + i, n, rendered);
        i += n;
    }

    if (numQueuedScaleChanges > 0)
    {
        takeScaleChangesDueBy(std::numeric_limits<int>::max(), nextScaleChange);
        numQueuedScaleChanges = 0;
    }

    clock += numSamples;
    publishMonitor();
}

void GrainEngine::takeScaleChangesDueBy(int i, int& next) noexcept
{
    bool changed = false;
    for (; next < numQueuedScaleChanges && queuedScaleChanges[static_cast<std::size_t>(next)].atSample <= i;
         ++next)
    {
        heldPitchClasses = queuedScaleChanges[static_cast<std::size_t>(next)].pitchClasses;
        changed = true;
    }
    if (changed)
        rebuildScale();
}

void GrainEngine::record(float dryLeft, float dryRight) noexcept
{
    if (frozen)
        return;

    // tanh bounds the fed-back part to ±feedback, however loud the grains get. With no feedback the
    // product is a (signed) zero and adding it changes nothing, so tanh is skipped.
    const float feedback = settings.feedback;
    float recordLeft = dryLeft;
    float recordRight = dryRight;
    if (feedback != 0.0f)
    {
        recordLeft += feedback * fastTanh(feedbackLeft);
        recordRight += feedback * fastTanh(feedbackRight);
    }
    capture.write(recordLeft, recordRight);
    monitor.addFrame(recordLeft, recordRight);
}

void GrainEngine::fireDensityEvent(int64_t now) noexcept
{
    for (int32_t k = 0; k < settings.count; ++k)
    {
        auto& v = voices[static_cast<std::size_t>(k)];
        if (!v.active)
        {
            spawn(v);
            break;
        }
    }
    if (settings.sync)
    {
        densityCountdown = grid.countdownAfterStart(now);
        return;
    }
    const float u = random.uniform();
    const float densityRate = std::max(settings.density, 0.5f);
    densityCountdown = std::max(1, truncateToInt((u + 0.5f) * settings.sampleRate / densityRate));
}

void GrainEngine::startCountVoices(int32_t spawnLimit) noexcept
{
    for (int32_t k = 0; k < spawnLimit; ++k)
    {
        auto& v = voices[static_cast<std::size_t>(k)];
        if (v.active)
            continue;
        if (v.startDelay > 0)
            --v.startDelay;
        else
            spawn(v);
    }
}

int GrainEngine::runLength(int limit, int32_t spawnLimit) const noexcept
{
    int n = limit;
    if (settings.densityEngine)
        n = std::min(n, densityCountdown);

    const int64_t written = capture.writePosition();
    for (int32_t k = 0; k < numGrainVoices; ++k)
    {
        const auto& v = voices[static_cast<std::size_t>(k)];
        if (!v.active)
        {
            if (k < spawnLimit)
                n = std::min(n, v.startDelay + 1);
            continue;
        }

        n = std::min(n, v.length - v.age);

        if (v.fadeStep > 0.0f)
        {
            // The same subtractions the render makes, to find the sample where the fade runs out.
            float level = v.fadeLevel;
            int plays = 0;
            while (plays < n)
            {
                level -= v.fadeStep;
                if (level <= 0.0f)
                    break;
                ++plays;
            }
            if (plays == 0)
            {
                // Silenced at the run's first sample; a Count voice starts again at the next.
                if (k < spawnLimit)
                    n = 1;
            }
            else
                n = std::min(n, plays);
        }

        // The run renders before it records its later samples, so every frame it reads must be
        // recorded already and must not be overwritten during the run. Spawn placement keeps every
        // grain more than a run's length behind the write position and inside the buffer, so this
        // holds for every setting; should that ever change, a one-sample run stays exact.
        if (!frozen)
        {
            const double travel = v.rate * static_cast<double>(n);
            const double highest = std::max(v.readPosition, v.readPosition + travel) + 2.0;
            const double lowest = std::min(v.readPosition, v.readPosition + travel) - 2.0;
            if (highest >= static_cast<double>(written) ||
                lowest <= static_cast<double>(written + n - capture.size()))
                n = 1;
        }
    }
    return std::max(n, 1);
}

int GrainEngine::renderRun(int n) noexcept
{
    // The kernel works in groups of eight samples; the bus beyond the run is scratch.
    runLeft.fill(0.0f);
    runRight.fill(0.0f);

    VoiceRun run;
    run.frames = capture.frameData();
    run.mask = static_cast<int32_t>(capture.indexMask());
    int rendered = 0;

    // Voice by voice, in voice order, so every sample's bus sums its grains in the same order as a
    // sample-by-sample loop would.
    for (auto& v : voices)
    {
        if (!v.active)
            continue;

        if (v.fadeStep > 0.0f && v.fadeLevel - v.fadeStep <= 0.0f)
        {
            v.fadeLevel -= v.fadeStep;
            v.active = false;
            v.fadeStep = 0.0f;
            --activeCount;
            continue;
        }

        run.window = windows.tables[static_cast<std::size_t>(v.shape)].data();
        run.position = v.readPosition;
        run.rate = v.rate;
        run.age = v.age;
        run.prefetchFrames = static_cast<int32_t>(v.prefetchDistance);
        run.inverseLength = v.inverseLength;
        // The two windows that start at full level get a short linear attack instead of a click.
        run.attackRate = v.shape == shapeSnappy   ? snappyAttackRate
                         : v.shape == shapeSloped ? slopedAttackRate
                                                  : 0.0f;
        run.windowGain = v.windowGain;
        run.leftGain = v.leftGain;
        run.rightGain = v.rightGain;
        run.fade = nullptr;
        if (v.fadeStep > 0.0f)
        {
            // The fade is a running subtraction: its levels are taken in order, then used side by side.
            float level = v.fadeLevel;
            for (int j = 0; j < n; ++j)
            {
                level -= v.fadeStep;
                runFade[static_cast<std::size_t>(j)] = level;
            }
            v.fadeLevel = level;
            run.fade = runFade.data();
        }

        const float peak = kernels->renderVoiceRun(run, n, runLeft.data(), runRight.data());
        if (peak > v.peak)
            v.peak = peak;
        // What n additions of the rate give as long as none of them rounds: until positions pass 2^28
        // frames (an hour and a half at 48 kHz) two octaves down, longer at higher pitches. Later this
        // is the more accurate of the two.
        v.readPosition += static_cast<double>(n) * v.rate;
        v.age += n;
        ++rendered;

        if (v.age >= v.length)
        {
            v.active = false;
            v.fadeStep = 0.0f;
            --activeCount;
        }
    }
    return rendered;
}

void GrainEngine::finishRun(float* left, float* right, int n, int rendered) noexcept
{
    // The grain chain is split into loops: the recurrences (loudness glide, DC blocker) run sample by
    // sample, everything between them lane by lane.
    const auto count = static_cast<std::size_t>(n);
    // Loudness follows the square root of the number of overlapping grains, gliding over ~80 ms.
    std::array<float, maxRunLength> level;
    glide(smoothedCount, static_cast<float>(rendered), countCoefficient, level.data(), count);
    std::array<float, maxRunLength> grainLeft{};
    std::array<float, maxRunLength> grainRight{};
    for (std::size_t u = 0; u < count; ++u)
    {
        const float norm = 1.0f / std::sqrt(std::max(level[u], 1.0f));
        grainLeft[u] = runLeft[u] * norm;
        grainRight[u] = runRight[u] * norm;
    }
    for (std::size_t u = 0; u < count; ++u)
    {
        dcStateLeft += (grainLeft[u] - dcStateLeft) * dcCoefficient;
        dcStateRight += (grainRight[u] - dcStateRight) * dcCoefficient;
        grainLeft[u] -= dcStateLeft;
        grainRight[u] -= dcStateRight;
        feedbackLeft = grainLeft[u];
        feedbackRight = grainRight[u];
    }

    // Each grain sample is fed back into the recording of the next. The run's first sample was
    // recorded before its voices were started; nothing recorded here is read before the next run.
    const float lastLeft = feedbackLeft;
    const float lastRight = feedbackRight;
    for (int j = 1; j < n; ++j)
    {
        feedbackLeft = grainLeft[static_cast<std::size_t>(j - 1)];
        feedbackRight = grainRight[static_cast<std::size_t>(j - 1)];
        record(finiteOrZero(left[j]), finiteOrZero(right[j]));
    }
    feedbackLeft = lastLeft;
    feedbackRight = lastRight;

    // The void never feeds back into the recording, so it can take the run at once.
    std::array<float, maxRunLength> voidLeft;
    std::array<float, maxRunLength> voidRight;
    reverb.process(grainLeft.data(), grainRight.data(), voidLeft.data(), voidRight.data(), n);

    const float voidMix = settings.voidMix;
    std::array<float, maxRunLength> voidLevel;
    std::array<float, maxRunLength> mix;
    std::array<float, maxRunLength> gain;
    glide(smoothedVoidMix, voidMix, voidMixCoefficient, voidLevel.data(), count);
    for (std::size_t u = 0; u < count; ++u)
    {
        mix[u] = mixSmoother.next();
        gain[u] = outputSmoother.next();
    }
    for (std::size_t u = 0; u < count; ++u)
    {
        const float grainLevel = 1.0f - grainDuckUnderVoid * voidLevel[u];
        const float wetLeft = voidLeft[u] * voidLevel[u] * voidReturnGain + grainLeft[u] * grainLevel;
        const float wetRight = voidRight[u] * voidLevel[u] * voidReturnGain + grainRight[u] * grainLevel;

        const float dryLeft = finiteOrZero(left[u]);
        const float dryRight = finiteOrZero(right[u]);
        left[u] = (dryLeft + (wetLeft - dryLeft) * mix[u]) * gain[u];
        right[u] = (dryRight + (wetRight - dryRight) * mix[u]) * gain[u];
    }
}

void GrainEngine::publishMonitor() noexcept
{
    const auto w = static_cast<double>(capture.writePosition());
    const auto sr = static_cast<double>(settings.sampleRate);
    for (int k = 0; k < numGrainVoices; ++k)
    {
        auto& v = voices[static_cast<std::size_t>(k)];
        GrainSnapshotValues r;
        r.readAge = static_cast<float>((w - v.readPosition) / sr);
        r.startAge = static_cast<float>((w - v.startPosition) / sr);
        r.pan = v.pan;
        r.peak = v.active ? v.peak : 0.0f;
        r.progress = static_cast<float>(v.age) / static_cast<float>(std::max(v.length, 1));
        r.semitones = v.semitones;
        r.flags =
            (v.active ? GrainSnapshot::flagActive : 0) | (v.rate < 0.0 ? GrainSnapshot::flagBackwards : 0);
        r.serial = v.serial;
        monitor.storeRecord(k, r);
        v.peak = 0.0f;
    }
    monitor.storeFlags(frozen, settings.reverse);
}

} // namespace diriz_azurova
