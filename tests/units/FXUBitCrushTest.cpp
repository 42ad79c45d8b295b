/*
 * Checks the bit-crush unit on the left channel, one frame per call. Parameter 0 sets the step
 * size: 0 gives steps of an eighth, 0.5 a step of 2^-9.5, and the default 1 leaves frames
 * unchanged. Quantisation truncates toward zero and does not clip. A change of the parameter is
 * ramped over about 255 frames rather than applied at once.
 */
#include "tests/units/UnitSignal.h"

#include <gtest/gtest.h>

using namespace unitsignal;

TEST (FXUBitCrush, ThreeBitsQuantiseTowardsZeroInEighths)
{
    auto unit = prepared (FXUnitType::bitCrush, sampleRate, { { 0, 0.0f } });
    EXPECT_EQ (unit->getParameter (0), 0.0f);

    // Each pair is input then expected output. 0.3 is two eighths plus 0.05, so it truncates to
    // 0.25, and 0.124 is under one eighth, so it gives 0. 3.1 gives 3.0 and -3.16 gives -3.125, so
    // levels past full scale keep their magnitude.
    const std::vector<std::pair<float, float>> cases {
        { 0.3f, 0.25f }, { -0.3f, -0.25f }, { 0.124f, 0.0f }, { -0.124f, 0.0f }, { 0.01f, 0.0f },
        { 0.125f, 0.125f }, { 0.999f, 0.875f }, { 3.1f, 3.0f }, { -3.16f, -3.125f } };

    for (const auto& c : cases)
    {
        const auto out = runLeft (*unit, 1, [&] (int) { return c.first; });
        EXPECT_EQ (out[0], c.second) << c.first;
    }
}

TEST (FXUBitCrush, SixteenBitsPassFramesUntouched)
{
    auto unit = prepared (FXUnitType::bitCrush, sampleRate);
    EXPECT_EQ (unit->getParameter (0), 1.0f);

    auto input = noise (4800, 3.16f);
    input[10] = 1.0e-9f;        // far below a 16-bit step
    input[11] = 1.2345678e-5f;
    const auto out = runLeft (*unit, 4800, [&] (int i) { return input[(size_t) i]; });

    // ASSERT_EQ on floats demands identical bits, so even the tiny values set above must pass
    // through unchanged.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ (out[i], input[i]) << i;
}

TEST (FXUBitCrush, RampFromSixteenToThreeBitsAndBack)
{
    auto unit = prepared (FXUnitType::bitCrush, sampleRate);
    const float x = 0.3f + 1.0e-6f;

    unit->setParameter (0, 0.0f);
    const auto down = runLeft (*unit, 300, [&] (int) { return x; });

    // Quantised from the first frame of the ramp, never by a whole eighth until the ramp ends at frame 255.
    EXPECT_NE (down[0], x);
    EXPECT_LT (down[0], x);
    for (size_t i = 0; i < 255; ++i)
        ASSERT_TRUE (down[i] <= x && x - down[i] < 0.125f) << i << ": " << down[i];
    EXPECT_LT (down[200], down[20]);
    for (size_t i = 255; i < down.size(); ++i)
        ASSERT_EQ (down[i], 0.25f) << i;

    // Back to 16 bits: still quantised while the ramp runs, untouched once it has ended.
    unit->setParameter (0, 1.0f);
    const auto up = runLeft (*unit, 300, [&] (int) { return x; });
    // Frame 254 is still inside the ramp back up, so it is still quantised.
    EXPECT_NE (up[254], x);
    for (size_t i = 256; i < up.size(); ++i)
        ASSERT_EQ (up[i], x) << i;
}

TEST (FXUBitCrush, FractionalBitCountsAreNotRounded)
{
    // 9.5 bits: a step of 2^-9.5, between the 9- and 10-bit steps.
    auto unit = prepared (FXUnitType::bitCrush, sampleRate, { { 0, 0.5f } });
    const double step = std::pow (2.0, -9.5);
    const auto input = noise (1000, 1.0f);
    const auto out = runLeft (*unit, 1000, [&] (int i) { return input[(size_t) i]; });

    for (size_t i = 0; i < out.size(); ++i)
    {
        // The output divided by the step must be a whole number, within 1e-3 for float rounding.
        // The magnitude checks show truncation toward zero, never rounding away from it.
        const double steps = out[i] / step;
        ASSERT_NEAR (steps, std::round (steps), 1e-3) << i;
        ASSERT_LE (std::abs (out[i]), std::abs (input[i])) << i;
        ASSERT_LT (std::abs (input[i] - out[i]), step) << i;
    }
}
