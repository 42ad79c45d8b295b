// Pins every output bit of the multiband gate over a long, varied run (see GoldenOutputRun.h).
// A change that moves this hash changes the gate's sound; one that only makes it faster must not.

#include "tests/units/GoldenOutputRun.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

TEST (FXUMBGateGoldenOutput, VariedRunKeepsEveryOutputBit)
{
    EXPECT_EQ (golden::hashOfVariedRun (FXUnitType::multibandGate), 12579979339194851181ull);
}
