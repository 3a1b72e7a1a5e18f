/*
 * Prepares a processor, feeds it looped music block by block, and drives JUCE's message loop by
 * hand for a set time. Audio blocks run on the calling thread, so no timer or async update fires
 * during feedPhrase; a caller pumps messages afterwards to let them catch up.
 */
#include "tools/screenshots/Session.h"

namespace juce
{
// JUCE's Linux message loop step (not in its public headers; its own runDispatchLoopUntil needs
// modal loops, which the plug-in is built without).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace nimbet::screenshots
{

std::unique_ptr<diriz_azurova::DirizAzurovaProcessor> makePreparedProcessor()
{
    auto processor = std::make_unique<diriz_azurova::DirizAzurovaProcessor>();
    // prepareToPlay does not record the rate and block size in the base class, so they are set
    // first.
    processor->setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor->prepareToPlay(sampleRate, blockSize);
    return processor;
}

PhrasePlayer::PhrasePlayer(diriz_azurova::DirizAzurovaProcessor& processorToFeed)
    : processor(processorToFeed)
{
}

bool PhrasePlayer::playBlock()
{
    phrase.fill(block);
    // Works in place: the phrase just written into block is replaced by the output that is then
    // checked.
    processor.processBlock(block, midi);
    return render::allFinite(block);
}

void feedPhrase(diriz_azurova::DirizAzurovaProcessor& processor, double seconds)
{
    PhrasePlayer player(processor);
    // Rounds up to whole blocks: 1 second is 48000 samples, so 94 blocks or 48128 samples are
    // played.
    for (int done = 0; done < static_cast<int>(seconds * sampleRate); done += blockSize)
        player.playBlock();
}

void pumpMessages(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}

void showFocused(juce::Component& window, juce::Point<int> origin)
{
    window.setTopLeftPosition(origin);
    window.addToDesktop(0);
    window.setVisible(true);
    window.toFront(true);

    // Focus arrives as an event, so messages are pumped between checks; on timeout it returns
    // without telling the caller.
    const auto end = juce::Time::getMillisecondCounterHiRes() + 3000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end &&
           !(window.getPeer() != nullptr && window.getPeer()->isFocused()))
        pumpMessages(10);
}

void runMessageLoop(double seconds)
{
    // Each call sleeps until an event arrives; the editor's timers make sure one does.
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue(false);
}

bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty() &&
           juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

} // namespace nimbet::screenshots
