#pragma once

#include "processor/FXUnit.h"
#include "processor/ParamSmoother.h"
#include "units/dsp/Biquad4.h"

/** A resonant multimode filter (unit type 16): low-pass, band-pass and high-pass cascades of one to
    four second-order sections, all three running on every frame, whose outputs are crossfaded by a
    continuous Type (0 low-pass, 1 band-pass, 2 high-pass) and a continuous section count (Orders).

    Parameters: 0 Frequency (20..20000 Hz, cubic), 1 Resonance (Q 0.7071..6, reduced as the slope
    rises), 2 Type (a choice), 3 Orders (12..48 dB/oct). Every value glides: 2048 frames for
    Frequency, Type and Orders, 1024 for Resonance.

    The coefficients follow the smoothed values on every frame; while frequency and effective Q stay
    exactly the same the previous coefficients are reused, which gives bit-identical output.
    Threads as FXUnit; nothing here allocates after construction.
*/
class FXUFilter final : public FXUnit
{
public:
    FXUFilter() noexcept;

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;

    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;
    const char* getName() override                  { return "Filter"; }

    void prepare() override;
    void process (float* frames, int count) override;

    static constexpr int numParameters = 4;
    static constexpr int numSections = 4;

private:
    void computeCoefficients (float frequencyHz, float q) noexcept;

    ParamSmoother frequency, resonance, type, orders, ordersNormalized;
    float values[numParameters];

    Biquad4 highPass[numSections], lowPass[numSections], bandPass[numSections];

    float sampleRate = 44100.0f;
    F4 sampleRateLanes { 44100.0f };

    // The inputs the sections' current coefficients were computed from; valid only while the flag is set.
    float designedFrequency = 0.0f, designedQ = 0.0f;
    bool coefficientsValid = false;
};
