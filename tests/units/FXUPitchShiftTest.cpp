// Pitch shifter: the shifted pitch, the output gain, and a clean sample-rate drop.

#include "tests/units/UnitSignal.h"

#include "units/FXUnitType.h"

#include <gtest/gtest.h>

using namespace unitsignal;

namespace
{
std::unique_ptr<FXUnit> pitchUnit (float sampleRate = 44100.0f)
{
    return prepared (FXUnitType::pitchShift, sampleRate);
}
} // namespace

TEST (FXUPitchShift, PitchOneDoublesAndPitchZeroHalvesTheFrequency)
{
    // The taps restart every length / |ratio - 1| frames (20 ms at ratio 2, 40 ms at ratio 0.5),
    // so the output's spectrum is a comb of lines whose spacing follows from that; the dominant
    // line is the one nearest the shifted frequency. A 400 Hz input fits the 20 ms ring in whole
    // periods and comes out exactly shifted; 441 Hz does not, and lands on the nearest line.
    juce::ScopedNoDenormals noDenormals;

    struct Case { float pitch; double input, expected, tolerance; };

    for (const auto& c : { Case { 1.0f, 400.0, 800.0, 1.0 }, Case { 0.0f, 400.0, 200.0, 1.0 },
                           Case { 1.0f, 441.0, 882.0, 50.0 }, Case { 0.0f, 441.0, 220.5, 25.0 },
                           Case { 0.5f, 441.0, 441.0, 1.0 } })
    {
        SCOPED_TRACE (testing::Message() << "Pitch " << c.pitch << ", " << c.input << " Hz");
        auto unit = pitchUnit();
        unit->setParameter (0, c.pitch);
        const auto out = run (*unit, 44100, sine (c.input, 44100.0, 0.5f));

        EXPECT_NEAR (dominantFrequency (out.left, 44100.0, 22050, 44100, 100.0, 2000.0, 0.5), c.expected, c.tolerance);
        EXPECT_NEAR (dominantFrequency (out.right, 44100.0, 22050, 44100, 100.0, 2000.0, 0.5), c.expected, c.tolerance);
    }
}

TEST (FXUPitchShift, GainMovesTheOutputByItsDecibels)
{
    juce::ScopedNoDenormals noDenormals;
    const auto input = stereoNoise (8820, 0.5f, 4);

    auto render = [&] (float gain)
    {
        auto unit = pitchUnit();
        unit->setParameter (1, gain);
        run (*unit, 512, silence());
        return run (*unit, (int) input.size(), from (input));
    };

    const auto at0 = render (0.5f), atPlus10 = render (1.0f), atMinus10 = render (0.0f);
    double e0 = 0.0, ePlus = 0.0, eMinus = 0.0;

    for (size_t i = 0; i < at0.size(); ++i)
    {
        e0 += (double) at0.left[i] * at0.left[i];
        ePlus += (double) atPlus10.left[i] * atPlus10.left[i];
        eMinus += (double) atMinus10.left[i] * atMinus10.left[i];
    }

    EXPECT_NEAR (10.0 * std::log10 (ePlus / e0), 10.0, 0.01);
    EXPECT_NEAR (10.0 * std::log10 (eMinus / e0), -10.0, 0.01);
}

TEST (FXUPitchShift, RangeNarrowsThePitchSpan)
{
    juce::ScopedNoDenormals noDenormals;
    auto unit = pitchUnit();
    unit->setParameter (2, 0.0f);
    unit->setParameter (0, 1.0f);   // p = 0.525: a ratio of about 1.040
    const auto out = run (*unit, 44100, sine (441.0, 44100.0, 0.5f));

    EXPECT_NEAR (dominantFrequency (out.left, 44100.0, 22050, 44100, 300.0, 600.0, 0.5), 441.0 * 1.040, 3.0);
}

TEST (FXUPitchShift, ASampleRateDropKeepsEveryTapInsideTheShorterRing)
{
    // Run at 96 kHz until the read phase is far beyond what a 44.1 kHz ring holds, then drop the
    // rate as a host would (setSampleRate, reset, prepare) and keep processing. The sanitizer
    // runner turns any read past the ring or the window into a failure.
    juce::ScopedNoDenormals noDenormals;
    auto unit = pitchUnit (96000.0f);
    run (*unit, 1500, sine (441.0, 96000.0, 0.5f));     // ratio 1: the phase is now 1500 of 1920

    unit->setSampleRate (44100.0f);
    unit->reset();
    unit->prepare();

    const auto out = run (*unit, 4410, sine (441.0, 44100.0, 0.5f));
    EXPECT_TRUE (allFinite (out));
    EXPECT_LT (peak (out.left), 4.0f);

    // and it still shifts
    unit->setParameter (0, 1.0f);
    const auto shifted = run (*unit, 44100, sine (400.0, 44100.0, 0.5f));
    EXPECT_NEAR (dominantFrequency (shifted.left, 44100.0, 22050, 44100, 100.0, 2000.0, 0.5), 800.0, 1.0);
}

TEST (FXUPitchShift, AnUnchangedSampleRateKeepsTheRingAndItsContents)
{
    juce::ScopedNoDenormals noDenormals;
    const auto input = stereoNoise (4000, 0.5f, 9);

    auto a = pitchUnit (48000.0f);
    auto b = pitchUnit (48000.0f);
    a->setParameter (0, 0.8f);
    b->setParameter (0, 0.8f);

    const auto firstA = run (*a, 2000, from (input));
    run (*b, 2000, from (input));
    b->setSampleRate (48000.0f);

    const auto restA = run (*a, 2000, [&] (int i) { return input[(size_t) i + 2000]; });
    const auto restB = run (*b, 2000, [&] (int i) { return input[(size_t) i + 2000]; });

    for (size_t i = 0; i < restA.size(); ++i)
        ASSERT_EQ (restA.left[i], restB.left[i]) << "frame " << i;

    EXPECT_GT (peak (restA.left), 0.0f);
}
