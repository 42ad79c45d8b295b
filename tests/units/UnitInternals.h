#pragma once

// The one place where unit tests look inside units, for checks that no public operation can
// express: forgetting a kept derived value, so that the unit recomputes it on its next frame. The
// units declare the nested type Internals for this and nothing in production defines it.

#include "units/FXUDelay.h"
#include "units/FXUFlanger.h"
#include "units/FXUPhaser.h"

#include <limits>

struct FXUDelay::Internals
{
    /** Makes the unit recompute its free time and both filters' coefficients. */
    static void forgetKeptValues (FXUDelay& unit) noexcept
    {
        unit.freeTimeKey = unit.lowPassKey = unit.highPassKey = std::numeric_limits<float>::quiet_NaN();
    }
};

struct FXUFlanger::Internals
{
    /** Makes the unit recompute its tone filter's coefficients. */
    static void forgetKeptValues (FXUFlanger& unit) noexcept
    {
        unit.toneKey = std::numeric_limits<float>::quiet_NaN();
    }
};

struct FXUPhaser::Internals
{
    /** Makes the unit recompute its output low-pass's coefficients. */
    static void forgetKeptValues (FXUPhaser& unit) noexcept
    {
        unit.outputLowPassKey = std::numeric_limits<float>::quiet_NaN();
    }
};
