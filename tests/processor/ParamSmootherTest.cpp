/*
 * Checks ParamSmoother's linear ramps. startFrom or setTarget sets a target and a step count, next
 * advances one step and returns the new value, and snap ends a ramp at its target. The tests cover
 * even increments with an exact landing on the last step, lengths of one, zero and below zero, a
 * repeated target during a ramp, and snapping.
 */
#include <gtest/gtest.h>

#include "processor/ParamSmoother.h"

#include <cmath>
#include <tuple>

TEST (ParamSmoother, ARampAdvancesEvenlyAndItsLastStepLandsOnTheTargetExactly)
{
    // Targets whose increments do not add up exactly in single precision.
    for (const auto& [from, to, length] : { std::tuple { 0.0f, 1.0f, 256 },
                                             std::tuple { 0.0f, 22050.0f, 22050 },
                                             std::tuple { 500.0f, 0.1f, 1000 },
                                             std::tuple { -3.3f, 7.7f, 3 } })
    {
        ParamSmoother smoother;
        smoother.startFrom (from, to, length);

        float previous = from;
        // Steps 1 to length - 1 each move by about (to - from) / length, e.g. 1/256 for the first
        // tuple, within 0.1% of the span. Drift is allowed here, but not on the last step.
        for (int i = 0; i < length - 1; ++i)
        {
            const auto value = smoother.next();
            EXPECT_NEAR (value - previous, (to - from) / (float) length, std::abs (to - from) * 1.0e-3f);
            previous = value;
        }

        // With one step left the smoother is still ramping. The last next must equal the target
        // exactly, end the ramp, and hold the target on later calls.
        EXPECT_TRUE (smoother.isRamping());
        EXPECT_EQ (smoother.next(), to) << "last step of " << from << " -> " << to;
        EXPECT_FALSE (smoother.isRamping());
        EXPECT_EQ (smoother.getCurrent(), to);
        EXPECT_EQ (smoother.next(), to);
    }
}

TEST (ParamSmoother, ARampOfLengthOneReachesTheTargetOnTheFirstStep)
{
    ParamSmoother smoother;
    // A length of 1 reaches the target on the first next.
    smoother.setTarget (0.7f, 1);
    EXPECT_EQ (smoother.next(), 0.7f);
}

TEST (ParamSmoother, ARampOfLengthZeroOrLessJumpsAtOnce)
{
    for (const int length : { 0, -1, -256 })
    {
        ParamSmoother smoother;
        // A length of zero or less sets the value at once, with no ramp.
        smoother.setTarget (0.4f, length);
        EXPECT_FALSE (smoother.isRamping());
        EXPECT_EQ (smoother.getCurrent(), 0.4f);
        EXPECT_EQ (smoother.next(), 0.4f);
    }
}

TEST (ParamSmoother, TheSameTargetKeepsARunningRampAndStoresTheNewLength)
{
    ParamSmoother smoother;
    smoother.setTarget (1.0f, 4);
    smoother.next();

    // Repeating the running target stores the new length of 100 but keeps the ramp going: 3 steps
    // of 0.25 remain, from 0.25 up to 1.
    smoother.setTarget (1.0f, 100);
    EXPECT_EQ (smoother.getRampLength(), 100);
    EXPECT_EQ (smoother.getStepsLeft(), 3);
    EXPECT_EQ (smoother.getIncrement(), 0.25f);

    EXPECT_EQ (smoother.next(), 0.5f);
    EXPECT_EQ (smoother.next(), 0.75f);
    EXPECT_EQ (smoother.next(), 1.0f);
}

TEST (ParamSmoother, SnapEndsARampAtTheTarget)
{
    ParamSmoother smoother;
    smoother.setTarget (2.0f);
    smoother.next();
    // snap sets the current value to the target and stops the ramp; every later next returns the
    // target.
    smoother.snap();
    EXPECT_FALSE (smoother.isRamping());
    EXPECT_EQ (smoother.getCurrent(), 2.0f);
    EXPECT_EQ (smoother.next(), 2.0f);
}
