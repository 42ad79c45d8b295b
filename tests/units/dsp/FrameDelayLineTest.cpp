#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "units/dsp/FrameDelayLine.h"

namespace
{
    /** A distinct value for frame n in lane l, never 0, so that every tap is identifiable. */
    float inputValue (int n, int lane)      { return (float) (n + 1) + 0.125f * (float) lane; }

    F4 inputFrame (int n)                   { return F4 (inputValue (n, 0), inputValue (n, 1), inputValue (n, 2), inputValue (n, 3)); }

    /** What was written n frames into the run, 0 before the run began. */
    float written (int n, int lane)         { return n < 0 ? 0.0f : inputValue (n, lane); }

    /** Runs frames 0..count-1 through the line (read, write, advance), optionally setting the delays
        again before every frame, and returns what was read. */
    std::vector<F4> run (FrameDelayLine& line, int count, const F4* delaysEveryFrame = nullptr)
    {
        std::vector<F4> out;

        for (int n = 0; n < count; ++n)
        {
            if (delaysEveryFrame != nullptr)
                line.setDelays (*delaysEveryFrame);

            out.push_back (line.read());
            line.write (inputFrame (n));
            line.advance();
        }

        return out;
    }

    std::string capturedOutputOf (const std::function<void()>& action)
    {
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }
}

TEST (FrameDelayLine, FractionalAndZeroDelaysReadTheDocumentedTaps)
{
    const int length = 16;
    const F4 delays (2.25f, 0.0f, 7.5f, 16.0f);

    // set once, the line keeps reading correctly through the carried tap; set every frame, it gets
    // both taps fresh: both must give the same frames
    for (bool everyFrame : { false, true })
    {
        FrameDelayLine line;
        line.resize (length);
        line.setDelays (delays);

        const auto out = run (line, 60, everyFrame ? &delays : nullptr);

        for (int n = 0; n < 60; ++n)
        {
            SCOPED_TRACE ("frame " + std::to_string (n) + (everyFrame ? ", delays set every frame" : ""));
            EXPECT_FLOAT_EQ (out[(size_t) n][0], 0.25f * written (n - 3, 0) + 0.75f * written (n - 2, 0));
            EXPECT_EQ (out[(size_t) n][1], written (n - length, 1));
            EXPECT_FLOAT_EQ (out[(size_t) n][2], 0.5f * written (n - 8, 2) + 0.5f * written (n - 7, 2));
            EXPECT_EQ (out[(size_t) n][3], written (n - length, 3));
        }
    }
}

TEST (FrameDelayLine, ModulatedDelayReadsARampAtTheDelayedTime)
{
    // a ramp x[n] = n delayed by d reads n - d wherever the interpolation spans written frames
    FrameDelayLine line;
    line.resize (64);

    for (int n = 0; n < 400; ++n)
    {
        const float d = 10.0f + 8.0f * std::sin ((float) n * 0.05f);
        const F4 delays (d, d + 20.0f, 1.5f, 63.0f);
        line.setDelays (delays);

        const F4 out = line.read();
        line.write (F4 ((float) n));
        line.advance();

        if (n >= 64)
        {
            for (int l = 0; l < 4; ++l)
                EXPECT_NEAR (out[l], (float) n - delays[l], 1.0e-3f) << "frame " << n << " lane " << l;
        }
    }
}

TEST (FrameDelayLine, StereoStorageReadsLanesZeroAndOneBitForBitAndLanesTwoAndThreeAsZero)
{
    // Both storages under the same modulated delays, per lane different, across resizes, a clear and
    // a release; the stereo one keeps only lanes 0 and 1 of what is written.
    FrameDelayLine whole;
    StereoFrameDelayLine stereo;

    for (const int length : { 64, 64, 37 })
    {
        whole.resize (length);
        stereo.resize (length);
        EXPECT_EQ (stereo.length, length);

        for (int n = 0; n < 300; ++n)
        {
            const float d = 10.0f + 8.0f * std::sin ((float) n * 0.05f);
            const F4 delays (d, d + 20.0f, 1.5f, (float) length);
            whole.setDelays (delays);
            stereo.setDelays (delays);

            if (n == 150)
            {
                whole.clear();
                stereo.clear();
            }

            const F4 a = whole.read(), b = stereo.read();
            ASSERT_EQ (a[0], b[0]) << n;
            ASSERT_EQ (a[1], b[1]) << n;
            ASSERT_EQ (b[2], 0.0f);
            ASSERT_EQ (b[3], 0.0f);

            whole.write (inputFrame (n));
            stereo.write (inputFrame (n));
            whole.advance();
            stereo.advance();
        }
    }

    stereo.release();
    EXPECT_EQ (stereo.length, 0);
    EXPECT_TRUE (stereo.frames.empty());
    EXPECT_EQ (stereo.read()[0], 0.0f);
}

TEST (FrameDelayLine, ResizeToTheSameLengthKeepsTheMemoryAndZeroesIt)
{
    FrameDelayLine line;
    line.resize (32);
    line.setDelays (F4 (5.0f));
    run (line, 40);
    line.lastOutput = F4 (3.0f);

    const SampleFrame* memory = line.frames.data();
    line.resize (32);

    EXPECT_EQ (line.frames.data(), memory);
    EXPECT_EQ (line.writeIndex, 0);
    EXPECT_EQ (line.lastOutput[0], 0.0f);
    EXPECT_EQ (line.delay[0], 5.0f);

    for (const auto& frame : line.frames)
        for (float v : frame.lanes)
            ASSERT_EQ (v, 0.0f);

    // nothing of the old contents comes back out
    for (const auto& frame : run (line, 5))
        EXPECT_EQ (frame[0], 0.0f);

    EXPECT_EQ (run (line, 1)[0][0], written (0, 0));
}

TEST (FrameDelayLine, OverflowWarningOnlyAboveTheLengthAndOnlyForLaneZero)
{
    FrameDelayLine line;
    line.resize (100);

    EXPECT_EQ (capturedOutputOf ([&] { line.setDelays (F4 (100.0f)); }), "");
    EXPECT_EQ (capturedOutputOf ([&] { line.setDelays (F4 (99.0f, 500.0f, 1.0e9f, 101.0f)); }), "");
    EXPECT_EQ (capturedOutputOf ([&] { line.setDelays (F4 (100.5f, 0.0f, 0.0f, 0.0f)); }), "Warning! Delay line overflow\n");

    // the requested delay stays as asked; the read itself never leaves the line
    EXPECT_EQ (line.delay[0], 100.5f);
    run (line, 250);
}

TEST (FrameDelayLine, ResizeToANewLengthLowersTheDelaysWithoutWarning)
{
    FrameDelayLine line;
    line.resize (1000);
    line.setDelays (F4 (900.0f, 10.0f, 99.0f, 99.5f));

    const std::string printed = capturedOutputOf ([&] { line.resize (100); });

    EXPECT_EQ (printed, "");
    EXPECT_EQ (line.length, 100);
    EXPECT_EQ (line.lengthLanes[3], 100.0f);
    EXPECT_EQ (line.delay[0], 99.0f);
    EXPECT_EQ (line.delay[1], 10.0f);
    EXPECT_EQ (line.delay[2], 99.0f);
    EXPECT_EQ (line.delay[3], 99.0f);

    // and the shorter line delays by the lowered amount
    const auto out = run (line, 150);
    EXPECT_EQ (out[120][0], written (120 - 99, 0));
    EXPECT_EQ (out[120][1], written (120 - 10, 1));
}

TEST (FrameDelayLine, ClearZeroesTheLineAndKeepsTheDelays)
{
    FrameDelayLine line;
    line.resize (20);
    line.setDelays (F4 (3.5f));
    run (line, 33);
    line.lastOutput = F4 (1.0f);

    line.clear();

    EXPECT_EQ (line.writeIndex, 0);
    EXPECT_EQ (line.lastOutput[1], 0.0f);
    EXPECT_EQ (line.delay[2], 3.5f);

    const auto out = run (line, 10);
    // a delay of 3.5 reads halfway between the frames written 4 and 3 frames ago
    EXPECT_EQ (out[0][0], 0.0f);
    EXPECT_EQ (out[2][0], 0.0f);
    EXPECT_EQ (out[3][0], 0.5f * written (0, 0));
    EXPECT_EQ (out[4][0], 0.5f * written (0, 0) + 0.5f * written (1, 0));
}

TEST (FrameDelayLine, AnEmptyLineReadsSilenceAndNeverTouchesMemory)
{
    FrameDelayLine unallocated;
    unallocated.setDelays (F4 (0.0f));
    EXPECT_EQ (run (unallocated, 3)[2][0], 0.0f);

    FrameDelayLine zeroLength;
    zeroLength.resize (0);
    EXPECT_EQ (zeroLength.length, 0);
    EXPECT_EQ (run (zeroLength, 3)[2][1], 0.0f);
}

TEST (FrameDelayLine, NegativeAndNonFiniteDelaysStayInsideTheLine)
{
    FrameDelayLine line;
    line.resize (8);

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    capturedOutputOf ([&] { line.setDelays (F4 (-3.0f, inf, nan, -inf)); });
    EXPECT_EQ (line.delay[0], 0.0f);
    EXPECT_EQ (line.delay[2], 0.0f);
    EXPECT_EQ (line.delay[3], 0.0f);

    for (const auto& frame : run (line, 20))
        for (int l = 0; l < 4; ++l)
            EXPECT_TRUE (std::isfinite (frame[l]));
}
