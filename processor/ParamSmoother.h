#pragma once

/** A linear ramp from the value reached so far towards a target, one step per sample or frame.

    Embedded by value in units, the delay line and the processor; used on one thread at a time.
    A finished ramp always yields its target exactly, whatever rounding the value reached so far
    accumulated. Its state changes only through the methods below.
*/
class ParamSmoother
{
public:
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

    /** Starts a ramp over the stored ramp length. */
    void setTarget (float value) noexcept     { setTarget (value, rampLength); }

    /** Sets the number of steps that later ramps take; a running ramp is left as it is. */
    void setRampLength (int length) noexcept  { rampLength = length; }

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

    /** The value reached so far (the last one next returned, or where the ramp rests). */
    float getCurrent() const noexcept         { return current; }

    /** The value the ramp heads for, or rests on. */
    float getTarget() const noexcept          { return target; }

    /** The steps still to take; 0 when no ramp is running. */
    int getStepsLeft() const noexcept         { return stepsLeft; }

    /** What each step of the running ramp adds. */
    float getIncrement() const noexcept       { return increment; }

    /** The number of steps a new ramp takes. */
    int getRampLength() const noexcept        { return rampLength; }

private:
    float current = 0.0f;
    float target = 0.0f;
    float increment = 0.0f;
    int stepsLeft = 0;
    int rampLength = 256;
};
