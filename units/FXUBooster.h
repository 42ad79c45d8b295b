#pragma once

#include "processor/FXUnit.h"
#include "processor/ParamSmoother.h"
#include "units/dsp/Biquad4.h"

/** A tone booster (unit type 11): a low shelf at 200 Hz and a high shelf at 4 kHz, each raising its
    band by up to six times in amplitude, then an exponential soft saturation whose drive and make-up
    gain follow Boost (the output reaches up to +-(1 + 5 Boost)).

    Parameters: 0 Boost, 1 Bass, 2 Treble, all shown as their normalised values, each ramping over
    256 frames.

    Each shelf is redesigned only when its smoothed value or the sample rate changes (bit-identical
    to designing it every frame). Threads as FXUnit; nothing here allocates after construction.
*/
class FXUBooster final : public FXUnit
{
public:
    FXUBooster() noexcept;

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;

    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;
    const char* getName() override                  { return "Booster"; }

    void prepare() override;
    void process (float* frames, int count) override;

    static constexpr int numParameters = 3;

private:
    ParamSmoother* rampFor (int index) noexcept;
    void designLowShelf (float bassValue) noexcept;
    void designHighShelf (float trebleValue) noexcept;

    float sampleRate = 44100.0f;
    Biquad4 lowShelf, highShelf;
    ParamSmoother boost, bass, treble;

    // The values the shelves were designed from; below 0 means "not designed".
    float lowShelfDesigned = -1.0f, highShelfDesigned = -1.0f;
};
