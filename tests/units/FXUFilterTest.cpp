#include "tests/units/UnitSignal.h"

#include <gtest/gtest.h>

using namespace unitsignal;

namespace
{
enum { frequency = 0, resonance = 1, type = 2, orders = 3 };

float frequencyValueFor (double hz)        { return (float) std::cbrt ((hz - 20.0) / 19980.0); }

constexpr float lowPass = 0.0f, bandPass = 0.5f, highPass = 1.0f;
constexpr float oneSection = 0.0f, fourSections = 1.0f;
}

TEST (FXUFilter, DefaultIsOneButterworthLowPassAt20kHz)
{
    for (float rate : { 44100.0f, 48000.0f })
    {
        auto unit = prepared (FXUnitType::filter, rate);
        EXPECT_NEAR (gainDbAt (*unit, 20000.0, 0.25f, 0.25, rate), -3.01, 0.05) << rate;
        EXPECT_NEAR (gainDbAt (*unit, 1000.0, 0.25f, 0.25, rate), 0.0, 0.01) << rate;
    }
}

TEST (FXUFilter, LowPassSlopeFollowsTheSectionCount)
{
    const float at1k = frequencyValueFor (1000.0);

    auto one = prepared (FXUnitType::filter, sampleRate, { { frequency, at1k }, { type, lowPass }, { orders, oneSection } });
    const double oneAtCorner = gainDbAt (*one, 1000.0);
    one->reset();
    const double oneTwoOctavesUp = gainDbAt (*one, 4000.0);

    EXPECT_NEAR (oneAtCorner, -3.01, 0.05);
    // Second order: about 12 dB per octave this far above the corner (a little more from the warping).
    EXPECT_LT (oneTwoOctavesUp, -23.0);
    EXPECT_GT (oneTwoOctavesUp, -26.0);

    auto four = prepared (FXUnitType::filter, sampleRate, { { frequency, at1k }, { type, lowPass }, { orders, fourSections } });
    const double fourAtCorner = gainDbAt (*four, 1000.0);
    four->reset();
    const double fourTwoOctavesUp = gainDbAt (*four, 4000.0);

    EXPECT_NEAR (fourAtCorner, 4.0 * oneAtCorner, 0.1);
    EXPECT_NEAR (fourTwoOctavesUp - fourAtCorner, 4.0 * (oneTwoOctavesUp - oneAtCorner), 0.5);
}

TEST (FXUFilter, BandPassPeaksAtUnityGain)
{
    for (float res : { 0.0f, 0.5f, 1.0f })
    {
        auto unit = prepared (FXUnitType::filter, sampleRate, { { frequency, frequencyValueFor (1000.0) }, { resonance, res }, { type, bandPass } });
        EXPECT_NEAR (gainDbAt (*unit, 1000.0), 0.0, 0.05) << res;
        unit->reset();
        EXPECT_LT (gainDbAt (*unit, 250.0), -6.0) << res;
        unit->reset();
        EXPECT_LT (gainDbAt (*unit, 4000.0), -6.0) << res;
    }
}

TEST (FXUFilter, TypeBoundariesAreSinglePrecisionThresholds)
{
    // Around a 1 kHz corner: a 100 Hz tone passes only the low-pass, a 10 kHz tone only the high-pass.
    struct Case { float typeValue; bool lowPasses; bool highPasses; };
    const Case cases[] { { 0.32f, true, false }, { 0.33f, false, false }, { 0.66f, false, false }, { 0.67f, false, true } };

    for (const auto& c : cases)
    {
        auto unit = prepared (FXUnitType::filter, sampleRate, { { frequency, frequencyValueFor (1000.0) }, { type, c.typeValue } });
        const double low = gainDbAt (*unit, 100.0);
        unit->reset();
        const double high = gainDbAt (*unit, 10000.0);

        EXPECT_EQ (low > -1.0, c.lowPasses) << c.typeValue << ": " << low << " dB at 100 Hz";
        EXPECT_EQ (high > -1.0, c.highPasses) << c.typeValue << ": " << high << " dB at 10 kHz";
        EXPECT_LT (std::min (low, high), -15.0) << c.typeValue;
    }
}

TEST (FXUFilter, RampingTypeFromLowToHighPassPassesThroughTheBandPass)
{
    // A 100 Hz tone under a 1 kHz corner: full level through the low-pass, about -20 dB through the
    // band-pass, about -40 dB through the high-pass. A straight low/high crossfade would halve it in
    // the middle of the ramp; the blend through the band-pass takes it far lower.
    auto unit = prepared (FXUnitType::filter, sampleRate, { { frequency, frequencyValueFor (1000.0) }, { type, lowPass } });
    const auto tone = sine (100.0, sampleRate, 1.0f);
    const auto settled = runLeft (*unit, 9600, tone);
    EXPECT_GT (peak (settled, 4800), 0.99f);

    unit->setParameter (type, highPass);
    const auto ramp = runLeft (*unit, 4800, startingAt (tone, 9600));

    // Frames 1024 +- 120 (half a tone period): the type lies within 1 +- 0.12, mostly band-pass.
    EXPECT_LT (peak (ramp, 904, 1144), 0.3f);
    EXPECT_LT (peak (ramp, 2048 + 1200), 0.03f);
}
