#pragma once

#include "processor/DynamicsStage.h"
#include "processor/FXUnit.h"
#include "processor/ParamSmoother.h"
#include "units/dsp/Biquad4.h"

#include <cstdint>

/** A feed-forward compressor with automatic make-up gain (unit type 10).

    Parameters: 0 Sustain (threshold 0 to -48 dB, make-up rising with it), 1 Output (linear 0..2,
    256-frame ramp), 2 Type (a choice: "SLOW" 1 ms / 50 ms, "FAST" 20 ms / 200 ms attack and
    release). The level is detected per lane on a copy high-passed at 80 Hz and the gain reduction
    is smoothed as its square; lanes are not linked. The compression curve (ratio 10, 2 dB knee) is
    set by prepare: before the first prepare the unit is neutral.

    When a drag swap makes the unit active (onActivated) its output fades from dry to compressed
    over 2048 frames. The envelope survives prepare; reset clears it.

    The attack and release coefficients are recomputed only when Type's side of 0.5 or the sample
    rate changes (bit-identical to computing them on every call). Below the knee the per-frame work
    does not wait for the level, and a gain whose envelope and make-up repeat bit for bit is reused;
    both keep every output bit. Threads as FXUnit; nothing here allocates after construction.
*/
class FXUCompressor final : public FXUnit
{
public:
    FXUCompressor() noexcept;

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;

    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;
    const char* getName() override                  { return "Compressor"; }

    void prepare() override;
    void onActivated() override;
    void process (float* frames, int count) override;

    static constexpr int numParameters = 3;
    static constexpr int fadeInFrames = 2048;

private:
    void designSidechain() noexcept;
    void updateTimeCoefficients (bool fast) noexcept;

    float sampleRate = 44100.0f;
    float attackTime = 0.001f, releaseTime = 0.05f;
    F4 attackCoeff, releaseCoeff;
    bool autoMakeup = true;
    float makeupDb = 0.0f;
    F4 envelope;
    DynamicsStage::KneeCurve curve;
    float sustain = 0.0f, type = 0.0f;
    Biquad4 sidechain;
    ParamSmoother output, fade;

    // Which Type side and rate the attack and release coefficients belong to.
    bool coefficientsFast = false;
    float coefficientsRate = 0.0f;

    // The last gain computed and the bit patterns of the envelope and make-up it came from. The gain
    // is a pure function of those bits (under the floating-point modes of the audio thread, which
    // prepare and reset bracket), so a repeat of both reuses it unchanged.
    F4 gain;
    uint32_t gainEnvelopeBits[4] {};
    uint32_t gainMakeupBits = 0;
    bool gainValid = false;
};
