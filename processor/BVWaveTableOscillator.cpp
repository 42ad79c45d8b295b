/*
 * Builds the one sine table every oscillator shares, and turns a frequency into the phase step
 * that nextValue adds each sample.
 */
#include "processor/BVWaveTableOscillator.h"

#include "units/dsp/Pi.h"

#include <cmath>
#include <cstdio>

namespace
{
    struct SineTable
    {
        SineTable()
        {
            // Point i holds 0.5 + 0.5 sin(2πi/65536): one full period across the table, with
            // values in 0..1.
            for (int i = 0; i < BVWaveTableOscillator::tableSize; ++i)
                values[i] = 0.5f + 0.5f * sinf ((float) i * (1.0f / 65536.0f) * dsp::twoPi);
        }

        float values[BVWaveTableOscillator::tableSize];
    };

    const float* sharedTable()
    {
        // built once, thread-safely, by whichever thread gets here first
        static const SineTable table;
        return table.values;
    }
}

BVWaveTableOscillator::BVWaveTableOscillator()
    : table (sharedTable())
{
}

void BVWaveTableOscillator::setFrequency (float hz, float sampleRate) noexcept
{
    if (! std::isfinite (hz) || ! (sampleRate > 0.0f) || ! std::isfinite (sampleRate))
        hz = 0.0f;

    frequency = hz;
    // Table points per sample: 1 Hz at 48000 Hz gives 65536 / 48000 ≈ 1.365.
    float inc = (hz == 0.0f) ? 0.0f : (float) size * hz / sampleRate;

    // A NaN or negative step, or a step of a whole table or more, stops the oscillator, so the
    // single wrap in nextValue is always enough.
    if (! (inc >= 0.0f))
        inc = 0.0f;
    else if (inc >= (float) size)
        inc = 0.0f;

    increment = inc;
}

void BVWaveTableOscillator::reportNegativePhase() noexcept
{
    std::puts ("BVWaveTableOscillator -> invalid read index");
}
