#pragma once

#include "processor/FXUnit.h"
#include "processor/ParamSmoother.h"
#include "units/DutyShapedLFO.h"

/** "Tremolo": amplitude modulation by the duty-shaped LFO, the gain moving between 1 and
    1 - Depth; its frequency can follow the host tempo.

    Parameters: 0 Depth, 1 Frequency (0.5 .. 10 Hz), 2 Duty, 3 Phase, 4 Sync. While synced the
    note length sets the frequency, held at 0.5 .. 10 Hz; the host's song position is ignored.
    Values are stored raw and each call re-targets the ramps with its frame count as their length.
    reset zeroes the LFO phases, prepare keeps them. Nothing is allocated. Threads as for every
    FXUnit.
*/
class FXUTremolo final : public FXUnit
{
public:
    FXUTremolo() noexcept;

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;
    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;
    const char* getName() override                      { return "Tremolo"; }
    void prepare() override;
    void process (float* frames, int count) override;

    bool isParameterSynced (int index) override         { return index == 1 && sync; }
    void setHostPhase (double) override                 {}
    void setSyncedParameter (int index, float normalized, double seconds, double sampleRate) override;

    static constexpr int numParameters = 5;

private:
    DutyShapedLFO lfo;
    float values[4];
    float frequencyHz;
    float increment;
    ParamSmoother depth, dutyExponent, phaseOffset, incrementRamp;
    bool sync = false;
    float sampleRate = 44100.0f;
};
