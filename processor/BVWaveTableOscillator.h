#pragma once

#include <cmath>

/** The delay line's modulation oscillator: a 65,536-point table of 0.5 + 0.5 sin, read with linear
    interpolation at a phase that advances by `increment` table points per sample, so it runs from
    0 to 1.

    The table never changes, so every oscillator of the process reads one shared copy, built by the
    first oscillator constructed (from any thread; the build runs once). Everything else runs on the
    audio thread. The phase is never reset.
*/
class BVWaveTableOscillator
{
public:
    BVWaveTableOscillator();

    BVWaveTableOscillator (const BVWaveTableOscillator&) = delete;
    BVWaveTableOscillator& operator= (const BVWaveTableOscillator&) = delete;

    /** Sets the frequency in Hz for the given (effective) sample rate. Values that are not finite,
        or a rate that is not positive, stop the oscillator; the increment is held below one table. */
    void setFrequency (float hz, float sampleRate) noexcept;

    /** The interpolated table value at the current phase (0..1); advances the phase. */
    float nextValue() noexcept
    {
        const float p = phase;

        if (p < 0.0f)
            reportNegativePhase();

        int i = (int) p;

        if (i < 0 || i >= size)   // only reachable if the phase was corrupted; keep the read in the table
            i = 0;

        fraction = p - (float) i;
        const int j = (i + 1 >= size) ? 0 : i + 1;

        float nextPhase = p + increment;

        if (nextPhase >= (float) size)
            nextPhase -= (float) size;

        phase = nextPhase;

        return std::fma (fraction, table[j], (1.0f - fraction) * table[i]);
    }

    static constexpr int tableSize = 65536;

    int size = tableSize;
    const float* table;      ///< the shared table; never null
    float phase = 0.0f;      ///< read position in table points
    float increment = 0.0f;  ///< table points per sample
    float fraction = 0.0f;   ///< fractional part of the phase last read
    float frequency = 0.0f;  ///< Hz

private:
    static void reportNegativePhase() noexcept;
};
