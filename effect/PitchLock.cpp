// Pitch Lock: while `lock` is on, randomisation and factory programs leave the pitch parameters
// alone (MIDI Scale among them, which Random never moves anyway). The audio path never reads `lock`.

#include "effect/DirizAzurovaProcessor.h"

namespace diriz_azurova
{
namespace
{
constexpr std::array<Param, 5> lockedPitchParameters{Param::transpose, Param::pitchMode, Param::pitchRand,
                                                     Param::freePitch, Param::midiScale};

bool isMessageThread()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && messageManager->isThisTheMessageThread();
}

void setInGesture(juce::RangedAudioParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost(normalised);
    parameter.endChangeGesture();
}
} // namespace

void DirizAzurovaProcessor::applyLockState()
{
    const auto locked = valueOf(Param::lock) > 0.5f;

    for (const auto parameter : lockedPitchParameters)
    {
        // A parameter Random never moves stays out when the lock opens.
        if (locked)
            excludeFromRandom({idOf(parameter)});
        else if (parameterTable[static_cast<size_t>(parameter)].randomised)
            includeInRandom(idOf(parameter));
    }
}

void DirizAzurovaProcessor::applyLockStateFromAnyThread()
{
    // The exclusion set is message-thread data; automation and host restores arrive elsewhere.
    if (isMessageThread())
        applyLockState();
    else
        triggerAsyncUpdate();
}

void DirizAzurovaProcessor::parameterChanged(const juce::String&, float)
{
    applyLockStateFromAnyThread();
}

void DirizAzurovaProcessor::handleAsyncUpdate()
{
    applyLockState();
}

void DirizAzurovaProcessor::setCurrentProgram(int index)
{
    if (valueOf(Param::lock) > 0.5f)
    {
        for (size_t i = 0; i < lockedPitchParameters.size(); ++i)
            savedPitchValues[i] = parameters.getParameter(idOf(lockedPitchParameters[i]))->getValue();

        restorePending = true;
    }

    BaseProcessor::setCurrentProgram(index);
    restorePending = false;
}

void DirizAzurovaProcessor::programLoaded(int)
{
    // Runs inside the program change, so its closing undo snapshot already holds the kept values.
    if (!restorePending)
        return;

    for (size_t i = 0; i < lockedPitchParameters.size(); ++i)
        setInGesture(*parameters.getParameter(idOf(lockedPitchParameters[i])), savedPitchValues[i]);

    setInGesture(*parameters.getParameter(idOf(Param::lock)), 1.0f);
}

} // namespace diriz_azurova
