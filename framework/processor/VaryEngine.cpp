/*
 * Moves parameter values around their set points by random offsets that change in time with the
 * beat. `rebuild` fixes the parameter list, `read` or `setAmount` fills the ranges, and `step`
 * draws and glides one offset per index; `apply` then adds offset times range to a plain value.
 * The arrays share the processor's parameter index, so after a rebuild the ranges have to be read
 * again. `activeCount` holds how many ranges are above zero and lets `step` skip its work, so code
 * that changes ranges must keep it current.
 */
#include "framework/processor/VaryEngine.h"

#include "framework/processor/TransportWatch.h"
#include "framework/timing/NoteValues.h"

#include <algorithm>
#include <cmath>

namespace ambient
{
namespace
{
// Shares the tree with the parameter IDs, so no parameter may use this text as its ID.
const juce::Identifier varyRateProperty{"vx_rate"};
const juce::Identifier varyTreeType{"VARY"};

// Must stay the last index of `getNoteDivisions`: `read` and `step` clamp to it, and `step` then
// indexes the list unchecked.
constexpr int lastDivisionIndex = 16;

// Limits a range to 0 … 0.5, so 0.8 becomes 0.5 and -0.1 becomes 0.
float clampRange(double value)
{
    // A stored range may be anything; non-numbers read as "no range".
    if (!std::isfinite(value))
        return 0.0f;

    return static_cast<float>(std::clamp(value, 0.0, static_cast<double>(VaryEngine::maxRange)));
}
} // namespace

// `write` stores the rate as a position in this list, so inserting or reordering entries would
// change the rate of saved states.
const std::vector<NoteDivision>& getNoteDivisions()
{
    // In the random bar's order; each text names an entry of the note-value table (checked when this
    // is compiled).
    static constexpr int divisionEntries[] = {
        noteValueIndex("1/64"),  noteValueIndex("1/32 T"), noteValueIndex("1/32"),  noteValueIndex("1/16 T"),
        noteValueIndex("1/16"),  noteValueIndex("1/16 D"), noteValueIndex("1/8 T"), noteValueIndex("1/8"),
        noteValueIndex("1/8 D"), noteValueIndex("1/4 T"),  noteValueIndex("1/4"),   noteValueIndex("1/4 D"),
        noteValueIndex("1/2"),   noteValueIndex("1/1"),    noteValueIndex("2 bar"), noteValueIndex("4 bar"),
        noteValueIndex("8 bar")};

    static const std::vector<NoteDivision> divisions = []
    {
        std::vector<NoteDivision> list;
        for (const auto entry : divisionEntries)
            list.push_back({noteValues[entry].text, noteValues[entry].beats});
        return list;
    }();
    return divisions;
}

VaryEngine::VaryEngine()
{
    for (int i = 0; i < maxVaryParameters; ++i)
    {
        ranges[(size_t)i].store(0.0f);
        displayOffsets[(size_t)i].store(0.0f);
        currentOffsets[(size_t)i].store(0.0f);
    }

    // The division table is built on first use; building it here keeps that allocation off the audio
    // thread, whose first step would otherwise make it.
    getNoteDivisions();

    const auto ticks = static_cast<std::uint32_t>(juce::Time::getHighResolutionTicks() & 0xffffffff);
    setGeneratorState(ticks ^ seedMix);
}

// One xorshift step. The top 24 bits fit a float exactly: 0 gives -1, 8388608 gives 0 and 16777215
// gives just under 1. A state of zero would stay zero for good, which is why `setGeneratorState`
// replaces it.
float VaryEngine::nextOffset(std::uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) * (1.0f / 8388608.0f) - 1.0f;
}

void VaryEngine::rebuild(juce::AudioProcessor& processor)
{
    parameterList.clear();
    integerMask.reset();

    const auto& parameters = processor.getParameters();
    parameterList.reserve((size_t)parameters.size());

    for (int i = 0; i < parameters.size(); ++i)
    {
        juce::RangedAudioParameter* entry = nullptr;

        if (i < maxVaryParameters)
        {
            auto* parameter = parameters[i];

            if (auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*>(parameter))
                entry = floatParameter;
            else if (auto* intParameter = dynamic_cast<juce::AudioParameterInt*>(parameter))
            {
                entry = intParameter;
                integerMask.set((size_t)i);
            }
        }

        // Parameters that cannot vary still take a null entry, so list positions match the
        // processor's parameter indices.
        parameterList.push_back(entry);
    }

    for (int i = 0; i < maxVaryParameters; ++i)
    {
        ranges[(size_t)i].store(0.0f);
        displayOffsets[(size_t)i].store(0.0f);
    }

    activeCount.store(0);
}

const juce::RangedAudioParameter* VaryEngine::getParameter(int index) const
{
    return index >= 0 && index < size() ? parameterList[(size_t)index] : nullptr;
}

// Gives -1 also for parameters that exist but cannot vary, such as a choice, because their entries
// are null.
int VaryEngine::indexOf(const juce::String& parameterID) const
{
    for (size_t i = 0; i < parameterList.size(); ++i)
        if (parameterList[i] != nullptr && parameterList[i]->getParameterID() == parameterID)
            return static_cast<int>(i);

    return -1;
}

float VaryEngine::getAmount(int index) const
{
    return index >= 0 && index < maxVaryParameters ? ranges[(size_t)index].load() : 0.0f;
}

float VaryEngine::getOffset(int index) const
{
    return index >= 0 && index < maxVaryParameters ? displayOffsets[(size_t)index].load() : 0.0f;
}

bool VaryEngine::isActiveEntry(int index) const
{
    return index >= 0 && index < maxVaryParameters && index < size() &&
           parameterList[(size_t)index] != nullptr;
}

void VaryEngine::setAmount(int index, float range)
{
    if (!isActiveEntry(index))
        return;

    const auto previous = ranges[(size_t)index].exchange(clampRange(range));

    if ((previous > 0.0f) != (ranges[(size_t)index].load() > 0.0f))
        recount();
}

void VaryEngine::recount()
{
    int count = 0;

    for (int i = 0; i < std::min(size(), maxVaryParameters); ++i)
        if (ranges[(size_t)i].load() > 0.0f)
            ++count;

    activeCount.store(count);
}

// Works in normalised units: a knob at 0.6 with range 0.2 and offset -0.5 moves to 0.5, which is
// then converted back and snapped. Near an end of the scale the clamp cuts the band short.
float VaryEngine::apply(int index, float plainValue, const VaryOffsets& offsets) const
{
    if (index < 0 || index >= maxVaryParameters)
        return plainValue;

    const auto range = ranges[(size_t)index].load(std::memory_order_relaxed);
    const auto offset = offsets[(size_t)index].load(std::memory_order_relaxed);

    // Returns the value untouched, without snapping, so an entry with no range passes through
    // exactly as it came.
    if (!(range > 0.0f) || offset == 0.0f || !isActiveEntry(index))
        return plainValue;

    const auto& parameterRange = parameterList[(size_t)index]->getNormalisableRange();
    const auto normalised = parameterRange.convertTo0to1(parameterRange.snapToLegalValue(plainValue));
    const auto moved = std::clamp(normalised + offset * range, 0.0f, 1.0f);
    auto value = parameterRange.snapToLegalValue(parameterRange.convertFrom0to1(moved));

    if (integerMask.test((size_t)index))
        value = std::round(value);

    return value;
}

void VaryEngine::read(const juce::ValueTree& varyTree)
{
    const auto valid = varyTree.isValid();

    // Each range is overwritten, with zero where the tree has no property, so no range of the
    // previous state survives.
    for (int i = 0; i < maxVaryParameters; ++i)
    {
        float range = 0.0f;

        if (valid && isActiveEntry(i))
            range = clampRange(
                static_cast<double>(varyTree.getProperty(parameterList[(size_t)i]->getParameterID(), 0.0)));

        ranges[(size_t)i].store(range);
    }

    int rate = defaultRateIndex;

    if (valid)
        rate = std::clamp(static_cast<int>(varyTree.getProperty(varyRateProperty, defaultRateIndex)), 0,
                          lastDivisionIndex);

    rateIndex.store(rate);
    recount();
}

void VaryEngine::write(juce::ValueTree& stateTree) const
{
    if (auto existing = stateTree.getChildWithName(varyTreeType); existing.isValid())
        stateTree.removeChild(existing, nullptr);

    juce::ValueTree vary(varyTreeType);

    for (int i = 0; i < std::min(size(), maxVaryParameters); ++i)
        if (const auto range = ranges[(size_t)i].load(); range > 0.0f && parameterList[(size_t)i] != nullptr)
            vary.setProperty(parameterList[(size_t)i]->getParameterID(), static_cast<double>(range), nullptr);

    // `read` fills in the same default, so changing `defaultRateIndex` would change the rate of
    // states saved without one.
    if (const auto rate = rateIndex.load(); rate != defaultRateIndex)
        vary.setProperty(varyRateProperty, rate, nullptr);

    stateTree.appendChild(vary, nullptr);
}

void VaryEngine::restart(VaryClock& clock, std::uint32_t seed)
{
    setGeneratorState(seed);
    clock.samplesCounted = 0.0;
    clock.lastSlot = -1;
    clock.settleNextDraw = true;
}

void VaryEngine::step(VaryClock& clock, const Transport& transport, double hostSampleRate, int numSamples)
{
    if (hostSampleRate != clock.lastHostSampleRate)
    {
        clock.lastHostSampleRate = hostSampleRate;
        clock.sampleRate = hostSampleRate > 0.0 ? hostSampleRate : 48000.0;
        clock.samplesCounted = 0.0;
        clock.lastSlot = -1;
        clock.glideProgress = 1.0f;
    }

    if (activeCount.load() <= 0)
    {
        for (size_t j = 0; j < (size_t)maxVaryParameters; ++j)
        {
            // Zeroed so that a range switched on later glides out from the knob's own value, not
            // from an old offset.
            currentOffsets[j].store(0.0f, std::memory_order_relaxed);
            clock.previousOffsets[j] = 0.0f;
            clock.targetOffsets[j] = 0.0f;
        }

        clock.glideProgress = 1.0f;
        return;
    }

    const auto tempo = tempoOf(transport);

    double beatPosition = 0.0;

    // Playing follows the song position, so slots fall on its note grid. Stopped, counted samples
    // stand in: 48000 samples at 48 kHz and 120 bpm make 2 beats.
    if (transport.isPlaying)
        beatPosition = transport.ppqPosition.value_or(0.0);
    else
        beatPosition = clock.samplesCounted / clock.sampleRate * tempo / 60.0;

    clock.samplesCounted += numSamples;

    const auto rate = std::clamp(rateIndex.load(), 0, lastDivisionIndex);
    const auto divisionBeats = getNoteDivisions()[(size_t)rate].beats;

    // A host may report garbage positions; they count as the start of the timeline.
    const auto slotPosition = std::floor(beatPosition / divisionBeats);
    // The limit lies just under 2^63; casting a larger double or a non-number to a 64-bit integer
    // is undefined.
    const auto slot = std::isfinite(slotPosition) && std::abs(slotPosition) < 9.0e18
                          ? static_cast<std::int64_t>(slotPosition)
                          : std::int64_t{0};

    // A change in either direction counts, so a loop jumping back to an earlier slot draws too,
    // while a block that spans several slots draws once.
    if (slot != clock.lastSlot)
    {
        clock.lastSlot = slot;

        for (size_t j = 0; j < (size_t)maxVaryParameters; ++j)
        {
            // The glide starts from where the offset stands, even in mid-glide, so a new target
            // causes no jump.
            clock.previousOffsets[j] = currentOffsets[j].load(std::memory_order_relaxed);
            // Entries without a range take no draw, so a repeated sequence needs the same set of
            // ranges as well as the same seed.
            clock.targetOffsets[j] =
                ranges[j].load(std::memory_order_relaxed) > 0.0f ? nextOffset(generatorState) : 0.0f;
        }

        clock.glideProgress = 0.0f;

        if (clock.settleNextDraw)
        {
            clock.previousOffsets = clock.targetOffsets;
            clock.glideProgress = 1.0f;
            clock.settleNextDraw = false;
        }
    }

    // The glide advances by whole blocks: 30 ms at 48 kHz is 1440 samples, so 512-sample blocks
    // reach 0.36, 0.71 and then 1.
    if (clock.glideProgress < 1.0f)
        clock.glideProgress = static_cast<float>(
            std::min(1.0, clock.glideProgress + numSamples / (clock.sampleRate * glideSeconds)));

    for (size_t j = 0; j < (size_t)maxVaryParameters; ++j)
    {
        const auto previous = clock.previousOffsets[j];
        const auto offset = previous + (clock.targetOffsets[j] - previous) * clock.glideProgress;
        currentOffsets[j].store(offset, std::memory_order_relaxed);
        displayOffsets[j].store(offset, std::memory_order_relaxed);
    }
}

} // namespace ambient
