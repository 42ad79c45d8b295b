#pragma once

#include "processor/FXUnit.h"
#include "processor/ParamSmoother.h"
#include "units/dsp/Biquad4.h"

/** A fixed four-band equaliser (unit type 9): a 12 dB/oct low cut, a low shelf, a high shelf and a
    12 dB/oct high cut, in that order, always all in the path.

    Parameters: 0 Lo Cut (20..120 Hz), 1 Lo Shelf (80..500 Hz), 2 Lo Gain (-24..+24 dB), 3 Hi Cut
    (7.5..20 kHz), 4 Hi Shelf (1.6..18 kHz), 5 Hi Gain (-24..+24 dB). setParameter only stores the
    value; each process call hands the display values to the ramps with the call's frame count as
    the ramp length, so a change is in force from the next frame.

    Each section's coefficients are reused while its smoothed inputs stay exactly the same, which
    gives bit-identical output. Threads as FXUnit; nothing here allocates after construction.
*/
class FXUEqualizer final : public FXUnit
{
public:
    FXUEqualizer() noexcept;

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;

    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;
    const char* getName() override                  { return "Equalizer"; }

    void prepare() override;
    void process (float* frames, int count) override;

    static constexpr int numParameters = 6;

private:
    void designLowCut (float frequencyHz) noexcept;
    void designLowShelf (float frequencyHz, float gainDb) noexcept;
    void designHighShelf (float frequencyHz, float gainDb) noexcept;
    void designHighCut (float frequencyHz) noexcept;

    float sampleRate = 44100.0f;
    F4 sampleRateLanes { 44100.0f };

    Biquad4 lowCut, lowShelf, highShelf, highCut;

    float values[numParameters] { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
    ParamSmoother smoothers[numParameters];

    // The inputs each section's coefficients were last designed from; -1 Hz marks "not designed".
    float lowCutDesigned = -1.0f;
    float lowShelfDesigned[2] { -1.0f, 0.0f };
    float highShelfDesigned[2] { -1.0f, 0.0f };
    float highCutDesigned = -1.0f;
};
