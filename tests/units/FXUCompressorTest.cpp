#include "tests/units/UnitChecks.h"

#include <gtest/gtest.h>

using namespace unitsignal;

namespace
{
enum { sustain = 0, output = 1, type = 2 };

float alternating (int i)     { return (i & 1) ? -1.0f : 1.0f; }
}

TEST (FXUCompressor, FullSustainSettlesFullScaleAtTheCurvesLevel)
{
    // Threshold -48 dB, make-up +21.6 dB; a 0 dB level is reduced by 0.9 * 48 = 43.2 dB: -21.6 dB in all.
    for (float typeValue : { 0.0f, 1.0f })
    {
        auto unit = prepared (FXUnitType::compressor, sampleRate, { { sustain, 1.0f }, { type, typeValue } });
        const auto out = runLeft (*unit, 48000, alternating);

        for (size_t i = 47000; i < out.size(); ++i)
            ASSERT_NEAR (std::abs (out[i]), 0.0832f, 0.0832f * 0.01f) << i << " type " << typeValue;
    }
}

TEST (FXUCompressor, NoSustainBarelyTouchesAFullScaleSine)
{
    auto unit = prepared (FXUnitType::compressor, sampleRate);
    const double gain = gainDbAt (*unit, 1000.0, 1.0f, 1.0);

    // Only the peaks reach the knee (-1..+1 dB): at most 0.225 dB of reduction, and some.
    EXPECT_LT (gain, -0.005);
    EXPECT_GT (gain, -0.225);

    // A quieter sine, below the knee, passes at unity.
    unit->reset();
    EXPECT_NEAR (gainDbAt (*unit, 1000.0, 0.5f, 0.5), 0.0, 0.001);
}

TEST (FXUCompressor, OutputZeroIsSilence)
{
    auto unit = prepared (FXUnitType::compressor, sampleRate, { { output, 0.0f }, { sustain, 0.7f } });
    const auto input = noise (9600, 3.16f);
    expectExactSilence (*unit, 9600, [&] (int i, float& l, float& r) { l = r = input[(size_t) i]; });
}

TEST (FXUCompressor, DragSwapFadesInFromDryOver2048Frames)
{
    auto faded = prepared (FXUnitType::compressor, sampleRate, { { sustain, 1.0f } });
    auto steady = prepared (FXUnitType::compressor, sampleRate, { { sustain, 1.0f } });
    faded->onActivated();

    const auto a = runLeft (*faded, 4096, alternating);
    const auto b = runLeft (*steady, 4096, alternating);

    // First frame: almost all dry.
    EXPECT_NEAR (a[0], 1.0f - 1.0f / 2048.0f + b[0] / 2048.0f, 1e-6f);

    // Halfway through: about half dry, half compressed.
    EXPECT_NEAR (std::abs (a[1023]), 0.5f * (1.0f + std::abs (b[1023])), 0.01f);

    // The blend differs from the compressed output up to frame 2046 and equals it from frame 2047.
    EXPECT_NE (a[2046], b[2046]);

    for (size_t i = 2047; i < a.size(); ++i)
        ASSERT_EQ (a[i], b[i]) << i;
}

TEST (FXUCompressor, EnvelopeSurvivesPrepareAndResetClearsIt)
{
    auto unit = prepared (FXUnitType::compressor, sampleRate, { { sustain, 1.0f } });
    const auto settled = runLeft (*unit, 48000, alternating);
    const float settledLevel = std::abs (settled.back());

    unit->prepare();
    const auto afterPrepare = runLeft (*unit, 1, [] (int) { return 1.0f; });
    EXPECT_NEAR (afterPrepare[0], settledLevel, settledLevel * 0.02f);

    // Without an envelope the make-up gain (+21.6 dB) acts almost alone on the first frame.
    unit->reset();
    const auto afterReset = runLeft (*unit, 1, [] (int) { return 1.0f; });
    EXPECT_GT (afterReset[0], 1.0f);
}

TEST (FXUCompressor, NeutralUntilTheFirstPrepare)
{
    std::unique_ptr<FXUnit> unit (createFXUnit (FXUnitType::compressor));
    unit->init();
    unit->setSampleRate (sampleRate);
    unit->setParameter (sustain, 1.0f);

    // Without a curve there is no reduction and no make-up: the output equals the input.
    const auto out = runLeft (*unit, 4800, alternating);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR (out[i], alternating ((int) i), 1e-5f) << i;
}
