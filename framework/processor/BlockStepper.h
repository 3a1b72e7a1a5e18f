#pragma once

// Cuts the host's blocks into the steps the effect hears. Normally a step is the whole block. While
// renders are repeatable, steps are repeatableStepSamples long, counted from the start of playback
// whatever the host's block size, and each carries the song position counted on from that start in
// whole steps (hosts report it block by block with a rounding of their own, and a vary division or a
// grid line must not move by a sample for that). It tells its client when a step begins (the moment
// the parameters and the vary values are read), when playback starts afresh, and which piece of the
// block to process. Audio thread; allocates nothing.

#include "framework/processor/TransportWatch.h"
#include "framework/timing/Transport.h"

namespace ambient
{

class BlockStepper
{
public:
    static constexpr int repeatableStepSamples = 64;

    struct Step
    {
        bool starts = true; // the parameters and vary values are new here
        int samples = 0;    // the length the step covers
    };

    // What the stepper asks of its owner, in this order within a block: startAgain once when playback
    // starts (repeatable only), then for each step beginStep (when it starts), startEffectAgain once
    // after the first step's begin, and processPiece for the part of the block it covers.
    class Client
    {
    public:
        virtual ~Client() = default;
        virtual void startAgain(double ppq) = 0;
        virtual void beginStep(const Transport& transport, int stepSamples, double sampleRate) = 0;
        virtual void startEffectAgain(double ppq) = 0;
        virtual void processPiece(int offset, int length) = 0;
    };

    // From prepare, with its rate: the next playing block counts as a start, and the next step begins at
    // once. The rate stands in for the host's where a caller prepares without telling it.
    void prepare(double sampleRate) noexcept;

    // One host block of numSamples; hostRate is the rate the host last told the processor (0 when none).
    void process(int numSamples, const Transport& transport, bool repeatable, bool offline, double hostRate,
                 Client& client);

    // The step being processed and the transport at its first sample.
    const Step& currentStep() const noexcept { return step; }
    const Transport& currentTransport() const noexcept { return stepTransport; }

private:
    double playbackRate(double hostRate) const noexcept { return hostRate > 0.0 ? hostRate : preparedRate; }
    void processInSteps(int numSamples, const Transport& transport, double sampleRate, Client& client);

    TransportWatch transportWatch;
    double preparedRate = 0.0;
    Step step;
    Transport stepTransport;
    int stepPosition = 0;   // samples into the current step, while repeatable
    double stepPpq = 0.0;   // song position of the current step, while repeatable and playing
    double stepBeats = 0.0; // quarter notes the current step lasts at its tempo
    bool stepPpqValid = false;
    bool restartPending = false;
};

} // namespace ambient
