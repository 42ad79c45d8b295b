#pragma once

#include "processor/ParamSmoother.h"
#include "units/dsp/FourLane.h"
#include "units/dsp/Pi.h"

#include <cstdint>
#include <cstring>

/** The LFO of the vibrato and the tremolo: a phase ramp per lane from 0 to 1, raised to a power
    (the duty exponent) so that the rise and the fall of each cycle take unequal time, then turned
    into a sine between 0 and 1. The right lane runs a ramped share of half a cycle ahead of the
    left; lanes 2 and 3 run their own phases, whose results nobody uses.

    Lanes 2 and 3 start equal to lane 0 and take exactly the same steps, so they always hold lane 0's
    bits; a frame therefore has only two distinct values. When the three ramps rest (the usual case:
    the racks call the units one frame at a time with unchanged settings), next() works out the
    current frame in lanes 0 and 1 and the following frame, for the ramps' present targets, in
    lanes 2 and 3 of the same four-lane pass; the following call takes that result when the ramps
    still rest on exactly those targets (their next() would return them unchanged) and otherwise
    computes its frame as usual. Every result is bit-identical to stepping frame by frame, at about
    half the cost.

    Plain data owned by its unit; used on the audio thread (next) and the preparation thread
    (the unit's reset), never at the same time.
*/
struct DutyShapedLFO
{
    F4 phase;   ///< per lane, in cycles (0..1); lanes 2 and 3 always equal lane 0

    void resetPhases() noexcept                { phase = F4(); aheadValid = false; }

    /** One frame: steps the phase-offset, increment and exponent ramps once each, in that order,
        and returns 0.5 + 0.5 sin (2 pi phase^exponent) per lane, between 0 and 1. */
    F4 next (ParamSmoother& phaseOffset, ParamSmoother& incrementRamp, ParamSmoother& dutyExponent) noexcept
    {
        if (aheadValid)
        {
            aheadValid = false;

            if (atRestOn (phaseOffset, aheadKey[0]) && atRestOn (incrementRamp, aheadKey[1])
                 && atRestOn (dutyExponent, aheadKey[2]))
            {
                phase = aheadPhase;
                return aheadShape;
            }
        }

        const float offset = phaseOffset.next();
        const float increment = incrementRamp.next();
        const float exponent = dutyExponent.next();

        if (phaseOffset.isRamping() || incrementRamp.isRamping() || dutyExponent.isRamping())
            return singleFrame (offset, increment, exponent);

        // At rest: the next frame's values are the targets, which this frame's values equal.
        const F4 current = advance (phase[0], offset, increment);
        const float left = current[0];
        const F4 following = advance (left, offset, increment);
        const float nextLeft = following[0];

        const F4 both (left, current[1], nextLeft, following[1]);
        const F4 shapes = shape (both, F4 (exponent));

        phase = F4 (left, current[1], left, left);
        aheadPhase = F4 (nextLeft, following[1], nextLeft, nextLeft);
        aheadShape = F4 (shapes[2], shapes[3], shapes[2], shapes[2]);
        aheadKey[0] = bitsOf (offset);
        aheadKey[1] = bitsOf (increment);
        aheadKey[2] = bitsOf (exponent);
        aheadValid = true;

        return F4 (shapes[0], shapes[1], shapes[0], shapes[0]);
    }

private:
    /** The phases after one step from a left-lane phase: lane 1 from left + offset / 2, the others
        from left; the increment added and the result wrapped below 1 in every lane. */
    static F4 advance (float left, float offset, float increment) noexcept
    {
        F4 p = F4 (left, left + 0.5f * offset, left, left) + F4 (increment);
        return p - ((p > F4 (1.0f)) & F4 (1.0f));
    }

    /** 0.5 + 0.5 sin (2 pi p^e) per lane, p^e as exp (e ln p) with the product held inside exp's range. */
    static F4 shape (const F4& p, const F4& exponent) noexcept
    {
        const F4 shaped = exp4 (clamp4 (exponent * log4 (p), F4 (-88.3762589f), F4 (88.3762589f)));
        return F4 (0.5f) + F4 (0.5f) * sin4 (F4 (dsp::twoPi) * shaped);
    }

    /** One frame on its own, for ramps in motion. */
    F4 singleFrame (float offset, float increment, float exponent) noexcept
    {
        phase = advance (phase[0], offset, increment);
        return shape (phase, F4 (exponent));
    }

    static uint32_t bitsOf (float x) noexcept  { uint32_t u; std::memcpy (&u, &x, sizeof (u)); return u; }

    /** True when the ramp's next() would return exactly the value with these bits and change nothing. */
    static bool atRestOn (const ParamSmoother& ramp, uint32_t valueBits) noexcept
    {
        return ! ramp.isRamping() && bitsOf (ramp.getTarget()) == valueBits;
    }

    // The following frame worked out in advance: its phases and shape, and the bit patterns of the
    // phase offset, increment and exponent it assumed. Valid until the next call of next() or
    // resetPhases().
    F4 aheadPhase, aheadShape;
    uint32_t aheadKey[3] {};
    bool aheadValid = false;
};

/** The Frequency, Duty and Phase settings that the vibrato and the tremolo give their LFO, and how
    the user sees them. */
namespace DutyShapedLFOSettings
{
    /** 9.5 x + 0.5 Hz, computed in double precision. */
    inline float lfoFrequency (float x) noexcept    { return (float) (9.5 * (double) x + 0.5); }

    /** The frequency shown, 0.5..10 Hz, computed in single precision. */
    inline float shownFrequency (float x) noexcept  { return 9.5f * x + 0.5f; }

    /** The duty shown, -100..100 %. */
    inline float dutyPercent (float x) noexcept     { return (2.0f * x - 1.0f) * 100.0f; }

    inline float phaseDegrees (float x) noexcept    { return 360.0f * x; }
}
