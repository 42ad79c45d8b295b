#pragma once

#include "processor/FXUnit.h"
#include "processor/ParamSmoother.h"
#include "units/dsp/Pi.h"

/** "Dalmo Swaye(e)r": an auto-panner that moves a linear, one-sided balance with a raised-cosine
    or an edge-smoothed square LFO around a static pan position. Its rate can follow the host
    tempo; while synced and the host plays, the LFO phase follows the host's song position.

    Parameters: 0 Width, 1 Rate (0 .. 4 Hz), 2 Waveform, 3 Sync, 4 Pan. All five are 256-frame
    ramps; the Waveform and Sync ramps serve only as switches through their targets. reset and
    prepare zero the phase and bring every ramp to rest. Nothing is allocated. Threads as for
    every FXUnit.
*/
class FXUPanner final : public FXUnit
{
public:
    FXUPanner() noexcept;

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;
    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;
    const char* getName() override                      { return "Dalmo Swaye(e)r"; }
    void prepare() override                             { reset(); }
    void process (float* frames, int count) override;

    bool isParameterSynced (int index) override         { return index == 1 && syncRamp.getTarget() >= 0.5f; }
    void setHostPhase (double radians) override;
    void setSyncedParameter (int index, float normalized, double seconds, double sampleRate) override;
    double getSyncMinRate() override                    { return 0.25; }
    double getSyncMaxRate() override                    { return 4.0; }

    static constexpr int numParameters = 5;

private:
    float phase = 0.0f;                 ///< radians
    float sampleRate = 44100.0f;
    int waveform = 0;                   ///< 0 raised cosine, 1 square
    float fullCycle = dsp::twoPi;
    float squareState = 0.0f;
    float smoothingRate = 44100.0f;     ///< rate for the square's edge smoothing
    ParamSmoother width, rate, waveformRamp, syncRamp, pan;
};
