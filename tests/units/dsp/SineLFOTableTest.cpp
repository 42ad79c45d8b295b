/*
 * Tests a 10000-point sine cycle scaled into 0..1. It is read point by point through at, and four
 * lanes at a time through read, which interpolates between neighbours and wraps past the last
 * point to the first. The last test advances four phases a quarter cycle apart and checks that the
 * output never jumps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "units/dsp/SineLFOTable.h"

TEST (SineLFOTable, HoldsOneCycleBetweenZeroAndOne)
{
    const SineLFOTable table;

    EXPECT_EQ (table.at (0), 0.5f);
    // Point 2500 is a quarter of the 10000-point cycle, so the sine is 1 and the value is 0.5 +
    // 0.5 = 1.
    EXPECT_NEAR (table.at (2500), 1.0f, 6.0e-8f);
    EXPECT_NEAR (table.at (5000), 0.5f, 6.0e-8f);
    EXPECT_NEAR (table.at (7500), 0.0f, 6.0e-8f);

    float lowest = 1.0f, highest = 0.0f;

    for (int i = 0; i < SineLFOTable::size; ++i)
    {
        // Every lane must hold the same value at each point.
        for (int l = 0; l < 4; ++l)
            ASSERT_EQ (table.at (i, l), table.at (i, 0));

        EXPECT_NEAR (table.at (i), 0.5 + 0.5 * std::sin (2.0 * 3.14159265358979323846 * i / 10000.0), 1.0e-6);
        lowest = std::min (lowest, table.at (i));
        highest = std::max (highest, table.at (i));
    }

    EXPECT_GE (lowest, 0.0f);
    EXPECT_LE (highest, 1.0f);
}

TEST (SineLFOTable, ReadInterpolatesPerLaneAndWrapsAtTheEnd)
{
    const SineLFOTable table;

    const F4 v = table.read (F4 (2500.0f, 1234.25f, 9999.5f, 10000.0f));

    EXPECT_EQ (v[0], table.at (2500));
    // Phase 1234.25 lies a quarter of the way past point 1234, so the weights are 0.75 and 0.25.
    EXPECT_FLOAT_EQ (v[1], 0.75f * table.at (1234) + 0.25f * table.at (1235));
    // Phase 9999.5 lies between the last point and point 0, which checks the wrap.
    EXPECT_FLOAT_EQ (v[2], 0.5f * table.at (9999) + 0.5f * table.at (0));
    EXPECT_FLOAT_EQ (v[3], table.at (0));

    // negative phases count as index 0; the weight stays the phase's distance from it
    const F4 n = table.read (F4 (-0.0f, 0.0f, 0.5f, 7500.0f));
    EXPECT_EQ (n[0], 0.5f);
    EXPECT_EQ (n[1], 0.5f);
    EXPECT_FLOAT_EQ (n[2], 0.5f * table.at (0) + 0.5f * table.at (1));
    EXPECT_EQ (n[3], table.at (7500));
}

TEST (SineLFOTable, AStepwiseReadTracesASmoothSine)
{
    // a phase advanced by a fractional increment and wrapped as the units do reads a sine with no jumps
    const SineLFOTable table;
    F4 phase (0.0f, 2500.0f, 5000.0f, 7500.0f);
    const F4 increment (3.7f);
    float largestJump = 0.0f;
    F4 previous = table.read (phase);

    for (int n = 0; n < 20000; ++n)
    {
        phase += increment;
        // Only lanes whose phase reached the table length get the length subtracted; the other
        // lanes are left unchanged.
        phase = phase - ((phase >= SineLFOTable::lengthLanes()) & SineLFOTable::lengthLanes());
        const F4 value = table.read (phase);

        for (int l = 0; l < 4; ++l)
        {
            largestJump = std::max (largestJump, std::fabs (value[l] - previous[l]));
            EXPECT_NEAR (value[l], 0.5 + 0.5 * std::sin (2.0 * 3.14159265358979323846 * phase[l] / 10000.0), 2.0e-6);
        }

        previous = value;
    }

    // the steepest slope of the table is pi / 10000 per point
    EXPECT_LT (largestJump, 3.7f * 3.1416f / 10000.0f * 1.01f);
}
