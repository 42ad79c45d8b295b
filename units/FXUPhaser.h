#pragma once

#include "processor/FXUnit.h"
#include "processor/ParamSmoother.h"
#include "units/dsp/Biquad4.h"
#include "units/dsp/FourLane.h"
#include "units/dsp/SineLFOTable.h"

/** "Phaser": one to seven second-order all-pass stages whose corner sweeps upwards from a centre
    frequency, with feedback through the stages and a low-pass at three times the centre.

    Parameters: 0 Freq (0 .. 2 Hz), 1 Depth, 2 Center (200 .. 3,200 Hz), 3 Feedback, 4 Mix,
    5 Stages. The values are stored raw; each call re-targets the ramps with the call's frame count
    as their length. The stages take a new sample rate only at reset. The LFO phase is never reset.

    The sine table is built by the constructor; nothing else is allocated. Threads as for every
    FXUnit.
*/
class FXUPhaser final : public FXUnit
{
public:
    FXUPhaser();

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;
    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;
    const char* getName() override                      { return "Phaser"; }
    void prepare() override;
    void process (float* frames, int count) override;

    static constexpr int numParameters = 6;
    static constexpr int maxStages = 8;

    /** The number of all-pass stages that run for a normalized Stages value: 1 .. 7. */
    static int stageCountFor (float normalizedStages) noexcept;

    /** Declared for tests that reach the kept derived values (tests/units/UnitInternals.h);
        nothing in production defines it. */
    struct Internals;

private:
    void updateOutputLowPass (float centre) noexcept;

    F4 sampleRate { 44100.0f };

    SineLFOTable table;
    F4 lfoPhase, lfoIncrement;              ///< in table points

    // The stages share their rate and their corner (all are given the same values together), so
    // one set of coefficients serves every stage of a frame.
    F4 stageSampleRate { 44100.0f };
    F4 stageCorner;
    F4 stageS1[maxStages], stageS2[maxStages];

    Biquad4 outputLowPass;

    float values[numParameters];
    ParamSmoother frequency, depth, center, feedback, mix;
    F4 feedbackMemory;

    /** The centre the output low-pass was computed from at the current rate; NaN when it must be
        computed afresh. Recomputing from the same centre gives the same bits. */
    float outputLowPassKey;
};
