/*
 * Tests for the stereo delay line: fractional reads, saturation at the write, the high-pass and
 * low-pass filters in the feedback path, recovery from non-finite state, clamping of the delay,
 * requests for a new delay time, and the length of the crossfade. A helper prepares each line in a
 * fixed order (length, clear, rate, target, read position, then zero feedback and modulation), so
 * every test starts from a known delay with no feedback and no modulation. Another helper measures
 * a filter's gain from the energy of a sine wave.
 */
#include "processor/BVInsertsDelayLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    constexpr double pi = 3.141592653589793;

    // Builds a frame with the left value in lane 0 and the right value in lane 1, leaving the
    // other members as default-constructed.
    SampleFrame frame (float left, float right)
    {
        SampleFrame f;
        f.lanes[0] = left;
        f.lanes[1] = right;
        return f;
    }

    /** A prepared line at the given rate with a fixed delay, no feedback and no modulation. */
    void prepareLine (BVInsertsDelayLine& line, float sampleRate, float delaySamples)
    {
        // The buffer holds 8.1 seconds at the given rate. At 48000 Hz, for example, that is 388800
        // frames.
        line.setLength ((int) ((double) sampleRate * (double) 8.1f));
        line.clear();
        line.setSampleRate (sampleRate);
        line.setDelayTarget (delaySamples);
        line.updateReadPosition();
        line.setFeedbackGain (0.0f);
        line.setModulationDepth (0.0f);
        line.setModulationMix (0.0f);
    }

    /** Gain in dB of a filter at a frequency, over the settled second half of a sine run. */
    template <typename Filter>
    double measuredGainDb (Filter& filter, double frequency, double sampleRate, double seconds)
    {
        // For example, 0.5 seconds at 48000 Hz is 24000 samples, and only the last 12000 count.
        // This keeps the filter's start-up transient out of the measurement.
        const int n = (int) (seconds * sampleRate);
        double inEnergy = 0.0, outEnergy = 0.0;

        for (int i = 0; i < n; ++i)
        {
            const float x = (float) std::sin (2.0 * pi * frequency * i / sampleRate);
            // The same sine is fed to both active lanes, and only lane 0 is measured.
            const float y = filter.process (F4 (x, x, 0.0f, 0.0f))[0];

            if (i >= n / 2)
            {
                inEnergy += (double) x * x;
                outEnergy += (double) y * y;
            }
        }

        // This is the output energy over the input energy, in decibels. A gain of -3.01 means half
        // the power gets through.
        return 10.0 * std::log10 (outEnergy / inEnergy);
    }
}

TEST (BVInsertsDelayLine, FractionalDelaySplitsAnImpulseBetweenNeighbours)
{
    BVInsertsDelayLine line;
    prepareLine (line, 48000.0f, 10.25f);

    const float amplitude = 0.01f;
    std::vector<float> out;

    for (int n = 0; n < 20; ++n)
        out.push_back (line.processFrame (frame (n == 0 ? amplitude : 0.0f, 0.0f)).lanes[0]);

    // The first written frame is the input after tanh, so for 0.01 it is a little below 0.01.
    const float written = line.frames[0].lanes[0];
    EXPECT_NEAR (written, std::tanh (amplitude), 1.0e-6f);
    // A delay of 10.25 puts the impulse between outputs 10 and 11. Output 10 gets 1 - 0.25 = 0.75
    // of the written value and output 11 gets 0.25.
    EXPECT_EQ (out[10], 0.75f * written) << "the newer neighbour weighs 1 - fraction";
    EXPECT_EQ (out[11], 0.25f * written) << "the older neighbour weighs the fraction";

    for (int n = 0; n < 20; ++n)
    {
        if (n != 10 && n != 11)
        {
            EXPECT_EQ (out[n], 0.0f) << n;
        }
    }
}

TEST (BVInsertsDelayLine, SaturationWritesExactlyOneForLargeInput)
{
    BVInsertsDelayLine line;
    prepareLine (line, 44100.0f, 100.0f);

    line.processFrame (frame (50.0f, -50.0f));

    // tanh(50) rounds to exactly 1 in float, and tanh(-50) rounds to -1.
    EXPECT_EQ (line.frames[0].lanes[0], 1.0f);
    EXPECT_EQ (line.frames[0].lanes[1], -1.0f);
}

TEST (BVInsertsDelayLine, FeedbackFiltersAreThreeDecibelsDownAtTheirCorners)
{
    for (float sr : { 44100.0f, 48000.0f, 96000.0f })
    {
        BVInsertsDelayLine line;
        line.setSampleRate (sr);

        // The 25 Hz corner runs for 4 seconds, which is 100 cycles, so the high-pass settles
        // before the half that is measured.
        EXPECT_NEAR (measuredGainDb (line.highPass, 25.0, sr, 4.0), -3.01, 0.05) << sr;
        EXPECT_NEAR (measuredGainDb (line.lowPass, 18000.0, sr, 0.5), -3.01, 0.05) << sr;

        // and close to unity in the middle of the band
        EXPECT_NEAR (measuredGainDb (line.highPass, 1000.0, sr, 0.5), 0.0, 0.01) << sr;
        EXPECT_NEAR (measuredGainDb (line.lowPass, 1000.0, sr, 0.5), 0.0, 0.01) << sr;
    }
}

TEST (BVInsertsDelayLine, ClearRecoversAPoisonedFeedbackPath)
{
    BVInsertsDelayLine line;
    prepareLine (line, 48000.0f, 480.0f);
    line.setFeedbackGain (1.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN is injected straight into the filter state, the way a bad sample left in the feedback
    // path would poison it.
    line.highPass.z1 = F4 (nan);
    line.lowPass.z2 = F4 (nan);
    line.clear();

    // 4800 frames at a 480-sample delay is ten trips around the feedback loop. Every output and
    // every feedback value must stay finite.
    for (int n = 0; n < 4800; ++n)
    {
        const auto wet = line.processFrame (frame (n == 0 ? 0.5f : 0.0f, 0.0f));
        ASSERT_TRUE (std::isfinite (wet.lanes[0]) && std::isfinite (wet.lanes[1])) << n;
        ASSERT_TRUE (std::isfinite (line.feedbackFrame.lanes[0])) << n;
    }

    // the echoes are still there: the feedback path works again
    EXPECT_GT (std::abs (line.feedbackFrame.lanes[0]) + std::abs (line.frames[(size_t) line.readIndex].lanes[0]), 0.0f);
}

TEST (BVInsertsDelayLine, ClearSilencesBothFeedbackFilters)
{
    BVInsertsDelayLine line;
    prepareLine (line, 48000.0f, 480.0f);

    // Leftover state from earlier audio, finite but loud, in both filters.
    line.highPass.z1 = F4 (1.0e6f);
    line.highPass.z2 = F4 (-1.0e6f);
    line.lowPass.z1 = F4 (1.0e6f);
    line.clear();

    for (int n = 0; n < 1000; ++n)
    {
        line.processFrame (frame (0.0f, 0.0f));
        ASSERT_EQ (line.feedbackFrame.lanes[0], 0.0f) << n;
        ASSERT_EQ (line.feedbackFrame.lanes[1], 0.0f) << n;
    }
}

TEST (BVInsertsDelayLine, NonFiniteFeedbackResetsThePathAndNeverReachesTheLine)
{
    BVInsertsDelayLine line;
    // A feedback gain of 2 would blow up any infinite or NaN value that got into the loop. The
    // frames that follow must stay finite anyway.
    prepareLine (line, 48000.0f, 0.0f);   // below one sample: the input itself passes as the read
    line.setFeedbackGain (2.0f);

    const float inf = std::numeric_limits<float>::infinity();
    line.processFrame (frame (inf, std::numeric_limits<float>::quiet_NaN()));

    for (int n = 0; n < 100; ++n)
    {
        line.processFrame (frame (0.25f, -0.25f));
        ASSERT_TRUE (std::isfinite (line.feedbackFrame.lanes[0]) && std::isfinite (line.feedbackFrame.lanes[1])) << n;
    }

    // The first 200 buffer frames are checked, so a non-finite value never reached the line.
    for (int i = 0; i < 200; ++i)
        for (int lane = 0; lane < 2; ++lane)
            ASSERT_TRUE (std::isfinite (line.frames[(size_t) i].lanes[lane])) << i;
}

TEST (BVInsertsDelayLine, DelayTargetsStayInsideTheLineWhateverTheRateHistory)
{
    BVInsertsDelayLine line;

    // Prepared at a high rate with a long delay, then shortened for a lower rate.
    prepareLine (line, 192000.0f, 8.0f * 192000.0f);
    prepareLine (line, 44100.0f, 8.0f * 192000.0f);
    EXPECT_LE (line.getDelay(), (float) (line.getLength() - 1));

    // Wild targets from a block whose rate differs from the prepared one, and non-finite ones.
    for (float target : { 1.0e9f, -5.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
    {
        line.setDelayTarget (target);
        line.updateReadPosition();
        EXPECT_GE (line.getDelay(), 0.0f) << target;
        EXPECT_LE (line.getDelay(), (float) (line.getLength() - 1)) << target;
        EXPECT_GE (line.readIndex, 0);
        EXPECT_LT (line.readIndex, line.getLength());
    }

    // Deepest modulation on the longest delay: every read stays in the buffer (ASan checks it).
    line.setDelayTarget (1.0e9f);
    line.updateReadPosition();
    // This depth is far beyond the buffer, so every modulated read must be clamped even while the
    // delay sits at its longest.
    line.setModulationDepth (1.0e7f);
    line.setModulationMix (1.0f);
    line.setModulationFrequency (4.0f);

    for (int n = 0; n < 20000; ++n)
        ASSERT_TRUE (std::isfinite (line.processFrame (frame (0.1f, 0.1f)).lanes[0]));
}

TEST (BVInsertsDelayLine, RequestedDelayIsAppliedOnlyByTheAudioSide)
{
    BVInsertsDelayLine line;
    prepareLine (line, 48000.0f, 1000.0f);

    // true asks for a jump, and false, used below, asks for a glide.
    line.requestDelayTime (2000.0f, true);
    EXPECT_EQ (line.getDelay(), 1000.0f) << "a request alone moves nothing";

    EXPECT_TRUE (line.applyPendingDelayTime());
    EXPECT_EQ (line.getDelay(), 2000.0f) << "a jump request lands at once";
    EXPECT_FALSE (line.applyPendingDelayTime()) << "applied once only";

    line.requestDelayTime (3000.0f, false);
    line.requestDelayTime (4000.0f, false);   // the newer request wins
    EXPECT_TRUE (line.applyPendingDelayTime());
    EXPECT_EQ (line.getDelay(), 2000.0f) << "a glide request starts from where the delay is";

    // 24000 frames is half a second at 48000 Hz. That is enough for the glide from 2000 to 4000 to
    // end exactly on its target.
    for (int n = 0; n < 24000; ++n)
        line.processFrame (frame (0.0f, 0.0f));

    EXPECT_EQ (line.getDelay(), 4000.0f);

    line.requestDelayTime (100.0f, true);
    // Discarding drops the pending jump, so the apply that follows finds nothing to apply.
    line.discardPendingDelayTime();
    EXPECT_FALSE (line.applyPendingDelayTime());
}

TEST (BVInsertsDelayLine, CrossfadeLengthFollowsTheDelay)
{
    // The crossfade is half the delay, rounded down: 3 gives 1 and 4410 gives 2205. It is 0 up to
    // a delay of 1, and it stops growing at 8820, the value it takes at a delay of 17640.
    const struct { float delay; int crossfade; } cases[] = {
        { 0.5f, 0 }, { 1.0f, 0 }, { 2.0f, 1 }, { 3.0f, 1 }, { 4410.0f, 2205 }, { 17640.0f, 8820 }, { 100000.0f, 8820 },
    };

    BVInsertsDelayLine line;
    prepareLine (line, 44100.0f, 0.0f);

    for (const auto& c : cases)
    {
        line.setDelayTarget (c.delay);
        line.updateReadPosition();
        EXPECT_EQ (line.crossfadeLength, c.crossfade) << c.delay;
    }
}

TEST (BVInsertsDelayLine, ALengthThatCannotBeHeldLeavesTheLineWithoutABuffer)
{
    BVInsertsDelayLine line;
    EXPECT_FALSE (line.hasBuffer());
    line.clear();   // harmless without a buffer

    EXPECT_TRUE (line.setLength (1000));
    EXPECT_TRUE (line.hasBuffer());

    // A length of zero cannot be held, so the call fails and also releases the old buffer, leaving
    // the length at 0.
    EXPECT_FALSE (line.setLength (0));
    EXPECT_FALSE (line.hasBuffer());
    EXPECT_EQ (line.getLength(), 0);

    // After a failed call, setting a valid length works again.
    EXPECT_TRUE (line.setLength (500));
    EXPECT_EQ (line.getLength(), 500);
}
