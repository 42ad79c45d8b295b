#pragma once

#include "processor/FXUnit.h"
#include "processor/ParamSmoother.h"
#include "processor/SampleFrame.h"
#include "units/dsp/AlignedBuffer.h"
#include "units/dsp/FourLane.h"

/** Pitch shifter (unit type 14, "Harmoly"): two windowed taps read a 20 ms ring of the
    high-passed input at a playback ratio from 0.5 (an octave down) to 2.0 (an octave up). The
    output is the shifted signal only, with a gain of -10 to +10 dB on top of a fixed +7 dB.

    Pitch and Gain ramp over 256 frames; Range narrows the span Pitch covers. The ring and the window
    are reallocated only by setSampleRate when the rate (and so the ring length) changes; the read
    phase then restarts at 0 so that no tap ever reads outside the new ring. They are the unit's
    working memory (FXUnit::holdWorkingMemory): while let go, setSampleRate only follows the length.
*/
class FXUPitchShift final : public FXUnit
{
public:
    FXUPitchShift();

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;
    void holdWorkingMemory (bool hold) override;
    void prepare() override {}

    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;
    float convertFromNormalized (int index, float normalized) override;

    const char* getName() override                      { return "Harmoly"; }

    void process (float* frames, int count) override;

private:
    static float ratioFor (float pitch, float range) noexcept;

    /** Allocates the ring and the window for the length (the window filled); false, leaving both
        empty, when the memory cannot be had. */
    bool allocateRing();

    static constexpr int taps = 2;
    int writeIndex = 0;
    float phase = 0.0f;
    int length = 0;
    float sampleRate = 0.0f;

    ParamSmoother ratio, gain;
    float rangeTarget;
    float pitch, gainValue;

    AlignedBuffer<SampleFrame> ring, window;
    bool holdsMemory = true;

    // 45 Hz high-pass on the input, transposed direct form II
    F4 b0, b1, b2, a1, a2, s1, s2;
};
