#include "units/FXUDelay.h"

#include "units/dsp/BiquadDesigns.h"
#include "units/dsp/Pi.h"

#include <cmath>
#include <limits>

namespace
{
    /** Seconds of delay for a normalized Time: 1 / (1 + 19 (1 - x^0.25)), 50 ms .. 1 s. */
    inline float freeTimeDenominator (float x) noexcept     { return std::fma (1.0f - std::pow (x, 0.25f), 19.0f, 1.0f); }

    /** The free time in whole milliseconds. */
    inline float shownTime (float x) noexcept                { return std::round (1000.0f / freeTimeDenominator (x)); }

    inline float lowPassCorner (float x) noexcept            { return 10000.0f * x * x + 100.0f; }
    inline float highPassCorner (float x) noexcept           { return 5000.0f * x * x + 20.0f; }

    /** 0.9 * Feedback, the product taken in double precision. */
    inline float feedbackGain (float x) noexcept             { return (float) (0.9 * (double) x); }

    constexpr UnitParameterInfo parameterRows[] {
        { "Time",     "ms", 0.05f, shownTime },
        { "Feedback", "%",  0.2f,  UnitDisplay::asPercent },
        { "HP",       "Hz", 0.0f,  highPassCorner },
        { "LP",       "Hz", 0.35f, lowPassCorner },
        { "Sync",     "%",  0.0f,  UnitDisplay::asSwitch },
        { "Mix",      "%",  0.3f,  UnitDisplay::asPercent },
    };

    constexpr UnitParameterTable parameterTable { parameterRows, "%" };
    static_assert (parameterTable.size() == FXUDelay::numParameters);

    constexpr float notComputed = std::numeric_limits<float>::quiet_NaN();
}

FXUDelay::FXUDelay() noexcept
    : FXUnit (parameterTable),
      time (parameterTable.defaultOf (0)),
      feedback (parameterTable.defaultOf (1)),
      lowPassValue (parameterTable.defaultOf (3)),
      highPassValue (parameterTable.defaultOf (2)),
      freeTimeKey (notComputed), lowPassKey (notComputed), highPassKey (notComputed)
{
    bypassed = false;

    // Safe values for what only init, setSampleRate and prepare would set: the ramps rest on the
    // defaults, the filters are designed for them, the time rests on the default free time.
    feedbackRamp.restAt (feedbackGain (feedback), 256);
    lowPassFrequency.restAt (lowPassCorner (lowPassValue), 256);
    highPassFrequency.restAt (highPassCorner (highPassValue), 256);
    mix.restAt (parameterTable.defaultOf (5), 256);
    updateLowPass (lowPassFrequency.getTarget());
    updateHighPass (highPassFrequency.getTarget());

    const float samples = sampleRate[0] / freeTimeDenominator (time);
    timeRamp.restAt (F4 (samples, samples, 0.0f, 0.0f));
}

void FXUDelay::init()
{
    lineLength = (int) (2.0f * sampleRate[0]);

    if (holdsLine)
        line.resize (lineLength);

    for (int i = 0; i < numParameters; ++i)
        setParameter (i, parameterTable.defaultOf (i));
}

void FXUDelay::setSampleRate (float rate)
{
    sampleRate = F4 (rate);
    glideLength = (int) (0.2f * rate);
    freeTimeKey = notComputed;

    lineLength = (int) (1.5f * rate);

    if (holdsLine)
        line.resize (lineLength);

    // A synced length taken at a higher rate may no longer fit the shorter line.
    syncedDelay = std::fmin (syncedDelay, (float) lineLength);

    updateLowPass (lowPassFrequency.getTarget());
    updateHighPass (highPassFrequency.getTarget());
    lowPassFrequency.snap();
    highPassFrequency.snap();
}

void FXUDelay::holdWorkingMemory (bool hold)
{
    holdsLine = hold;

    if (! hold)
        line.release();
    else
        line.fitTo (lineLength);
}

void FXUDelay::reset()
{
    lowPass.reset();
    highPass.reset();
    line.clear();
}

void FXUDelay::prepare()
{
    reset();

    const float samples = sampleRate[0] / freeTimeDenominator (time);
    timeRamp.restAt (F4 (samples));

    feedbackRamp.restAt (feedbackGain (feedback), 256);
    lowPassFrequency.restAt (lowPassCorner (lowPassValue), 256);
    highPassFrequency.restAt (highPassCorner (highPassValue), 256);
    mix.restAt (mix.getTarget(), 256);
}

float FXUDelay::getParameter (int index)
{
    switch (index)
    {
        case 0: return time;
        case 1: return feedback;
        case 2: return highPassValue;
        case 3: return lowPassValue;
        case 4: return sync ? 1.0f : 0.0f;
        case 5: return mix.getTarget();
        default: return 0.0f;
    }
}

void FXUDelay::setParameter (int index, float normalized)
{
    switch (index)
    {
        case 0: time = normalized; break;
        case 1: feedback = normalized; break;
        case 2: highPassValue = normalized; break;
        case 3: lowPassValue = normalized; break;
        case 4: sync = normalized >= 0.5f; break;
        case 5: mix.setTarget (normalized, 256); break;
        default: break;
    }
}

void FXUDelay::setSyncedParameter (int index, float normalized, double seconds, double rate)
{
    if (index != 0 || ! sync)
        return;

    const float samples = (float) (seconds * rate);

    if (std::isnan (samples))
        return;

    const float longest = (float) lineLength;
    syncedDelay = longest <= samples ? longest : samples;
    time = normalized;
}

float FXUDelay::freeTimeSamples (float normalizedTime) noexcept
{
    if (! (normalizedTime == freeTimeKey))
    {
        freeTimeValue = sampleRate[0] * (1.0f / freeTimeDenominator (normalizedTime));
        freeTimeKey = normalizedTime;
    }

    return freeTimeValue;
}

void FXUDelay::updateLowPass (float frequency) noexcept
{
    // second-order low-pass, Q = 1.2
    const F4 c = F4 (1.0f) / tan4 (F4 (dsp::pi) * F4 (frequency) / sampleRate);
    lowPass.setCoefficients (BiquadDesign::lowPassScaled (c, F4 (0.8333333f)));
    lowPassKey = frequency;
}

void FXUDelay::updateHighPass (float frequency) noexcept
{
    // second-order high-pass, Q = 0.7
    const F4 k = tan4 (F4 (dsp::pi) * F4 (frequency) / sampleRate);
    highPass.setCoefficients (BiquadDesign::highPassScaled (k, F4 (1.4285715f)));
    highPassKey = frequency;
}

void FXUDelay::process (float* frames, int count)
{
    if (count <= 0)
        return;

    restartRamps (count);

    for (int k = 0; k < count; ++k)
    {
        float* frame = frames + 4 * k;
        const F4 input = F4::loadUnaligned (frame);

        // the delay never exceeds the line
        line.setDelays (min4 (timeRamp.next(), line.lengthLanes));
        followFilterCorners();

        const F4 echo = recirculate (input);
        mixHeardEcho (input, echo).storeUnaligned (frame);
    }
}

inline void FXUDelay::restartRamps (int count) noexcept
{
    // The time glide restarts towards its target over glideLength frames on every call.
    timeRamp.restartTowards (sync ? syncedDelay : freeTimeSamples (time), glideLength);

    feedbackRamp.setTarget (feedbackGain (feedback), count);
    lowPassFrequency.setTarget (lowPassCorner (lowPassValue), count);
    highPassFrequency.setTarget (highPassCorner (highPassValue), count);
}

void FXUDelay::TimeRamp::restAt (const F4& value) noexcept
{
    current = target = value;
    increment = F4();
    gathered = F4();
    stepsLeft = 0;
}

inline void FXUDelay::TimeRamp::restartTowards (float samples, int length) noexcept
{
    target = F4 (samples, samples, 0.0f, 0.0f);
    stepsLeft = length;
    increment = (target - current) / F4 ((float) length);
}

inline F4 FXUDelay::TimeRamp::next() noexcept
{
    if (stepsLeft <= 0)
        return target;

    --stepsLeft;
    const F4 stepped = current + increment;

    // Near its target the per-frame step of a long delay falls below half a float step and would
    // leave the delay stuck short of the target (by up to 34 samples at 1.5 s and 44.1 kHz).
    const F4 stalled = (stepped == current) & (current != target);

    if (anyLane4 (stalled))
    {
        moveStalledLanes (stepped);
    }
    else
    {
        current = stepped;
        gathered = F4();
    }

    return current;
}

void FXUDelay::TimeRamp::moveStalledLanes (const F4& stepped) noexcept
{
    // A stuck lane gathers its steps and moves by whole float steps as they add up, keeping what
    // the rounding left over, so that the glide goes on at its own pace and lands on the target;
    // it lands at once when less than a thousandth of a sample is left.
    alignas (16) float now[4], moving[4], targets[4], increments[4], kept[4];
    current.store (now);
    stepped.store (moving);
    target.store (targets);
    increment.store (increments);
    gathered.store (kept);

    for (int l = 0; l < 4; ++l)
    {
        if (moving[l] != now[l] || now[l] == targets[l])
        {
            kept[l] = 0.0f;
        }
        else if (std::fabs (targets[l] - now[l]) < 0.001f)
        {
            moving[l] = targets[l];
            kept[l] = 0.0f;
        }
        else
        {
            kept[l] += increments[l];
            const float moved = now[l] + kept[l];

            if (moved != now[l])
            {
                moving[l] = moved;
                kept[l] -= moved - now[l];
            }
        }
    }

    current = F4::load (moving);
    gathered = F4::load (kept);
}

inline void FXUDelay::followFilterCorners() noexcept
{
    // The corners mostly stand still; the coefficients follow only when one moves.
    const float lowPassCornerNow = lowPassFrequency.next();
    if (! (lowPassCornerNow == lowPassKey))
        updateLowPass (lowPassCornerNow);

    const float highPassCornerNow = highPassFrequency.next();
    if (! (highPassCornerNow == highPassKey))
        updateHighPass (highPassCornerNow);
}

inline F4 FXUDelay::recirculate (const F4& input) noexcept
{
    // The line takes the input plus the previous frame's echo as feedback.
    const float g = feedbackRamp.next();

    const F4 echo = line.read();
    line.write (input + F4 (g) * line.lastOutput);
    line.advance();
    line.lastOutput = echo;
    return echo;
}

inline F4 FXUDelay::mixHeardEcho (const F4& input, const F4& echo) noexcept
{
    const float m = mix.next();
    const F4 heard = highPass.process (lowPass.process (echo));
    return F4 (1.0f - m) * input + F4 (m) * heard;
}
