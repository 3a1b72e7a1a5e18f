/*
 * Divides each host block into pieces and calls the client for them in a fixed order. When not
 * repeatable the block is one step and one piece. When repeatable, the place within the step is
 * carried from block to block, so a step may span several blocks and a block several steps.
 * prepare drops that place and the counted song position.
 */
#include "framework/processor/BlockStepper.h"

#include <algorithm>

namespace ambient
{

void BlockStepper::prepare(double sampleRate) noexcept
{
    preparedRate = sampleRate;
    transportWatch.reset();
    stepPosition = 0;
    stepPpqValid = false;
}

void BlockStepper::process(int numSamples, const Transport& transport, bool repeatable, bool offline,
                           double hostRate, Client& client)
{
    // Asked in both modes, so the watch is told of every block, though the answer is used only
    // while repeatable.
    const auto starts = transportWatch.startsHere(transport, numSamples, playbackRate(hostRate), offline);

    if (!repeatable)
    {
        stepTransport = transport;
        step = {true, numSamples};
        stepPpqValid = false;
        client.beginStep(transport, numSamples, hostRate);
        client.processPiece(0, numSamples);
        return;
    }

    if (starts)
    {
        // The effect starts over after the first step's vary values are in, so it settles to those and
        // not to the ones before the start.
        client.startAgain(transport.ppqPosition.value_or(0.0));
        stepPosition = 0;
        stepPpqValid = false;
        // Kept as a member, so a start that falls on an empty block is carried out in the next
        // block with samples.
        restartPending = true;
    }

    processInSteps(numSamples, transport, playbackRate(hostRate), client);
}

void BlockStepper::processInSteps(int numSamples, const Transport& transport, double sampleRate,
                                  Client& client)
{
    for (int done = 0; done < numSamples;)
    {
        // The piece ends at the block's end or the step's, whichever is nearer. From a fresh step,
        // 100 samples give pieces of 64 and 36, and the next block opens with the 28 left over.
        const int length = std::min(numSamples - done, repeatableStepSamples - stepPosition);

        if (stepPosition == 0)
        {
            stepTransport = transport;
            if (transport.isPlaying && transport.ppqPosition.has_value() && sampleRate > 0.0)
            {
                // Adds the previous step's stepBeats, so this must run before stepBeats is renewed
                // below. Without a valid count, the block's position is moved on by the samples
                // already done. At 120 bpm and 48 kHz a step lasts 64 * 120 / (60 * 48000), about
                // 0.00267 quarter notes.
                stepPpq = stepPpqValid
                              ? stepPpq + stepBeats
                              : *transport.ppqPosition + done * tempoOf(transport) / (60.0 * sampleRate);
                stepPpqValid = true;
                stepBeats = repeatableStepSamples * tempoOf(transport) / (60.0 * sampleRate);
                stepTransport.ppqPosition = stepPpq;
            }
            else
                stepPpqValid = false;

            client.beginStep(stepTransport, repeatableStepSamples, sampleRate);
            step = {true, repeatableStepSamples};

            if (restartPending)
            {
                restartPending = false;
                client.startEffectAgain(transport.ppqPosition.value_or(0.0));
            }
        }
        else
            step = {false, repeatableStepSamples};

        client.processPiece(done, length);

        stepPosition = (stepPosition + length) % repeatableStepSamples;
        done += length;
    }
}

} // namespace ambient
