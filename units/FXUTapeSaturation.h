#pragma once

#include "processor/FXUnit.h"
#include "processor/ParamSmoother.h"
#include "units/FXUMBGateCrossover.h"
#include "units/dsp/Biquad4.h"
#include "units/dsp/FourLane.h"

/** Tape saturation (unit type 15): a multiband saturator.

    Each channel is split at 419.6, 1818.2 and 5015 Hz; every band is driven into its own static
    soft-knee curve, the saturated bands are summed and shaped by a tone chain (low shelf, high
    shelf, high-pass and top cut), and the result is mixed with a dry copy of the split's all-pass
    sum. Both paths run through three-frame pipelines, so the unit's output is three frames late at
    any Mix. Gloss sets the drive and the level of the saturated sum; Quality the tone chain and,
    when low, extra drive. All five parameters ramp over 256 frames.

    Lanes: the crossover runs on the frame's lanes as channels; then one vector per channel holds
    its four bands; the tone chains hold four filters in their lanes.
*/
class FXUTapeSaturation final : public FXUnit
{
public:
    FXUTapeSaturation();

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;
    void prepare() override                             { reset(); }

    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;

    const char* getName() override                      { return "Tape Saturation"; }

    void process (float* frames, int count) override;

    static constexpr int numParameters = 5;

private:
    enum { inputParam, outputParam, glossParam, qualityParam, mixParam };

    void designToneChain (float quality) noexcept;

    Biquad4 wetChain[2], dryChain[2];   // per channel
    F4 wetHistory[2], dryHistory[2];    // per channel: the pipeline registers
    FXUMBGateCrossover crossover;       // lanes: left, right

    ParamSmoother smoothers[numParameters];
    float lastQuality;
    float sampleRate = 44100.0f;

    // Gains last computed from the Input and Output ramps, with the values they came from: a gain is
    // a function of its ramp value alone, so it is recomputed only when the value moves.
    float inValue = -1.0f, inGain = 1.0f;
    float outValue = -1.0f, outGain = 1.0f;
};
