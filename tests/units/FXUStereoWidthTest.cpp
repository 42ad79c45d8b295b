// Stereo width: width, the channel offset and its ring limit, Side, and the diffusion crossfade.

#include "tests/units/UnitSignal.h"

#include "units/FXUnitType.h"

#include <gtest/gtest.h>

using namespace unitsignal;

namespace
{
constexpr float rate = 44100.0f;

std::unique_ptr<FXUnit> widthUnit (float sampleRate = rate)
{
    return prepared (FXUnitType::stereoWidth, sampleRate);
}

/** Left carries its own frame number plus one (exact in single precision), right carries zero, so
    the left output names the input frame it came from. */
std::pair<float, float> counting (int i)     { return { (float) (i + 1), 0.0f }; }

/** The delay of the left channel at each frame of a run that started at frame start. */
std::vector<int> leftDelays (const Stereo& out, int start)
{
    std::vector<int> delays;

    for (size_t i = 0; i < out.size(); ++i)
        delays.push_back (start + (int) i - ((int) out.left[i] - 1));

    return delays;
}
} // namespace

TEST (FXUStereoWidth, DefaultsPassAudioUnchanged)
{
    juce::ScopedNoDenormals noDenormals;
    auto unit = widthUnit();
    const auto input = stereoNoise (22050, 1.0f, 5);
    const auto out = run (*unit, (int) input.size(), from (input));

    for (size_t i = 0; i < input.size(); ++i)
    {
        ASSERT_NEAR (out.left[i], input[i].first, 1.0e-6f) << "frame " << i;
        ASSERT_NEAR (out.right[i], input[i].second, 1.0e-6f) << "frame " << i;
    }
}

TEST (FXUStereoWidth, WidthZeroGivesMono)
{
    juce::ScopedNoDenormals noDenormals;
    auto unit = widthUnit();
    unit->setParameter (0, 0.0f);
    const auto input = stereoNoise (4410, 1.0f, 6);
    const auto out = run (*unit, (int) input.size(), from (input));

    for (size_t i = 256; i < input.size(); ++i)
    {
        const float mono = (input[i].first + input[i].second) * 0.5f;
        ASSERT_NEAR (out.left[i], mono, 1.0e-6f) << "frame " << i;
        ASSERT_NEAR (out.right[i], mono, 1.0e-6f) << "frame " << i;
    }
}

TEST (FXUStereoWidth, FullWidthWidensTheSide)
{
    juce::ScopedNoDenormals noDenormals;
    auto unit = widthUnit();
    unit->setParameter (0, 1.0f);
    const auto out = run (*unit, 512, [] (int) { return std::make_pair (0.3f, 0.9f); });

    // w = 2: L - R / 3 and R - L / 3
    EXPECT_NEAR (out.left.back(), 0.3f - 0.9f / 3.0f, 1.0e-6f);
    EXPECT_NEAR (out.right.back(), 0.9f - 0.3f / 3.0f, 1.0e-6f);
}

TEST (FXUStereoWidth, OffsetGrowsOneSamplePerFrameToItsTarget)
{
    juce::ScopedNoDenormals noDenormals;
    auto unit = widthUnit();
    run (*unit, 100, counting);

    unit->setParameter (1, 1.0f);   // 50 ms: 2205 samples at 44.1 kHz
    const auto out = run (*unit, 4000, [] (int i) { return counting (i + 100); });
    const auto delays = leftDelays (out, 100);

    for (size_t i = 0; i < delays.size(); ++i)
        ASSERT_EQ (delays[i], std::min ((int) i + 1, 2205)) << "frame " << i;

    EXPECT_EQ (peak (out.right), 0.0f);
}

TEST (FXUStereoWidth, SideMovesTheDelayToTheOtherChannelAtOnce)
{
    juce::ScopedNoDenormals noDenormals;
    auto unit = widthUnit();
    unit->setParameter (1, 0.2f);   // 441 samples
    const auto input = stereoNoise (6000, 1.0f, 8);
    run (*unit, 3000, from (input));

    unit->setParameter (2, 0.0f);   // Side off: the right channel is delayed instead
    const auto out = run (*unit, 3000, [&] (int i) { return input[(size_t) i + 3000]; });

    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR (out.left[i], input[i + 3000].first, 1.0e-6f) << "frame " << i;

    for (size_t i = 441; i < out.size(); ++i)
        ASSERT_NEAR (out.right[i], input[i + 3000 - 441].second, 1.0e-6f) << "frame " << i;
}

TEST (FXUStereoWidth, OffsetIsLimitedToTheRingAtVeryHighRates)
{
    juce::ScopedNoDenormals noDenormals;

    // 50 ms at 400 kHz would be 20,000 samples; the ring holds 16,384
    auto unit = widthUnit (400000.0f);
    unit->setParameter (1, 1.0f);
    const auto out = run (*unit, 24000, counting);
    const auto delays = leftDelays (out, 0);

    EXPECT_EQ (delays.back(), 16383);
    for (size_t i = 16383; i < delays.size(); ++i)
        ASSERT_EQ (delays[i], 16383) << "frame " << i;

    // a reset at that setting starts at the limit too
    unit->reset();
    const auto restarted = run (*unit, 20000, counting);
    EXPECT_EQ (leftDelays (restarted, 0).back(), 16383);
}

TEST (FXUStereoWidth, DiffusionIsAnAllPassAndFadesInWithoutAJump)
{
    juce::ScopedNoDenormals noDenormals;

    // an all-pass at low frequencies (the linear interpolation of its 7.7 ms line dulls only the
    // top), and it spreads an impulse in time
    for (double frequency : { 100.0, 1000.0 })
    {
        SCOPED_TRACE (frequency);
        auto unit = widthUnit();
        unit->setParameter (3, 1.0f);
        const auto out = run (*unit, 44100, sine (frequency, rate, 0.5f));
        EXPECT_NEAR (decibels (amplitudeAt (out.left, frequency, rate, 22050, 44100) / 0.5), 0.0, 0.1);
    }

    {
        auto unit = widthUnit();
        unit->setParameter (3, 1.0f);
        run (*unit, 4410, silence());
        const auto out = run (*unit, 4410, [] (int i) { return i == 0 ? std::make_pair (1.0f, 1.0f) : std::make_pair (0.0f, 0.0f); });

        EXPECT_NEAR (out.left[0], -0.707f, 1.0e-6f);
        EXPECT_GT (peak (out.left, 300, 400), 0.2f);    // the first echo, 0.0077 s later
    }

    // switching it on mid-signal crossfades
    {
        auto unit = widthUnit();
        auto signal = sine (100.0, rate, 0.5f);
        run (*unit, 4410, signal);
        unit->setParameter (3, 1.0f);
        const auto out = run (*unit, 8820, startingAt (signal, 4410));

        float largestJump = 0.0f;
        for (size_t i = 1; i < out.size(); ++i)
            largestJump = std::max (largestJump, std::abs (out.left[i] - out.left[i - 1]));

        // a 100 Hz sine at 0.5 moves at most 0.0071 per sample
        EXPECT_LT (largestJump, 0.01f);
    }
}
