/*
 * Implements a flanger: each four-lane frame is written with feedback into a short delay line
 * whose read delay a sine table sweeps, and the delayed signal goes through a low-pass tone filter
 * before being mixed with the input. All five parameters live only as ramp targets, which
 * getParameter reads back and setParameter retargets over 256 frames. The tone filter is
 * redesigned only when the ramped corner changes, with NaN in toneKey forcing a redesign. fitLine
 * keeps the line just long enough for the deepest delay at the current rate ratio.
 */
#include "units/FXUFlanger.h"

#include "units/dsp/BiquadDesigns.h"
#include "units/dsp/Pi.h"

#include <cmath>
#include <limits>

namespace
{
    // NaN compares unequal to every value, itself included, so any corner triggers updateTone
    // while toneKey holds it.
    constexpr float notComputed = std::numeric_limits<float>::quiet_NaN();

    // Tone 0 gives 200 Hz, the default 0.7 gives 14800 × 0.49 + 200 = 7452 Hz, and 1 gives 15000
    // Hz.
    inline float toneCorner (float x) noexcept      { return 14800.0f * x * x + 200.0f; }

    constexpr UnitParameterInfo parameterRows[] {
        { "Speed",    "Hz", 0.2f, UnitDisplay::asNormalized },
        { "Amount",   "%",  0.25f, UnitDisplay::asPercent },
        { "Feedback", "%",  0.6f, UnitDisplay::asPercent },
        { "Tone",     "Hz", 0.7f, toneCorner },
        { "Mix",      "%",  0.5f, UnitDisplay::asPercent },
    };

    constexpr UnitParameterTable parameterTable { parameterRows, "%", UnitDisplay::asPercent };
    static_assert (parameterTable.size() == FXUFlanger::numParameters);
}

FXUFlanger::FXUFlanger()
    : FXUnit (parameterTable), toneKey (notComputed)
{
    bypassed = false;
}

// At rateRatio 1 the line gets 215 + 4 = 219 frames; at 96 kHz the ratio is about 2.177, giving
// ceil(468.03) + 4 = 473.
void FXUFlanger::fitLine()
{
    // the sweep reaches 15 + 200 samples times rateRatio; a few frames more keep the clamp in process idle
    line.fitTo ((int) std::ceil (215.0f * rateRatio[0]) + 4);
}

void FXUFlanger::init()
{
    rateRatio = F4 (1.0f);
    fitLine();

    speed.restAt (parameterTable.defaultOf (0), 256);
    amount.restAt (parameterTable.defaultOf (1), 256);
    feedback.restAt (parameterTable.defaultOf (2), 256);
    toneRamp.restAt (parameterTable.defaultOf (3), 256);
    mix.restAt (parameterTable.defaultOf (4), 256);
}

void FXUFlanger::setSampleRate (float rate)
{
    sampleRate = F4 (rate);
    toneKey = notComputed;

    // Rates at or below 20 kHz leave rateRatio at its previous value; higher rates set it relative
    // to 44.1 kHz.
    if (rate > 20000.0f)
        rateRatio = F4 (rate / 44100.0f);

    fitLine();
}

void FXUFlanger::reset()
{
    tone.reset();
    line.clear();
}

void FXUFlanger::prepare()
{
    line.clear();
    // Reapplying the current rate refits the line and clears toneKey, so the tone filter is
    // redesigned on the next processed frame.
    setSampleRate (sampleRate[0]);

    speed.snap();
    amount.snap();
    feedback.snap();
    mix.snap();

    tone.reset();
}

float FXUFlanger::getParameter (int index)
{
    switch (index)
    {
        case 0: return speed.getTarget();
        case 1: return amount.getTarget();
        case 2: return feedback.getTarget();
        case 3: return toneRamp.getTarget();
        case 4: return mix.getTarget();
        default: return 0.0f;
    }
}

void FXUFlanger::setParameter (int index, float normalized)
{
    switch (index)
    {
        case 0: speed.setTarget (normalized, 256); break;
        case 1: amount.setTarget (normalized, 256); break;
        case 2: feedback.setTarget (normalized, 256); break;
        case 3: toneRamp.setTarget (normalized, 256); break;
        case 4: mix.setTarget (normalized, 256); break;
        default: break;
    }
}

void FXUFlanger::updateTone (float frequency) noexcept
{
    // second-order Butterworth low-pass
    const F4 c = F4 (1.0f) / tan4 (F4 (dsp::pi) * F4 (frequency) / sampleRate);
    tone.setCoefficients (BiquadDesign::lowPassScaled (c, sqrt4 (F4 (2.0f))));
    toneKey = frequency;
}

void FXUFlanger::process (float* frames, int count)
{
    const F4 tableLength = SineLFOTable::lengthLanes();

    for (int k = 0; k < count; ++k)
    {
        float* frame = frames + 4 * k;
        const F4 input = F4::loadUnaligned (frame);

        const float corner = toneCorner (toneRamp.next());
        if (! (corner == toneKey))
            updateTone (corner);

        // s Hz
        const float s = speed.next();
        // The increment is in table points per frame and is recomputed every frame because Speed
        // ramps.
        lfoIncrement = F4 (s * 10000.0f) / sampleRate;

        const F4 lfo = table.read (lfoPhase);
        lfoPhase = lfoPhase + lfoIncrement;
        // The comparison mask subtracts one table length from lanes at or past the end; a single
        // subtraction brings the phase back into range only while the increment stays below the
        // table length.
        lfoPhase = lfoPhase - ((lfoPhase >= tableLength) & tableLength);

        const float a = amount.next();
        feedbackGain = F4 (0.7f * feedback.next());

        // Both the 15-sample base and the 200-sample depth scale with rateRatio, so the delay time
        // stays the same at other rates.
        const F4 delay = F4 (15.0f) * rateRatio + lfo * F4 (a) * F4 (200.0f) * rateRatio;

        // Clamping to the line's length keeps every read within what fitLine sized.
        line.setDelays (min4 (delay, line.lengthLanes));
        const F4 wet = line.read();
        // The read comes before the write, so the feedback path feeds back this frame's delayed
        // output.
        line.write (input + feedbackGain * wet);
        line.advance();

        const F4 toned = tone.process (wet);

        const float m = mix.next();
        (F4 (m) * toned + F4 (1.0f - m) * input).storeUnaligned (frame);
    }
}
