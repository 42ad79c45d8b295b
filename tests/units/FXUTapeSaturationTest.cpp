// Tape saturation: latency, the dry path's flatness, silence, and stability under abuse.

#include "tests/units/UnitChecks.h"

#include "units/FXUnitType.h"

#include <gtest/gtest.h>

using namespace unitsignal;

namespace
{
constexpr float rate = 44100.0f;

/** A prepared unit at the given settings, its ramps run out on silence. */
std::unique_ptr<FXUnit> tape (std::vector<float> settings = {}, float sampleRate = rate)
{
    // An empty settings list leaves every parameter at its default; the listed entries go to
    // indices 0 upwards, in order.
    auto unit = prepared (FXUnitType::tapeSaturation, sampleRate);

    for (size_t i = 0; i < settings.size(); ++i)
        unit->setParameter ((int) i, settings[i]);

    run (*unit, 512, silence());
    return unit;
}
} // namespace

TEST (FXUTapeSaturation, AnImpulseComesOutExactlyThreeFramesLateAtAnyMix)
{
    juce::ScopedNoDenormals noDenormals;

    for (float mix : { 0.0f, 0.3f, 1.0f })
    {
        SCOPED_TRACE (mix);
        // Input and Output are at 0.666667 (0 dB), Gloss and Quality at 0.7, and Mix is index 4;
        // at Mix 0 only the dry path is heard, so the dry path must carry the same three frames of
        // latency as the wet path.
        auto unit = tape ({ 0.666667f, 0.666667f, 0.7f, 0.7f, mix });
        const auto out = run (*unit, 64, [] (int i) { return i == 0 ? std::make_pair (0.5f, -0.5f) : std::make_pair (0.0f, 0.0f); });

        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ (out.left[i], 0.0f) << "frame " << i;
            EXPECT_EQ (out.right[i], 0.0f) << "frame " << i;
        }

        EXPECT_NE (out.left[3], 0.0f);
        EXPECT_NE (out.right[3], 0.0f);
    }
}

TEST (FXUTapeSaturation, MixZeroIsFlat)
{
    juce::ScopedNoDenormals noDenormals;

    for (double frequency : { 50.0, 419.6, 1000.0, 5015.0, 15000.0 })
    {
        SCOPED_TRACE (frequency);
        auto unit = tape ({ 1.0f, 1.0f, 0.0f, 0.0f, 0.0f });    // the wet path driven hard, but mixed out
        const auto out = run (*unit, 44100, sine (frequency, rate, 0.5f));
        // The gain is measured on the settled second half, frames 22050 to 44100; flat means
        // within 0.01 dB of unity at each frequency.
        const double gain = amplitudeAt (out.left, frequency, rate, 22050, 44100) / 0.5;
        EXPECT_NEAR (decibels (gain), 0.0, 0.01);
    }
}

TEST (FXUTapeSaturation, SilenceStaysExactSilence)
{
    juce::ScopedNoDenormals noDenormals;

    // Three settings are checked: the defaults, every parameter at its top, and every parameter at
    // its bottom.
    for (const auto& settings : { std::vector<float> {}, std::vector<float> (5, 1.0f), std::vector<float> (5, 0.0f) })
    {
        auto unit = tape (settings);
        expectExactSilence (*unit, 4410, silence());
    }
}

TEST (FXUTapeSaturation, SaturatesLoudSignalsMoreThanQuietOnes)
{
    juce::ScopedNoDenormals noDenormals;

    auto gainFor = [] (float amplitude)
    {
        auto unit = tape();
        const auto out = run (*unit, 44100, sine (1000.0, rate, amplitude));
        return amplitudeAt (out.left, 1000.0, rate, 22050, 44100) / amplitude;
    };

    // At default settings, a full-scale sine must lose at least 3 dB more gain than a sine at
    // 0.01.
    EXPECT_LT (decibels (gainFor (1.0f)), decibels (gainFor (0.01f)) - 3.0);
}

TEST (FXUTapeSaturation, SettingsReachedThroughRampsSoundLikeSettingsSetDirectly)
{
    // The unit keeps gains and the tone-chain design derived from its ramp values; a unit whose
    // ramps travelled elsewhere and came back must give the same bits as one set directly.
    juce::ScopedNoDenormals noDenormals;
    const std::vector<float> target { 0.8f, 0.4f, 0.3f, 0.55f, 0.75f };
    const auto input = stereoNoise (8820, 0.5f, 11);

    auto direct = tape (target);
    // Both units are reset before the comparison, so the only thing that can tell them apart is
    // what each one kept from the way it reached the target.
    direct->reset();

    auto travelled = tape ({ 0.2f, 0.9f, 1.0f, 0.1f, 0.2f });
    run (*travelled, 2000, from (input));
    // The travelled unit's sample rate goes away and back, and then the target is reached through
    // the ramps over 2000 frames of noise.
    travelled->setSampleRate (96000.0f);
    travelled->setSampleRate (rate);
    for (int i = 0; i < 5; ++i)
        travelled->setParameter (i, target[(size_t) i]);
    run (*travelled, 2000, from (input));
    travelled->reset();

    const auto a = run (*direct, (int) input.size(), from (input));
    const auto b = run (*travelled, (int) input.size(), from (input));

    for (size_t i = 0; i < a.size(); ++i)
    {
        // The check is bit-for-bit equality, with no tolerance.
        ASSERT_EQ (a.left[i], b.left[i]) << "frame " << i;
        ASSERT_EQ (a.right[i], b.right[i]) << "frame " << i;
    }
}
