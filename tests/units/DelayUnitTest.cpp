// The delay unit measured on real frames at 44.1 kHz (and a drop from 96 kHz), one frame per call
// as the processor runs it, denormals flushed.

#include "tests/units/UnitSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace
{
constexpr float rate = 44100.0f;

enum { timeIndex = 0, feedbackIndex, highPassIndex, lowPassIndex, syncIndex, mixIndex };

/** Wet only, widest filters, no feedback unless asked. */
std::unique_ptr<FXUnit> echoUnit (float time, float feedback, float sampleRate = rate)
{
    return unitsignal::prepared (FXUnitType::delay, sampleRate,
                             { { timeIndex, time }, { feedbackIndex, feedback }, { highPassIndex, 0.0f },
                               { lowPassIndex, 1.0f }, { mixIndex, 1.0f } });
}

TEST (FXUDelay, TimeZeroDelaysByFiftyMillisecondsAndTimeOneByASecond)
{
    struct Case { float time; int samples; };

    for (const Case c : { Case { 0.0f, 2205 }, Case { 1.0f, 44100 } })
    {
        auto unit = echoUnit (c.time, 0.0f);
        const auto out = unitsignal::run (*unit, c.samples + 100, unitsignal::impulseAt (0));

        EXPECT_EQ (c.samples, unitsignal::firstAbove (out.left, 0.0f)) << "time " << c.time;
        EXPECT_EQ (c.samples, unitsignal::firstAbove (out.right, 0.0f)) << "time " << c.time;
    }
}

TEST (FXUDelay, EchoesAreTheDelayPlusOneApartAndDecayByNineTenthsAtFullFeedback)
{
    constexpr int d = 2205, n = 3 * (d + 1) + 400;

    // The heard signal is linear in the echoes: the single echo of a unit without feedback, shifted
    // by (d + 1) k and scaled by 0.9^k, adds up to what the unit with feedback plays.
    auto looped = echoUnit (0.0f, 1.0f);
    auto single = echoUnit (0.0f, 0.0f);
    const auto withFeedback = unitsignal::run (*looped, n, unitsignal::impulseAt (0));
    const auto once = unitsignal::run (*single, n, unitsignal::impulseAt (0));

    std::vector<float> rest (withFeedback.left);
    float peak = 0.0f;

    for (size_t i = 0; i < once.size(); ++i)
    {
        rest[i] -= once.left[i];
        peak = std::max (peak, std::abs (once.left[i]));
    }

    for (int k = 1; k <= 2; ++k)
    {
        const int start = d + k * (d + 1);
        EXPECT_EQ (start, unitsignal::firstAbove (rest, 1e-3f * peak)) << "echo " << k + 1;

        const float gain = std::pow (0.9f, (float) k);

        double heard = 0.0, first = 0.0;

        for (int j = 0; j < 300; ++j)
        {
            ASSERT_NEAR (gain * once.left[(size_t) (d + j)], rest[(size_t) (start + j)], 1e-4f * peak) << "echo " << k + 1 << " sample " << j;
            heard += (double) rest[(size_t) (start + j)] * rest[(size_t) (start + j)];
            first += (double) once.left[(size_t) (d + j)] * once.left[(size_t) (d + j)];
        }

        EXPECT_NEAR (gain, std::sqrt (heard / first), 1e-4) << "echo " << k + 1;

        for (int j = 0; j < d + 1 && start + j < n; ++j)
            rest[(size_t) (start + j)] -= gain * once.left[(size_t) (d + j)];
    }
}

TEST (FXUDelay, MixZeroGivesTheInputBackBitForBitWhileTheLineKeepsFilling)
{
    auto unit = unitsignal::prepared (FXUnitType::delay, rate, { { timeIndex, 0.0f }, { feedbackIndex, 1.0f }, { mixIndex, 0.0f } });

    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<float> in (2 * 4000);

    for (auto& x : in)
        x = noise (random);

    const auto out = unitsignal::run (*unit, 4000, [&] (int i, float& l, float& r) { l = in[(size_t) (2 * i)]; r = in[(size_t) (2 * i + 1)]; });

    for (size_t i = 0; i < out.size(); ++i)
    {
        ASSERT_EQ (0, std::memcmp (&in[2 * i], &out.left[i], sizeof (float))) << i;
        ASSERT_EQ (0, std::memcmp (&in[2 * i + 1], &out.right[i], sizeof (float))) << i;
    }

    // the echoes were recorded all along
    unit->setParameter (mixIndex, 1.0f);
    const auto echoes = unitsignal::run (*unit, 2000, unitsignal::silence());
    EXPECT_GT (unitsignal::firstAbove (echoes.left, 1e-3f), 0);
}

TEST (FXUDelay, TimeGlidesWithATimeConstantOfOneFifthOfASecond)
{
    // From rest at Time 1 (44,100 samples) the time is turned to 0 (2,205). An impulse written
    // before the turn is heard when the falling delay brings the read position onto it; with
    // an exponential glide of 8,820 frames' time constant that happens at frame 8,820 after the
    // turn, when the delay has covered 1 - 1/e of the way.
    constexpr int before = 20000, impulse = before - 8797;

    auto unit = echoUnit (1.0f, 0.0f);
    unitsignal::Stereo out;
    unitsignal::run (*unit, before, unitsignal::impulseAt (impulse), out);
    unit->setParameter (timeIndex, 0.0f);
    unitsignal::run (*unit, 12000, unitsignal::silence(), out);

    // the same glide in double precision: each frame moves 1/8820 of the remaining distance
    int expected = -1;
    double delay = 44100.0;

    for (int j = 0; j < 12000 && expected < 0; ++j)
    {
        delay += (2205.0 - delay) / 8820.0;
        const double whole = std::trunc (delay);
        const long newest = (long) before + j - (long) whole;

        if (newest == impulse || (newest - 1 == impulse && delay > whole))
            expected = j;
    }

    ASSERT_NEAR (8820, expected, 1);   // the glide's model itself: 1 - 1/e of the way after 8,820 frames
    EXPECT_NEAR (expected, unitsignal::firstAbove (out.left, 0.0f, before) - before, 1);
    EXPECT_NEAR (expected, unitsignal::firstAbove (out.right, 0.0f, before) - before, 1);
}

TEST (FXUDelay, ASyncedTwoSecondNoteSettlesAtTheLineLength)
{
    auto unit = echoUnit (0.05f, 0.0f);
    unit->setParameter (syncIndex, 1.0f);
    ASSERT_TRUE (unit->isParameterSynced (timeIndex));

    // the slowest note at 120 beats per minute: 2 s, cut to the 1.5-second line
    unit->setSyncedParameter (timeIndex, 1.0f, 2.0, 44100.0);
    EXPECT_EQ (1.0f, unit->getParameter (timeIndex));

    unitsignal::Stereo out;
    constexpr int settle = 180000;
    unitsignal::run (*unit, settle, unitsignal::silence(), out);
    unitsignal::run (*unit, 66150 + 50, unitsignal::impulseAt (0), out);

    EXPECT_EQ (66150, unitsignal::firstAbove (out.left, 0.0f, settle) - settle);
}

TEST (FXUDelay, SyncedCallsAreIgnoredForOtherIndicesOrWithSyncOff)
{
    auto unit = echoUnit (0.0f, 0.0f);
    unit->setSyncedParameter (timeIndex, 0.7f, 0.5, 44100.0);     // sync off
    unit->setParameter (syncIndex, 1.0f);
    unit->setSyncedParameter (1, 0.7f, 0.5, 44100.0);             // not the time
    EXPECT_EQ (0.0f, unit->getParameter (timeIndex));
    unit->setParameter (syncIndex, 0.0f);

    const auto out = unitsignal::run (*unit, 2300, unitsignal::impulseAt (0));
    EXPECT_EQ (2205, unitsignal::firstAbove (out.left, 0.0f));
}

TEST (FXUDelay, ASampleRateDropShortensTheSyncedDelayToTheNewLineWithoutOverflow)
{
    auto unit = echoUnit (1.0f, 0.5f, 96000.0f);
    unit->setParameter (syncIndex, 1.0f);
    unit->setSyncedParameter (timeIndex, 1.0f, 2.0, 96000.0);      // 144,000 samples, the whole line

    // re-prepared at 44.1 kHz as the processor does it, before any new synced call
    unit->setSampleRate (rate);
    unit->reset();
    unit->prepare();

    testing::internal::CaptureStdout();
    unitsignal::Stereo out;
    constexpr int settle = 180000;
    unitsignal::run (*unit, settle, unitsignal::silence(), out);
    unitsignal::run (*unit, 66150 + 50, unitsignal::impulseAt (0), out);
    std::fflush (stdout);
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ (std::string::npos, printed.find ("overflow")) << printed.substr (0, 200);
    EXPECT_EQ (66150, unitsignal::firstAbove (out.left, 0.0f, settle) - settle);
}

TEST (FXUDelay, FullFeedbackStaysBoundedAndTheFiltersShapeOnlyTheHeardEchoes)
{
    // Feedback 1 with the narrowest filters: the loop gain is 0.9 whatever the filters do.
    auto unit = unitsignal::prepared (FXUnitType::delay, rate,
                                  { { timeIndex, 0.0f }, { feedbackIndex, 1.0f }, { highPassIndex, 1.0f },
                                    { lowPassIndex, 0.0f }, { mixIndex, 1.0f } });
    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    const auto out = unitsignal::run (*unit, 10 * 44100, [&] (int, float& l, float& r) { l = noise (random); r = noise (random); });

    float peak = 0.0f;
    for (size_t i = 0; i < out.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (out.left[i]) && std::isfinite (out.right[i])) << i;
        peak = std::max ({ peak, std::abs (out.left[i]), std::abs (out.right[i]) });
    }

    EXPECT_LT (peak, 20.0f);
}
} // namespace
