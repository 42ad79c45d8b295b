#pragma once

#include "processor/FXUnit.h"
#include "processor/ParamSmoother.h"
#include "units/dsp/Biquad4.h"
#include "units/dsp/FourLane.h"
#include "units/dsp/FrameDelayLine.h"
#include "units/dsp/SineLFOTable.h"

/** "Flanger": a very short modulated delay (15 .. 215 samples at 44.1 kHz, scaled with the rate)
    with feedback of up to 0.7 and a Butterworth tone low-pass on the wet signal.

    Parameters: 0 Speed (0 .. 1 Hz), 1 Amount, 2 Feedback, 3 Tone (200 .. 15,000 Hz), 4 Mix, each a
    256-frame ramp; prepare brings all but the tone ramp to rest. The LFO phase is never reset.

    The line holds the deepest sweep at the current rate and no more: init sizes it for 44.1 kHz,
    setSampleRate resizes it when the rate needs another length (clearing it; prepare follows). The
    sine table is the process's shared one. Threads as for
    every FXUnit.
*/
class FXUFlanger final : public FXUnit
{
public:
    FXUFlanger();

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;
    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;
    const char* getName() override                      { return "Flanger"; }
    void prepare() override;
    void process (float* frames, int count) override;

    static constexpr int numParameters = 5;

    /** Declared for tests that reach the kept derived values (tests/units/UnitInternals.h);
        nothing in production defines it. */
    struct Internals;

private:
    void updateTone (float frequency) noexcept;

    F4 sampleRate { 44100.0f };
    F4 rateRatio { 1.0f };
    Biquad4 tone;
    ParamSmoother speed, amount, feedback, toneRamp, mix;
    FrameDelayLine line;

    /** Sizes the line for the deepest sweep at rateRatio; keeps it when the length is unchanged. */
    void fitLine();
    F4 feedbackGain;

    SineLFOTable table;
    F4 lfoPhase, lfoIncrement;          ///< in table points

    /** The tone corner the coefficients were computed from at the current rate; NaN when they
        must be computed afresh. Recomputing from the same corner gives the same bits. */
    float toneKey;
};
