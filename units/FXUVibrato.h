#pragma once

#include "processor/FXUnit.h"
#include "processor/ParamSmoother.h"
#include "units/DutyShapedLFO.h"
#include "units/dsp/FrameDelayLine.h"

/** "Vibrato": pitch vibrato, 100 % wet: a delay swept by the duty-shaped LFO between one sample
    and one sample plus 2 ms times Amount.

    Parameters: 0 Amount, 1 Frequency (0.5 .. 10 Hz), 2 Duty, 3 Phase (the right lane's LFO runs
    Phase / 2 of a cycle ahead). The values are stored raw; each call re-targets the ramps with the
    call's frame count as their length. reset zeroes the LFO phases, prepare keeps them.

    The line holds the deepest sweep at the current rate and no more: init sizes it for 44.1 kHz,
    setSampleRate resizes it when the rate needs another length (clearing it; prepare follows).
    Threads as for every FXUnit.
*/
class FXUVibrato final : public FXUnit
{
public:
    FXUVibrato() noexcept;

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;
    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;
    const char* getName() override                      { return "Vibrato"; }
    void prepare() override;
    void process (float* frames, int count) override;

    static constexpr int numParameters = 4;

private:
    DutyShapedLFO lfo;
    FrameDelayLine line;
    float values[numParameters];
    float frequencyHz;
    float increment;
    ParamSmoother amount, dutyExponent, phaseOffset, incrementRamp;
    float sampleRate = 44100.0f;

    /** Sizes the line for the deepest sweep at sampleRate; keeps it when the length is unchanged. */
    void fitLine();
};
