#pragma once

#include "processor/FXUnit.h"
#include "processor/ParamSmoother.h"

/** A bit crusher (unit type 18): every lane is quantised towards zero to a multiple of 2^-bits,
    with a fractional bit count from 3 to 16 that ramps over 256 frames. At 16 bits, once the ramp
    has ended, frames pass untouched.

    Parameter: 0 Bits (3..16). The quantisation step is recomputed only when the smoothed bit count
    changes (bit-identical to computing it every frame). Threads as FXUnit; nothing here allocates.
*/
class FXUBitCrush final : public FXUnit
{
public:
    FXUBitCrush() noexcept;

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override          { sampleRate = rate; stepBits = 0.0f; }

    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;
    const char* getName() override                  { return "Bitcrush"; }

    void prepare() override                         { reset(); }
    void process (float* frames, int count) override;

private:
    float sampleRate = 44100.0f;
    ParamSmoother bits;

    // The bit count the step was computed from; 0 means "not computed".
    float stepBits = 0.0f;
    float step = 1.0f;
};
