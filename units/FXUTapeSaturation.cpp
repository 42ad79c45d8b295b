#include "units/FXUTapeSaturation.h"

#include "units/dsp/SIMDConstants.h"

namespace
{
// Saturation curve per band (lane b is band b + 1).
const F4 curveThreshold()   { return F4 (-13.2f, -4.8f, -25.2f, -23.4f); }
const F4 curveSlope()       { return F4 (1.0f) / F4 (2.98f, 6.94f, 4.96f, 6.94f) - F4 (1.0f); }
const F4 curveHalfKnee()    { return F4 (30.0f, 30.0f, 30.0f, 5.35f) * F4 (0.5f); }
const F4 curveDoubleKnee()  { return F4 (30.0f, 30.0f, 30.0f, 5.35f) * F4 (2.0f); }
const F4 bandDrive()        { return F4 (1.513561f, 0.758577f, 1.148153f, 2.630268f); }
const F4 makeup()           { return F4 (0.47863f, 1.153088f, 1.659587f, 0.416869f); }

// Tone chain: lane 0 low shelf, lane 1 high shelf, lane 2 high-pass, lane 3 top cut.
const F4 baseGain()         { return F4 (3.000878f, 0.461318f, 1.0f, 1.122018f); }
const F4 chainQ()           { return F4 (0.227686f, 0.459f, 0.146157f, 0.818f); }

using Lanes = FXUMBGateCrossover;

/** [history lanes 1, 2, 3, lane `lane` of source]: the next input of a three-frame pipeline whose
    output is lane 0. */
template <int lane>
inline F4 shiftIn (const F4& history, const F4& source) noexcept
{
    const F4 tail = Lanes::shuffle<3, 3, lane, lane> (history, source);   // [h3, h3, s, s]
    return Lanes::shuffle<1, 2, 0, 2> (history, tail);                    // [h1, h2, h3, s]
}

struct Curve
{
    F4 threshold = curveThreshold();
    F4 slope = curveSlope();
    F4 halfKnee = curveHalfKnee();
    F4 doubleKnee = curveDoubleKnee();
    F4 lowerKnee = threshold - halfKnee;
    F4 upperKnee = threshold + halfKnee;
    F4 drive = bandDrive();
    F4 gain = makeup();
};

const Curve& curve()
{
    static const Curve c;
    return c;
}

/** Drives one channel's four bands into their curves; returns the saturated bands. */
__attribute__ ((always_inline)) inline F4 saturate (const Curve& c, const F4& bands, float drive, float inGain) noexcept
{
    const F4 d = bands * F4 (drive) * F4 (inGain) * c.drive;
    const F4 level = gainToDecibels4 (max4 (abs4 (d), F4 (0.00001f)));
    const F4 over = level - c.threshold;
    const F4 kneeDistance = over + c.halfKnee;

    F4 reduction = c.slope * (kneeDistance * kneeDistance) / c.doubleKnee;
    reduction = select4 (level < c.lowerKnee, F4 (0.00001f), reduction);
    reduction = select4 (level >= c.upperKnee, c.slope * over, reduction);

    return d * decibelsToGain4 (reduction) * c.gain;
}

/** One frame through a channel's pipelined chain: the sections take [history lanes 1..3, new
    sample] and their outputs become the history. */
inline void pipelineStep (Biquad4& chain, F4& history, const F4& next) noexcept
{
    history = chain.process (next);
}

/** Lane 0 of the chain's next step, the chain's output for this frame: b0 * history lane 1 + z1,
    exactly as the step computes it, without waiting for the new sample in lane 3. */
inline F4 leadingOutput (const Biquad4& chain, const F4& history) noexcept
{
    return chain.b0 * Lanes::shuffle<1, 2, 3, 3> (history, history) + chain.z1;
}

// The Input and Output levels, -48..+24 dB.
inline float levelDb (float x) noexcept     { return 72.0f * x - 48.0f; }

constexpr UnitParameterInfo parameterRows[] {
    { "Input",   "dB", 0.666667f, levelDb },
    { "Output",  "dB", 0.666667f, levelDb },
    { "Gloss",   "%",  0.7f,      UnitDisplay::asPercent },
    { "Quality", "%",  0.7f,      UnitDisplay::asPercent },
    { "Mix",     "%",  1.0f,      UnitDisplay::asPercent },
};

constexpr UnitParameterTable parameterTable { parameterRows, "%", UnitDisplay::asPercent };
static_assert (parameterTable.size() == FXUTapeSaturation::numParameters);
} // namespace

FXUTapeSaturation::FXUTapeSaturation()
    : FXUnit (parameterTable)
{
    for (int i = 0; i < numParameters; ++i)
        smoothers[i].restAt (parameterTable.defaultOf (i), 256);

    lastQuality = parameterTable.defaultOf (qualityParam);
    (void) curve();
    setSampleRate (44100.0f);
}

void FXUTapeSaturation::designToneChain (float q) noexcept
{
    const F4 wetGain = baseGain() * F4 (q + 0.2f, 1.5f * q + 0.2f, 1.0f, 1.0f) + F4 (15.0f * q, 0.0f, 0.0f, 0.0f);
    const F4 wetFrequency (196.0f, 4600.0f, 71.37714f, 12800.0f + 9000.0f * (q * q * q * q));
    const F4 rate (sampleRate);

    BiquadCoefficients4 wet, dry;
    designBiquads (wet, rate, wetFrequency, chainQ(), 0, false, wetGain);
    designBiquads (dry, rate, wetFrequency, chainQ(), 1, true, F4 (1.0f));

    for (int ch = 0; ch < 2; ++ch)
    {
        wetChain[ch].setCoefficients (wet);
        dryChain[ch].setCoefficients (dry);
    }
}

void FXUTapeSaturation::init()
{
    for (int i = 0; i < numParameters; ++i)
        smoothers[i].restAt (parameterTable.defaultOf (i), 256);

    lastQuality = parameterTable.defaultOf (qualityParam);
    designToneChain (lastQuality);
}

void FXUTapeSaturation::setSampleRate (float rate)
{
    sampleRate = rate;
    designToneChain (lastQuality);
    crossover.design (rate, 419.6f, 1818.2f, 5015.0f, FXUMBGateCrossover::Tangent::standard);
}

void FXUTapeSaturation::reset()
{
    crossover.clear();

    for (int ch = 0; ch < 2; ++ch)
    {
        wetChain[ch].reset();
        dryChain[ch].reset();
        wetHistory[ch] = F4();
        dryHistory[ch] = F4();
    }
}

float FXUTapeSaturation::getParameter (int index)
{
    return index >= 0 && index < numParameters ? smoothers[index].getTarget() : 0.0f;
}

void FXUTapeSaturation::setParameter (int index, float x)
{
    if (index >= 0 && index < numParameters)
        smoothers[index].setTarget (x, 256);
}

void FXUTapeSaturation::process (float* frames, int count)
{
    // Fetched once per call: a call inside the loop would make every vector register live across it
    // spill to memory.
    const Curve& c = curve();

    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 4 * i;

        const float in = smoothers[inputParam].next();
        const float out = smoothers[outputParam].next();
        const float mix = smoothers[mixParam].next();
        const float gloss = smoothers[glossParam].next();
        const float quality = smoothers[qualityParam].next();

        if (in != inValue)
        {
            inValue = in;
            inGain = decibelsToGain4 (F4 (levelDb (in)))[0];
        }

        if (out != outValue)
        {
            outValue = out;
            outGain = decibelsToGain4 (F4 (levelDb (out)))[0];
        }

        const float glossLevel = 0.2f * (gloss * gloss * gloss * gloss) + 0.15f;

        if (quality != lastQuality)
        {
            lastQuality = quality;
            designToneChain (quality);
        }

        const float drive = 1.0f + 12.0f * (1.0f - gloss) + 2.0f * (1.0f - quality);

        // This frame's result is lane 0 of each chain's step, which reads only what earlier frames
        // left in the chain: it is known before the new input is split and saturated, so it goes out
        // first and the work on the input stays off the path of whatever follows this unit.
        const F4 input = F4::loadUnaligned (frame);
        const F4 wet = Lanes::shuffle<0, 0, 0, 0> (leadingOutput (wetChain[0], wetHistory[0]), leadingOutput (wetChain[1], wetHistory[1]));
        const F4 dry = Lanes::shuffle<0, 0, 0, 0> (leadingOutput (dryChain[0], dryHistory[0]), leadingOutput (dryChain[1], dryHistory[1]));
        const F4 result = wet * F4 (mix) * F4 (outGain) + dry * F4 (1.0f - mix);
        Lanes::shuffle<0, 2, 0, 0> (result, F4()).storeUnaligned (frame);

        F4 lowBands, highBands, left, right;
        crossover.process (input, lowBands, highBands);
        FXUMBGateCrossover::bandsOfEachChannel (lowBands, highBands, left, right);

        // The band sums of each channel, dry and saturated, in one vector: [dry left, dry right, wet
        // left, wet right], each added as ((b1 + b2) + (b3 + b4)). Only the saturated lanes take the
        // Gloss level; the dry ones are multiplied by 1, which leaves them as they are.
        const F4 satLeft = saturate (c, left, drive, inGain), satRight = saturate (c, right, drive, inGain);
        const F4 dryPairs = Lanes::shuffle<0, 2, 0, 2> (left, right) + Lanes::shuffle<1, 3, 1, 3> (left, right);
        const F4 wetPairs = Lanes::shuffle<0, 2, 0, 2> (satLeft, satRight) + Lanes::shuffle<1, 3, 1, 3> (satLeft, satRight);
        const F4 sums = (Lanes::shuffle<0, 2, 0, 2> (dryPairs, wetPairs) + Lanes::shuffle<1, 3, 1, 3> (dryPairs, wetPairs))
                          * F4 (1.0f, 1.0f, glossLevel, glossLevel);

        pipelineStep (wetChain[0], wetHistory[0], shiftIn<2> (wetHistory[0], sums));
        pipelineStep (wetChain[1], wetHistory[1], shiftIn<3> (wetHistory[1], sums));
        pipelineStep (dryChain[0], dryHistory[0], shiftIn<0> (dryHistory[0], sums));
        pipelineStep (dryChain[1], dryHistory[1], shiftIn<1> (dryHistory[1], sums));
    }
}
