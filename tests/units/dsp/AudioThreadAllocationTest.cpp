/*
 * Runs a delay line, a sine LFO table, a biquad section and the decibel conversions together for
 * 10000 frames while an allocation counter watches, and expects no allocation or deallocation,
 * including from a clear and a same-length resize.
 */
#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"
#include "units/dsp/Biquad4.h"
#include "units/dsp/FrameDelayLine.h"
#include "units/dsp/SIMDConstants.h"
#include "units/dsp/SineLFOTable.h"

TEST (FourLaneToolkit, AudioThreadOperationsNeverAllocate)
{
    if (! isAllocationCountingAvailable())
        GTEST_SKIP() << "allocation counting is not linked into this runner";

    // Sized before the counter starts, so only the per-frame work is counted.
    FrameDelayLine line;
    line.resize (4800);
    const SineLFOTable table;
    Biquad4 section;
    BiquadCoefficients4 coefficients;

    ScopedAllocationCounter counter;
    F4 phase, sum;

    for (int n = 0; n < 10000; ++n)
    {
        phase += F4 (1.3f);
        // The comparison mask keeps the table length only in lanes that reached it, so those lanes
        // wrap and the others stay put.
        phase = phase - ((phase >= SineLFOTable::lengthLanes()) & SineLFOTable::lengthLanes());
        const F4 lfo = table.read (phase);

        line.setDelays (F4 (100.0f) + lfo * F4 (50.0f));
        const F4 delayed = line.read();
        line.write (F4 ((float) n));
        line.advance();

        designBiquads (coefficients, F4 (48000.0f), F4 (500.0f) + lfo * F4 (1000.0f), F4 (0.7f), 0, false, F4 (2.0f));
        section.setCoefficients (coefficients);
        sum += section.process (delayed) + gainToDecibels4 (lfo + F4 (1.0f)) + decibelsToGain4 (lfo);
    }

    line.clear();
    line.resize (4800);     // the same length reuses its memory

    const auto allocations = counter.allocations(), deallocations = counter.deallocations();
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (deallocations, 0u);
    // Every result feeds sum, so the loop's output is used.
    EXPECT_TRUE (std::isfinite (sum[0]));
}
