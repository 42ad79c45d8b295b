#pragma once

// Checks that several unit tests make the same way: exact silence out, and kept derived values that
// change no output bit.

#include "tests/units/UnitSignal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace unitsignal
{
/** Runs n frames of the input through the unit and expects exact zeros on both channels. */
inline void expectExactSilence (FXUnit& unit, int n, const Input& input)
{
    const auto out = run (unit, n, input);
    EXPECT_EQ (peak (out.left), 0.0f) << unit.getName();
    EXPECT_EQ (peak (out.right), 0.0f) << unit.getName();
}

/** Expects the values a unit keeps while their inputs stay unchanged (filter coefficients, a delay
    time) to change no output bit. cached and recomputed, built and set alike, take the same n
    frames of the input one call each; recomputed is made to drop what it keeps (forget) before
    every frame. beforeFrame (i), when given, runs first on each frame and changes both units alike
    (a parameter move, a new rate). Every lane of every frame must carry the same bits; the first
    frame that differs ends the check. */
inline void expectKeptValuesChangeNoBits (FXUnit& cached, FXUnit& recomputed, int n, const Input& input,
                                          const std::function<void (FXUnit&)>& forget,
                                          const std::function<void (int frame)>& beforeFrame = nullptr)
{
    juce::ScopedNoDenormals noDenormals;
    alignas (16) float a[4], b[4];

    for (int i = 0; i < n; ++i)
    {
        if (beforeFrame != nullptr)
            beforeFrame (i);

        a[0] = a[1] = a[2] = a[3] = 0.0f;
        input (i, a[0], a[1]);
        std::memcpy (b, a, sizeof (a));

        forget (recomputed);
        cached.process (a, 1);
        recomputed.process (b, 1);

        ASSERT_EQ (0, std::memcmp (a, b, sizeof (a))) << cached.getName() << " frame " << i;
    }
}
} // namespace unitsignal
