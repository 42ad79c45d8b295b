#include "units/FXUCompressor.h"

#include "units/dsp/BiquadDesigns.h"
#include "units/dsp/SIMDConstants.h"

#include <cmath>
#include <cstring>

namespace
{
    /** The output gain 0..2 in decibels, -100 dB for silence. */
    inline float outputDecibels (float x) noexcept
    {
        const float gain = 2.0f * x;
        return gain <= 0.00001f ? -100.0f : 20.0f * std::log10 (gain);
    }

    constexpr UnitParameterInfo parameterRows[] {
        { "Sustain", "%",  0.0f, UnitDisplay::asPercent },
        { "Output",  "dB", 0.5f, outputDecibels },
        { "Type",    "",   0.0f, UnitDisplay::asSwitch, 2 },
    };

    constexpr UnitParameterTable parameterTable { parameterRows, "%", UnitDisplay::asPercent };
    static_assert (parameterTable.size() == FXUCompressor::numParameters);
}

FXUCompressor::FXUCompressor() noexcept
    : FXUnit (parameterTable)
{
    // A neutral curve (ratio 1, no slope) with a defined threshold until prepare sets the real one.
    curve.ratio = 1.0f;
    curve.inverseRatio = 1.0f;
    curve.slope = 0.0f;
    curve.thresholdDb = 0.0f;
    curve.kneeWidth = 2.0f;
    curve.halfKnee = 1.0f;
    curve.doubleKnee = 4.0f;

    output.restAt (parameterTable.defaultOf (1), 256);
    fade.restAt (1.0f, 256);

    designSidechain();
    updateTimeCoefficients (false);
}

void FXUCompressor::init()
{
    autoMakeup = true;
    makeupDb = curve.thresholdDb * 0.5f * curve.slope;
    sampleRate = 44100.0f;
    designSidechain();
    sustain = parameterTable.defaultOf (0);
    type = parameterTable.defaultOf (2);
    output.restAt (parameterTable.defaultOf (1), 256);
    fade.restAt (1.0f, 256);
}

void FXUCompressor::reset()
{
    envelope = F4();
    gainValid = false;
    sidechain.reset();
}

void FXUCompressor::setSampleRate (float rate)
{
    sampleRate = rate;
    designSidechain();
    coefficientsRate = -1.0f;
}

void FXUCompressor::designSidechain() noexcept
{
    // 40 Hz Butterworth high-pass (2 pi 40 = 251.32742; 1 / Q = sqrt 2).
    const F4 k = tan4 (F4 (251.32742f) / F4 (sampleRate));
    sidechain.setCoefficients (BiquadDesign::highPassDivided (k, F4 (1.4142135f) * k));
}

void FXUCompressor::updateTimeCoefficients (bool fast) noexcept
{
    attackTime = fast ? 0.02f : 0.001f;
    releaseTime = fast ? 0.2f : 0.05f;

    const F4 rate (sampleRate);
    attackCoeff = F4 (1.0f) - exp4 (F4 (-1.0f) / (F4 (attackTime) * rate));
    releaseCoeff = F4 (1.0f) - exp4 (F4 (-1.0f) / (F4 (releaseTime) * rate));

    coefficientsFast = fast;
    coefficientsRate = sampleRate;
}

float FXUCompressor::getParameter (int index)
{
    switch (index)
    {
        case 0: return sustain;
        case 1: return output.getTarget();
        case 2: return type;
        default: return 0.0f;
    }
}

void FXUCompressor::setParameter (int index, float x)
{
    switch (index)
    {
        case 0: sustain = x; break;
        case 1: output.setTarget (x, 256); break;
        case 2: type = x; break;
        default: break;
    }
}

void FXUCompressor::prepare()
{
    curve.ratio = 10.0f;
    curve.inverseRatio = 0.1f;
    curve.slope = -0.9f;
    curve.kneeWidth = 2.0f;
    curve.halfKnee = 1.0f;
    curve.doubleKnee = 4.0f;

    if (autoMakeup)
        makeupDb = curve.thresholdDb * 0.5f * curve.slope;

    output.snap();
    gainValid = false;
}

void FXUCompressor::onActivated()
{
    fade.startFrom (0.0f, 1.0f, fadeInFrames);
}

void FXUCompressor::process (float* frames, int count)
{
    if (count <= 0)
        return;

    curve.thresholdDb = -48.0f * sustain;

    if (autoMakeup)
        makeupDb = curve.thresholdDb * 0.5f * curve.slope;

    const bool fast = ! (type < 0.5f);

    if (fast != coefficientsFast || sampleRate != coefficientsRate)
        updateTimeCoefficients (fast);

    const F4 one (1.0f);
    const F4 threshold (curve.thresholdDb);
    const F4 slope (curve.slope);
    const F4 halfKnee (curve.halfKnee);
    const F4 doubleKnee (curve.doubleKnee);
    const F4 kneeBottom = threshold - halfKnee;
    const F4 kneeTop = threshold + halfKnee;
    const F4 makeup (makeupDb);
    const F4 ln10 (simdConstants.ln10);

    uint32_t makeupBits;
    std::memcpy (&makeupBits, &makeupDb, sizeof (makeupBits));

    // The reduction below the knee, squared: the same product the curve's floor of 0.00001 gives.
    const F4 quietSquared = F4 (0.00001f) * F4 (0.00001f);

    for (int n = 0; n < count; ++n)
    {
        float* frame = frames + 4 * n;
        const F4 x = F4::load (frame);

        const F4 f (fade.next());
        const F4 y = sidechain.process (x);

        const F4 level = gainToDecibels4 (max4 (abs4 (y), F4 (0.00001f)));

        // Below the knee (the usual case) the squared reduction is a constant, so the branch leaves
        // the envelope and the gain independent of this frame's level: while the branch is
        // predicted, the processor computes the gain from the previous envelope without waiting
        // for the sidechain and the logarithm, which then only confirm the prediction.
        F4 squared = quietSquared;

        if (! allLanes4 (level < kneeBottom))
        {
            const F4 kneeDistance = level - threshold + halfKnee;
            F4 reduction = slope * (kneeDistance * kneeDistance) / doubleKnee;
            reduction = select4 (level >= kneeTop, slope * (level - threshold), reduction);
            reduction = select4 (level < kneeBottom, F4 (0.00001f), reduction);
            squared = reduction * reduction;
        }

        const F4 c = select4 (envelope < squared, attackCoeff, releaseCoeff);
        envelope = c * squared + (one - c) * envelope;

        // A settled envelope repeats bit for bit from frame to frame (below the knee it reaches
        // the fixed point of its recursion); the gain is then the one already computed.
        uint32_t envelopeBits[4];
        envelope.toBits (envelopeBits);

        if (! gainValid || makeupBits != gainMakeupBits
            || std::memcmp (envelopeBits, gainEnvelopeBits, sizeof (envelopeBits)) != 0)
        {
            gain = exp4 (ln10 * (makeup - sqrt4 (envelope)) / F4 (20.0f));
            std::memcpy (gainEnvelopeBits, envelopeBits, sizeof (envelopeBits));
            gainMakeupBits = makeupBits;
            gainValid = true;
        }

        const F4 o (output.next());

        const F4 out = x * (one - f) + f * (F4 (2.0f) * o * gain * x);
        out.store (frame);
    }
}
