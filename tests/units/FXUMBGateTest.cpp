// Multiband gate: what comes out of the crossover and the band gates, measured on real signals.

#include "tests/units/UnitChecks.h"

#include "units/FXUnitType.h"

#include <gtest/gtest.h>

using namespace unitsignal;

namespace
{
constexpr float rate = 44100.0f;

std::unique_ptr<FXUnit> gate (float sampleRate = rate)
{
    return prepared (FXUnitType::multibandGate, sampleRate);
}
} // namespace

TEST (FXUMBGate, DefaultsPassSinesAtUnitGainThroughTheAllPassCrossover)
{
    juce::ScopedNoDenormals noDenormals;

    for (float sampleRate : { 44100.0f, 96000.0f })
    {
        for (double frequency : { 100.0, 1000.0, 4000.0, 10000.0 })
        {
            SCOPED_TRACE (testing::Message() << frequency << " Hz at " << sampleRate);
            auto unit = gate (sampleRate);
            const int n = (int) sampleRate;
            const auto out = run (*unit, n, sine (frequency, sampleRate, 1.0f));

            // the settled half second: a whole number of periods at both rates
            const size_t begin = (size_t) n / 2, end = (size_t) n;
            EXPECT_NEAR (decibels (amplitudeAt (out.left, frequency, sampleRate, begin, end)), 0.0, 0.01);
            EXPECT_NEAR (decibels (amplitudeAt (out.right, frequency, sampleRate, begin, end)), 0.0, 0.01);
        }
    }
}

TEST (FXUMBGate, SilenceGivesExactSilence)
{
    juce::ScopedNoDenormals noDenormals;
    auto unit = gate();
    expectExactSilence (*unit, 4410, silence());
}

TEST (FXUMBGate, ChannelsStayApartAndTheSpareLanesStayZero)
{
    juce::ScopedNoDenormals noDenormals;
    auto unit = gate();
    const auto out = run (*unit, 22050, sine (1000.0, rate, 0.5f, true, false));

    EXPECT_GT (peak (out.left, 11025), 0.4f);
    EXPECT_EQ (peak (out.right), 0.0f);
    EXPECT_EQ (peak (out.lane2), 0.0f);
    EXPECT_EQ (peak (out.lane3), 0.0f);
}

TEST (FXUMBGate, AllThresholdsAtTheTopSilenceAQuietSine)
{
    juce::ScopedNoDenormals noDenormals;
    const float minus20dB = 0.1f;

    // from a fresh start: the gates never open
    {
        auto unit = gate();
        for (int i = 0; i < 4; ++i)
            unit->setParameter (i, 1.0f);

        const auto out = run (*unit, 22050, sine (1000.0, rate, minus20dB));
        EXPECT_LT (peak (out.left, (size_t) (0.2 * rate)), 1.0e-6f);
    }

    // from open gates (thresholds at -160 dB): closed within 200 ms at the shortest release
    {
        auto unit = gate();
        unit->setParameter (4, 0.0f);
        auto signal = sine (1000.0, rate, minus20dB);
        const auto open = run (*unit, 22050, signal);
        ASSERT_GT (peak (open.left, 11025), 0.09f);

        for (int i = 0; i < 4; ++i)
            unit->setParameter (i, 1.0f);

        const auto closing = run (*unit, 22050, startingAt (signal, 22050));
        EXPECT_LT (peak (closing.left, (size_t) (0.2 * rate)), 1.0e-5f);
        EXPECT_LT (peak (closing.right, (size_t) (0.2 * rate)), 1.0e-5f);
    }
}

TEST (FXUMBGate, ReleaseSetsHowLongAClosingBandRings)
{
    juce::ScopedNoDenormals noDenormals;

    // frames until a closing 100 Hz band has fallen 40 dB below its open level
    auto framesToClose = [] (float release)
    {
        auto unit = gate();
        unit->setParameter (4, release);
        auto signal = sine (100.0, rate, 0.1f);
        run (*unit, 22050, signal);

        for (int i = 0; i < 4; ++i)
            unit->setParameter (i, 1.0f);

        const auto out = run (*unit, 44100, startingAt (signal, 22050));

        // the last frame whose 441-frame window still holds a sample above -60 dBFS
        for (size_t end = out.size(); end >= 441; end -= 441)
            if (peak (out.left, end - 441, end) > 0.001f)
                return (int) end;

        return 0;
    };

    const int shortest = framesToClose (0.0f);
    const int longest = framesToClose (1.0f);
    EXPECT_LT (shortest, (int) (0.1 * rate));
    EXPECT_GT (longest, 4 * shortest);
}

TEST (FXUMBGate, BassThresholdCutsOnlyTheBass)
{
    juce::ScopedNoDenormals noDenormals;

    for (double frequency : { 100.0, 3000.0 })
    {
        SCOPED_TRACE (frequency);
        auto unit = gate();
        unit->setParameter (0, 1.0f);   // Bass threshold 0 dB; the others stay at -160 dB

        const auto out = run (*unit, 44100, sine (frequency, rate, 0.5f));
        const double gain = decibels (amplitudeAt (out.left, frequency, rate, 22050, 44100) / 0.5);

        if (frequency < 200.0)
        {
            EXPECT_LT (gain, -20.0);
        }
        else
            EXPECT_NEAR (gain, 0.0, 0.1);
    }
}

TEST (FXUMBGate, CachedReleaseCoefficientsMatchOnesRecomputedEveryCall)
{
    juce::ScopedNoDenormals noDenormals;
    const auto input = stereoNoise (44100, 0.3f, 7);

    auto settings = [] (FXUnit& u)
    {
        for (int i = 0; i < 4; ++i)
            u.setParameter (i, 0.75f);      // -40 dB: the gates open and close on the noise
        u.setParameter (4, 0.7f);
    };

    auto cached = gate();
    settings (*cached);
    auto recomputed = gate();
    settings (*recomputed);

    // Before every frame, an empty call at another Release forces the coefficients to be recomputed.
    auto forgetReleaseCoefficients = [] (FXUnit& u)
    {
        alignas (16) float unused[4] {};
        u.setParameter (4, 0.2f);
        u.process (unused, 0);
        u.setParameter (4, 0.7f);
    };

    expectKeptValuesChangeNoBits (*cached, *recomputed, 44100, from (input), forgetReleaseCoefficients);
}
