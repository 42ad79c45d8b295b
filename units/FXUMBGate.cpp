#include "units/FXUMBGate.h"

#include "units/dsp/SIMDConstants.h"

namespace
{
    /** A band's threshold, -160..0 dB. */
    inline float thresholdDb (float x) noexcept     { return -160.0f * (1.0f - x); }

    constexpr UnitParameterInfo parameterRows[] {
        { "Thrs Bass",     "dB", 0.0f, thresholdDb },
        { "Thrs Low Mid",  "dB", 0.0f, thresholdDb },
        { "Thrs High Mid", "dB", 0.0f, thresholdDb },
        { "Thrs Treble",   "dB", 0.0f, thresholdDb },
        { "Release",       "%",  0.3f, UnitDisplay::asPercent },
    };

    constexpr UnitParameterTable parameterTable { parameterRows, "dB", thresholdDb };
    static_assert (parameterTable.size() == FXUMBGate::numParameters);
}

void FXUMBGate::BandSection::updateCoefficients() noexcept
{
    attackCoeff = onePoleCoefficient4 (attackTime, sampleRate);
    releaseCoeff = onePoleCoefficient4 (releaseTime, sampleRate);
    attackRest = F4 (1.0f) - attackCoeff;
    releaseRest = F4 (1.0f) - releaseCoeff;
}

FXUMBGate::FXUMBGate()
    : FXUnit (parameterTable)
{
    for (int i = 0; i < numParameters; ++i)
        values[i] = parameterTable.defaultOf (i);

    for (auto& s : sections)
    {
        s.attackTime = F4 (5.0f / 2197.0f);
        s.releaseTime = F4 (10.0f / 2197.0f);
    }
}

void FXUMBGate::init()
{
    sampleRate = 44100.0f;

    for (int i = 0; i < numParameters; ++i)
        values[i] = parameterTable.defaultOf (i);

    for (auto& s : sections)
    {
        s.sampleRate = F4 (44100.0f);
        s.envelope = F4();
        s.slope = F4 (-0.995f);
        s.threshold = F4();
        s.halfKnee = F4 (1.5f);
        s.doubleKnee = F4 (6.0f);
        s.kneeLow = F4 (-1.5f);
        s.kneeHigh = F4 (1.5f);
        s.attackTime = F4 (5.0f / 2197.0f);
        s.releaseTime = F4 (10.0f / 2197.0f);
        s.updateCoefficients();
    }

    timesValid = false;
    thresholdsValid = false;
}

void FXUMBGate::reset()
{
    for (auto& s : sections)
    {
        s.sampleRate = F4 (sampleRate);
        s.updateCoefficients();
        s.envelope = F4();
    }

    crossover.design (sampleRate, 200.0f, 2000.0f, 6000.0f, FXUMBGateCrossover::Tangent::fourLane);
    crossover.clear();
    timesValid = false;
}

void FXUMBGate::setSampleRate (float rate)
{
    sampleRate = rate;
    reset();
}

float FXUMBGate::getParameter (int index)
{
    return index >= 0 && index < numParameters ? values[index] : 0.0f;
}

void FXUMBGate::setParameter (int index, float x)
{
    if (index >= 0 && index < numParameters)
    {
        values[index] = x;

        if (index < 4)
            thresholdsValid = false;
    }
}

void FXUMBGate::updateTimes() noexcept
{
    const float r = 100.0f * values[4] + 5.0f;
    const F4 release = F4 (r, 0.9f * r, 0.7f * r, 0.5f * r) / F4 (2197.0f);
    const F4 attack = F4 (10.0f, 7.0f, 4.0f, 2.0f) / F4 (2197.0f);

    sections[0].attackTime = attack;
    sections[0].releaseTime = release;
    sections[0].updateCoefficients();

    // Both sections run at the unit's rate, so the right one takes the left one's results.
    sections[1].attackTime = attack;
    sections[1].releaseTime = release;
    sections[1].attackCoeff = sections[0].attackCoeff;
    sections[1].releaseCoeff = sections[0].releaseCoeff;
    sections[1].attackRest = sections[0].attackRest;
    sections[1].releaseRest = sections[0].releaseRest;

    timesRelease = values[4];
    timesValid = true;
}

namespace
{
/** One channel's four bands through their gates; returns each band minus its compressed self.

    The work is ordered for latency, since the gate's output feeds the next unit in the same frame:
    - the knee curve (a square and a division) is computed only while some band's level lies inside
      the knee. Outside it every lane takes the straight line or zero, which do not depend on the
      curve, so the result has the same bits; at the default thresholds the branch is taken the same
      way frame after frame.
    - the envelope step is formed for both coefficients at once and then picked, instead of picking
      the coefficient first: c * e + (1 - c) * env per lane is the same product and sum either way,
      and the attack/release comparison no longer delays the multiplications. */
__attribute__ ((always_inline)) inline F4 gateBands (FXUMBGate::BandSection& s, const F4& v) noexcept
{
    const F4 magnitude = abs4 (v);
    const F4 level = gainToDecibels4 (magnitude);
    const F4 overThreshold = level - s.threshold;
    const F4 linear = s.slope * overThreshold;

    const F4 aboveKnee = level >= s.kneeHigh;
    const F4 inOrAboveKnee = level >= s.kneeLow;
    F4 reduction = aboveKnee & linear;

    if (anyLane4 (andNot4 (aboveKnee, inOrAboveKnee)))
    {
        const F4 kneeDistance = overThreshold + s.halfKnee;
        const F4 knee = s.slope * (kneeDistance * kneeDistance) / s.doubleKnee;
        reduction = select4 (aboveKnee, linear, inOrAboveKnee & knee);
    }

    reduction = andNot4 (magnitude == F4(), reduction);

    const F4 e = reduction * reduction;
    const F4 attackStep = s.attackCoeff * e + s.attackRest * s.envelope;
    const F4 releaseStep = s.releaseCoeff * e + s.releaseRest * s.envelope;
    s.envelope = select4 (e > s.envelope, attackStep, releaseStep);

    const F4 gain = decibelsToGain4 (-sqrt4 (s.envelope));
    return (F4 (1.0f) - gain) * v;
}
} // namespace

void FXUMBGate::process (float* frames, int count)
{
    if (! thresholdsValid)
    {
        const F4 threshold = F4 (-160.0f) * (F4 (1.0f) - F4 (values[0], values[1], values[2], values[3]));

        for (auto& s : sections)
        {
            s.threshold = threshold;
            s.kneeLow = threshold - s.halfKnee;
            s.kneeHigh = threshold + s.halfKnee;
        }

        thresholdsValid = true;
    }

    if (! timesValid || values[4] != timesRelease)
        updateTimes();

    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 4 * i;

        F4 lowBands, highBands, left, right;
        crossover.process (F4::loadUnaligned (frame), lowBands, highBands);
        FXUMBGateCrossover::bandsOfEachChannel (lowBands, highBands, left, right);

        FXUMBGateCrossover::sumOfEach (gateBands (sections[0], left), gateBands (sections[1], right)).storeUnaligned (frame);
    }
}
