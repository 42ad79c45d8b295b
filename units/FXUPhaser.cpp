/*
 * Runs a phaser over four-lane frames. For each frame a sine LFO read from a table moves the
 * corner of one set of second-order all-pass coefficients shared by every active stage. The stage
 * output then passes a low-pass at three times the centre, and that filtered signal both feeds
 * back into the next frame's input and is mixed with the dry input. setParameter stores raw
 * values; prepare and process turn them into Hz, gain and mix, and each process call re-targets
 * the ramps to arrive over that call's frames. setSampleRate clears the low-pass key so the filter
 * is redesigned on the next frame.
 */
#include "units/FXUPhaser.h"

#include "units/dsp/BiquadDesigns.h"
#include "units/dsp/Pi.h"

#include <cmath>
#include <limits>

namespace
{
    constexpr float notComputed = std::numeric_limits<float>::quiet_NaN();
    // Center 0.5 gives 3000 * 0.25 + 200 = 950 Hz; 0 and 1 give 200 and 3200 Hz.
    inline float centreFrequency (float x) noexcept     { return 3000.0f * x * x + 200.0f; }

    /** 0.95 * Feedback, the product taken in double precision. */
    inline float feedbackGain (float x) noexcept        { return (float) (0.95 * (double) x); }

    /** The LFO rate, 0..2 Hz. */
    inline float lfoHz (float x) noexcept               { return 2.0f * x; }

    /** The stage count shown, 0..8 (processing runs 1..7 stages). */
    inline float shownStages (float x) noexcept         { return std::trunc (8.0f * x); }

    constexpr UnitParameterInfo parameterRows[] {
        { "Freq",     "Hz", 0.25f, lfoHz },
        { "Depth",    "%",  0.5f,  UnitDisplay::asPercent },
        { "Center",   "Hz", 0.5f,  centreFrequency },
        { "Feedback", "%",  0.3f,  UnitDisplay::asPercent },
        { "Mix",      "%",  0.5f,  UnitDisplay::asPercent },
        { "Stages",   "",   0.5f,  shownStages },
    };

    constexpr UnitParameterTable parameterTable { parameterRows, "%", UnitDisplay::asPercent };
    static_assert (parameterTable.size() == FXUPhaser::numParameters);
}

FXUPhaser::FXUPhaser()
    : FXUnit (parameterTable), outputLowPassKey (notComputed)
{
    bypassed = false;

    for (int i = 0; i < numParameters; ++i)
        values[i] = parameterTable.defaultOf (i);
}

int FXUPhaser::stageCountFor (float normalizedStages) noexcept
{
    // Example: the default 0.5 gives 4.5, truncated to 4 stages; 0 gives 1, 1 gives 8 clamped to
    // 7, and a NaN fails the comparison below and also gives 1.
    const float stages = 7.0f * normalizedStages + 1.0f;

    if (! (stages >= 2.0f))
        return 1;

    return stages >= 7.0f ? 7 : (int) stages;
}

void FXUPhaser::init()
{
    for (int i = 0; i < numParameters; ++i)
        values[i] = parameterTable.defaultOf (i);

    reset();
}

void FXUPhaser::setSampleRate (float rate)
{
    sampleRate = F4 (rate);
    outputLowPassKey = notComputed;
}

void FXUPhaser::reset()
{
    stageSampleRate = sampleRate;

    for (int i = 0; i < maxStages; ++i)
        stageS1[i] = stageS2[i] = F4();

    feedbackMemory = F4();
    outputLowPass.reset();
}

void FXUPhaser::prepare()
{
    reset();

    frequency.restAt (lfoHz (values[0]), 256);
    depth.restAt (values[1], 256);
    center.restAt (centreFrequency (values[2]), 256);
    feedback.restAt (feedbackGain (values[3]), 256);
    mix.restAt (values[4], 256);
}

float FXUPhaser::getParameter (int index)
{
    return index >= 0 && index < numParameters ? values[index] : 0.0f;
}

void FXUPhaser::setParameter (int index, float normalized)
{
    if (index >= 0 && index < numParameters)
        values[index] = normalized;
}

void FXUPhaser::updateOutputLowPass (float centre) noexcept
{
    // second-order low-pass at three times the centre, Q = 0.7
    const F4 c = F4 (1.0f) / tan4 (F4 (dsp::pi) * F4 (3.0f * centre) / sampleRate);
    outputLowPass.setCoefficients (BiquadDesign::lowPassScaled (c, F4 (1.4285715f)));
    outputLowPassKey = centre;
}

void FXUPhaser::process (float* frames, int count)
{
    if (count <= 0)
        return;

    frequency.setTarget (lfoHz (values[0]), count);
    depth.setTarget (values[1], count);
    center.setTarget (centreFrequency (values[2]), count);
    feedback.setTarget (feedbackGain (values[3]), count);
    mix.setTarget (values[4], count);

    const int stages = stageCountFor (values[5]);
    const F4 tableLength = SineLFOTable::lengthLanes();
    const F4 one (1.0f);

    for (int k = 0; k < count; ++k)
    {
        float* frame = frames + 4 * k;
        const F4 input = F4::loadUnaligned (frame);

        const float fb = feedback.next();
        const float fr = frequency.next();
        const float dp = depth.next();
        const float c = center.next();
        const float m = mix.next();

        const F4 lfo = table.read (lfoPhase);
        // The phase steps fr * 10000 / sampleRate table points per frame and wraps by subtracting
        // the table length in each lane that reached it.
        lfoIncrement = F4 (fr * 10000.0f) / sampleRate;
        lfoPhase = lfoPhase + lfoIncrement;
        lfoPhase = lfoPhase - ((lfoPhase >= tableLength) & tableLength);

        // the corner sweeps upwards from the centre by up to 4 kHz
        const F4 corner = F4 (c) + F4 (dp) * lfo * F4 (4000.0f);

        F4 x = F4 (fb) * feedbackMemory + input;

        // all-pass at the corner, Q = 1 / sqrt 2: numerator a, b, 1 over denominator 1, b, a
        stageCorner = corner;
        // The coefficients are computed once per frame from this corner and from stageSampleRate,
        // which only reset refreshes.
        const F4 sc = one / tan4 (F4 (dsp::pi) * corner / stageSampleRate);
        const F4 scc = sc * sc;
        // With s = sc this gives a = (1 - sqrt2 s + s^2) / (1 + sqrt2 s + s^2) and b = 2 (1 - s^2)
        // / (1 + sqrt2 s + s^2), since dividing by -0.70710677 multiplies by -sqrt 2.
        const F4 n = one / (one + F4 (1.41421354f) * sc + scc);
        const F4 a = n * (sc / F4 (-0.70710677f) + one + scc);
        const F4 b = F4 (2.0f) * n * (one - scc);

        for (int s = 0; s < stages; ++s)
        {
            // Each stage is a transposed direct form II section with its own two states, fed by
            // the output of the stage before it.
            const F4 y = a * x + stageS1[s];
            stageS1[s] = b * x - b * y + stageS2[s];
            stageS2[s] = x - a * y;
            x = y;
        }

        // A NaN key never compares equal, so a new rate forces a redesign; otherwise the low-pass
        // is redesigned only when the ramped centre actually changes.
        if (! (c == outputLowPassKey))
            updateOutputLowPass (c);

        const F4 z = outputLowPass.process (x);
        // The low-passed output, not the raw stage output, is what the next frame scales by the
        // feedback gain (0.285 at the default 0.3).
        feedbackMemory = z;

        (F4 (m) * z + F4 (1.0f - m) * input).storeUnaligned (frame);
    }
}
