// Pins every output bit of the tape saturation over a long, varied run (see GoldenOutputRun.h),
// ramps included. A change that moves this hash changes the unit's sound; one that only makes it
// faster must not.

#include "tests/units/GoldenOutputRun.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

TEST (FXUTapeSaturationGoldenOutput, VariedRunKeepsEveryOutputBit)
{
    EXPECT_EQ (golden::hashOfVariedRun (FXUnitType::tapeSaturation), 12574945765885649070ull);
}
