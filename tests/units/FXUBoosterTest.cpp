/*
 * Checks the booster on the left channel. At its defaults it is only a saturator: 1 - e^-x for
 * positive x and e^x - 1 otherwise, so output stays inside -1..1. Each shelf, bass or treble,
 * raises its band by about 15.56 dB. Full boost multiplies quiet signals by nine, while loud ones
 * peak at no more than 6.
 */
#include "tests/units/UnitSignal.h"

#include <gtest/gtest.h>

using namespace unitsignal;

namespace
{
enum { boost = 0, bass = 1, treble = 2 };
}

TEST (FXUBooster, AtZeroOnlyTheSaturationActs)
{
    auto unit = prepared (FXUnitType::booster, sampleRate);
    const auto input = noise (4800, 2.0f);
    const auto out = runLeft (*unit, 4800, [&] (int i) { return input[(size_t) i]; });

    for (size_t i = 0; i < out.size(); ++i)
    {
        const double x = input[i];
        const double expected = x > 0.0 ? 1.0 - std::exp (-x) : std::exp (x) - 1.0;
        ASSERT_NEAR (out[i], expected, 1e-6) << i << " x " << x;
    }
}

TEST (FXUBooster, ShelvesRaiseTheirBandsSixTimes)
{
    // Quiet tones, so that the saturation stays nearly linear; six times is +15.56 dB.
    struct Case { int index; double probeHz; double otherHz; };
    const Case cases[] { { bass, 30.0, 8000.0 }, { treble, 16000.0, 200.0 } };

    for (const auto& c : cases)
    {
        auto unit = prepared (FXUnitType::booster, sampleRate, { { c.index, 1.0f } });
        EXPECT_NEAR (gainDbAt (*unit, c.probeHz, 0.001f, 1.0), 15.56, 0.6) << c.index;
        // reset clears the filter state so the second probe does not start from the first tone's
        // ringing.
        unit->reset();
        EXPECT_NEAR (gainDbAt (*unit, c.otherHz, 0.001f, 1.0), 0.0, 1.0) << c.index;
    }
}

TEST (FXUBooster, BoostDrivesAndLiftsUpToSixTimes)
{
    // Boost 1: drive 1.5 and make-up 6 -> nine times for quiet signals, at most +-6 for loud ones.
    auto unit = prepared (FXUnitType::booster, sampleRate, { { boost, 1.0f } });
    EXPECT_NEAR (gainDbAt (*unit, 1000.0, 0.001f, 0.25), 20.0 * std::log10 (9.0), 0.05);

    unit->reset();
    const auto input = noise (9600, 3.16f);
    const auto out = runLeft (*unit, 9600, [&] (int i) { return input[(size_t) i]; });
    EXPECT_LE (peak (out), 6.0f);
    EXPECT_GT (peak (out), 5.5f);
}
