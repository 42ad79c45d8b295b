#pragma once

/** A linear ramp from the value reached so far towards a target, one step per sample or frame.

    Embedded by value in units, the delay line and the processor; used on one thread at a time.
    A finished ramp always yields its target exactly, whatever rounding `current` accumulated.
*/
struct ParamSmoother
{
    float current = 0.0f;   ///< the value reached so far
    float target = 0.0f;    ///< the value the ramp heads for
    float increment = 0.0f; ///< added to current at each step while a ramp runs
    int stepsLeft = 0;      ///< steps still to take; 0 when no ramp is running
    int rampLength = 256;   ///< the number of steps a new ramp takes

    /** Starts a ramp towards value over length steps. The length is stored even when the target
        does not change; a target equal to the current one leaves a running ramp untouched.
        A length of 0 or less jumps straight to the target.
    */
    void setTarget (float value, int length) noexcept
    {
        rampLength = length;

        if (value == target)
            return;

        target = value;

        if (length <= 0)
        {
            current = value;
            stepsLeft = 0;
            increment = 0.0f;
            return;
        }

        stepsLeft = length;
        increment = (value - current) / (float) length;
    }

    /** Starts a ramp over the stored rampLength. */
    void setTarget (float value) noexcept     { setTarget (value, rampLength); }

    /** Takes one step and returns the value for this sample; the last step of a ramp lands on
        the target exactly. */
    float next() noexcept
    {
        if (stepsLeft > 0)
        {
            if (--stepsLeft == 0)
                current = target;
            else
                current += increment;

            return current;
        }

        return target;
    }

    bool isRamping() const noexcept           { return stepsLeft > 0; }

    /** Ends any ramp at the target. */
    void snap() noexcept
    {
        current = target;
        stepsLeft = 0;
    }

    /** Starts a fresh ramp from start towards value over length steps, whatever ran before; a
        length of 0 or less rests on value at once. */
    void startFrom (float start, float value, int length) noexcept
    {
        current = start;
        target = start;
        stepsLeft = 0;
        setTarget (value, length);
    }

    /** Rests on value at once, with length stored as the length of later ramps. */
    void restAt (float value, int length) noexcept
    {
        setTarget (value, length);
        snap();
    }
};
