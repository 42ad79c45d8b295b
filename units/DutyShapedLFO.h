#pragma once

#include "processor/ParamSmoother.h"
#include "units/dsp/FourLane.h"

/** The LFO of the vibrato and the tremolo: a phase ramp per lane from 0 to 1, raised to a power
    (the duty exponent) so that the rise and the fall of each cycle take unequal time, then turned
    into a sine between 0 and 1. The right lane runs a ramped share of half a cycle ahead of the
    left; lanes 2 and 3 run their own phases, whose results nobody uses.

    Plain data owned by its unit; used on the audio thread (next) and the preparation thread
    (the unit's reset), never at the same time.
*/
struct DutyShapedLFO
{
    F4 phase;   ///< per lane, in cycles (0..1)

    void resetPhases() noexcept                { phase = F4(); }

    /** One frame: steps the phase-offset, increment and exponent ramps once each, in that order,
        and returns 0.5 + 0.5 sin (2 pi phase^exponent) per lane, between 0 and 1. */
    F4 next (ParamSmoother& phaseOffset, ParamSmoother& incrementRamp, ParamSmoother& dutyExponent) noexcept
    {
        // the right lane is re-derived from the left on every frame, before the advance
        const F4 rightLane = F4 (0.0f, 1.0f, 0.0f, 0.0f) != F4 (0.0f);
        F4 p = select4 (rightLane, F4 (phase[0] + 0.5f * phaseOffset.next()), phase);

        p = p + F4 (incrementRamp.next());
        p = p - ((p > F4 (1.0f)) & F4 (1.0f));
        phase = p;

        // phase^e as exp (e ln phase), the product held inside exp's range
        const F4 exponent = F4 (dutyExponent.next());
        const F4 shaped = exp4 (clamp4 (exponent * log4 (p), F4 (-88.3762589f), F4 (88.3762589f)));

        return F4 (0.5f) + F4 (0.5f) * sin4 (F4 (6.2831855f) * shaped);
    }
};
