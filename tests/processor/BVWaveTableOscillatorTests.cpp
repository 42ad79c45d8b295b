/*
 * Tests for the wavetable oscillator, alone and inside the delay line. They check that the table
 * holds a sine raised into the range 0 to 1, that it is traced at the set frequency, that nonsense
 * settings leave the output finite and the phase inside the table, and that the oscillator stands
 * still when the delay line's modulation depth is zero.
 */
#include "processor/BVInsertsDelayLine.h"
#include "processor/BVWaveTableOscillator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

TEST (BVWaveTableOscillator, TracesARaisedSineAtItsFrequency)
{
    BVWaveTableOscillator osc;
    // The cycle starts at 0.5. The two entries checked next give the peak of 1 and the trough of 0
    // of a sine raised by a half.
    EXPECT_EQ (osc.table[0], 0.5f);
    EXPECT_NEAR (osc.table[16384], 1.0f, 1.0e-7f);
    EXPECT_NEAR (osc.table[49152], 0.0f, 1.0e-7f);

    const float sr = 48000.0f;
    osc.setFrequency (3.0f, sr);

    double worst = 0.0;
    float lowest = 1.0f, highest = 0.0f;

    for (int n = 0; n < 48000; ++n)
    {
        const float v = osc.nextValue();
        // The error against 0.5 + 0.5 sin(2 pi 3 n / sr) is tracked over one second, which is
        // three full cycles.
        worst = std::max (worst, std::abs (v - (0.5 + 0.5 * std::sin (2.0 * 3.141592653589793 * 3.0 * n / sr))));
        lowest = std::min (lowest, v);
        highest = std::max (highest, v);
    }

    EXPECT_LT (worst, 5.0e-3) << "three cycles a second, phase carried across wraps (float phase drifts a little)";
    EXPECT_GE (lowest, 0.0f);
    EXPECT_LE (highest, 1.0f);
}

TEST (BVWaveTableOscillator, SettingsThatMakeNoSenseStopIt)
{
    BVWaveTableOscillator osc;

    for (float hz : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -5.0f, 1.0e9f })
    {
        osc.setFrequency (hz, 48000.0f);
        for (int n = 0; n < 100; ++n)
            ASSERT_TRUE (std::isfinite (osc.nextValue())) << hz;

        // The phase must stay inside the table's range even after a NaN, an infinite, a negative
        // or an excessive frequency.
        EXPECT_GE (osc.phase, 0.0f);
        EXPECT_LT (osc.phase, 65536.0f);
    }

    // A sample rate of zero cannot give a step per sample, so the increment is zero.
    osc.setFrequency (2.0f, 0.0f);
    EXPECT_EQ (osc.increment, 0.0f);
}

TEST (BVWaveTableOscillator, StandsStillWhileTheDelayLineHasNoModulationDepth)
{
    BVInsertsDelayLine line;
    line.setLength (48000);
    line.setSampleRate (48000.0f);
    line.setModulationFrequency (4.0f);
    line.setModulationMix (1.0f);

    SampleFrame x;
    line.setModulationDepth (0.0f);
    for (int n = 0; n < 1000; ++n)
        line.processFrame (x);
    // With no depth the oscillator is not advanced at all, so its phase stays exactly where it
    // started.
    EXPECT_EQ (line.oscillator.phase, 0.0f);

    line.setModulationDepth (10.0f);
    for (int n = 0; n < 1000; ++n)
        line.processFrame (x);
    EXPECT_GT (line.oscillator.phase, 0.0f);
}
