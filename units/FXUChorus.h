#pragma once

#include "processor/FXUnit.h"
#include "processor/ParamSmoother.h"
#include "units/dsp/FourLane.h"
#include "units/dsp/FrameDelayLine.h"
#include "units/dsp/SineLFOTable.h"

/** "Chorus": a short modulated delay without feedback; the right lane can run the modulation up
    to half a cycle ahead of the left.

    Parameters: 0 Speed (0 .. 5 Hz), 1 Amount, 2 Stereo, 3 Mix, each a 256-frame ramp. The delay
    swings between one sample and 1 + 200 Amount samples at 44.1 kHz, scaled with the rate. The
    LFO phase is never reset: it runs on across reset and prepare.

    The line holds the deepest sweep at the current rate and no more: init sizes it for 44.1 kHz,
    setSampleRate resizes it when the rate needs another length (clearing it; prepare follows). The
    sine table is the process's shared one. Threads as for every FXUnit.
*/
class FXUChorus final : public FXUnit
{
public:
    FXUChorus();

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;
    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;
    const char* getName() override                      { return "Chorus"; }
    void prepare() override;
    void process (float* frames, int count) override;

    static constexpr int numParameters = 4;

private:
    F4 sampleRate { 44100.0f };
    F4 rateRatio { 1.0f };
    ParamSmoother speed, amount, stereo, mix;

    SineLFOTable table;
    F4 lfoPhase, lfoIncrement;          ///< in table points, per lane

    FrameDelayLine line;

    /** Sizes the line for the deepest sweep at rateRatio; keeps it when the length is unchanged. */
    void fitLine();
};
