// Randomise: every eligible parameter, or one section's, moved around its value by the Random amount.

#include "framework/processor/BaseProcessor.h"
#include "framework/processor/StateTree.h"

#include <cmath>

namespace ambient
{

float BaseProcessor::getRandomAmount() const
{
    juce::var stored;

    {
        const juce::ScopedLock lock(stateLock);
        stored = parameters.state.getProperty(state::randomAmount);
    }

    // A missing property converts to 0.0, the same as a stored zero, so the test below also asks
    // whether anything was stored.
    const auto amount = static_cast<double>(stored);

    // Not stored, or stored as something that is no number ("nan" from a damaged project).
    if (stored.isVoid() || !std::isfinite(amount))
        return state::defaultRandomAmount;

    return static_cast<float>(amount);
}

void BaseProcessor::setRandomAmount(float amount)
{
    // The null undo manager keeps this edit out of any ValueTree undo record; the amount is
    // limited to 0 to 1 before it is stored.
    const juce::ScopedLock lock(stateLock);
    parameters.state.setProperty(state::randomAmount, static_cast<double>(juce::jlimit(0.0f, 1.0f, amount)),
                                 nullptr);
}

// Both randomise calls ask this, but applyProgram does not, so a program still sets an excluded
// parameter.
bool BaseProcessor::isRandomisable(const juce::String& parameterID) const
{
    return randomExclusions.count(parameterID) == 0;
}

void BaseProcessor::excludeFromRandom(const juce::StringArray& parameterIDs)
{
    for (const auto& id : parameterIDs)
        randomExclusions.insert(id);
}

void BaseProcessor::includeInRandom(const juce::String& parameterID)
{
    randomExclusions.erase(parameterID);
}

void BaseProcessor::randomizeParameter(juce::RangedAudioParameter& parameter, float amount,
                                       juce::Random& generator)
{
    // One draw from 0 up to but not including 1 serves every kind of parameter. Because the
    // comparisons below are strict, amount 0 never changes a choice or switch, and amount 1 always
    // redraws a choice.
    const auto r = generator.nextFloat();
    float value = 0.0f;

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(&parameter))
    {
        // A choice changes with probability amount (and may land on the entry it had).
        if (!(amount > r))
            return;

        const auto k = generator.nextInt(choice->choices.size());
        value = parameter.getNormalisableRange().convertTo0to1(static_cast<float>(k));
    }
    else if (dynamic_cast<juce::AudioParameterBool*>(&parameter) != nullptr)
    {
        // A switch flips with probability amount / 2.
        if (!(amount * 0.5f > r))
            return;

        value = parameter.getValue() > 0.5f ? 0.0f : 1.0f;
    }
    else
    {
        // Maps r to an offset between -amount and +amount. With amount 0.4 and r 0.75 the offset
        // is 0.2, so 0.5 becomes 0.7, while 0.9 would reach 1.1 and is held at 1.0.
        value = juce::jlimit(0.0f, 1.0f, parameter.getValue() + (2.0f * r - 1.0f) * amount);
    }

    // Choices and switches that were left alone have already returned, so the host sees no gesture
    // for them.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost(value);
    parameter.endChangeGesture();
}

void BaseProcessor::randomize()
{
    // Read once up front, so the same amount applies to every parameter in the pass.
    const auto amount = getRandomAmount();

    performUndoable(
        [this, amount]
        {
            for (auto* parameter : getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
                    if (isRandomisable(ranged->getParameterID()))
                        randomizeParameter(*ranged, amount, random);
        });
}

void BaseProcessor::randomizeSection(const juce::StringArray& parameterIDs)
{
    const auto amount = getRandomAmount();

    // Capturing parameterIDs by reference is sound because performUndoable runs the lambda before
    // it returns. The loop walks the parameters, not the list, so an ID listed twice moves its
    // parameter once, and an excluded one stays put even when listed.
    performUndoable(
        [this, amount, &parameterIDs]
        {
            for (auto* parameter : getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
                    if (parameterIDs.contains(ranged->getParameterID()) &&
                        isRandomisable(ranged->getParameterID()))
                        randomizeParameter(*ranged, amount, random);
        });
}

} // namespace ambient
