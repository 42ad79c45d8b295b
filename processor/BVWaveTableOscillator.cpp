#include "processor/BVWaveTableOscillator.h"

#include <cmath>
#include <cstdio>

BVWaveTableOscillator::BVWaveTableOscillator()
    : table (new float[tableSize])
{
    for (int i = 0; i < tableSize; ++i)
        table[i] = 0.5f + 0.5f * sinf ((float) i * (1.0f / 65536.0f) * 6.2831855f);
}

void BVWaveTableOscillator::setFrequency (float hz, float sampleRate) noexcept
{
    if (! std::isfinite (hz) || ! (sampleRate > 0.0f) || ! std::isfinite (sampleRate))
        hz = 0.0f;

    frequency = hz;
    float inc = (hz == 0.0f) ? 0.0f : (float) size * hz / sampleRate;

    if (! (inc >= 0.0f))
        inc = 0.0f;
    else if (inc >= (float) size)
        inc = 0.0f;

    increment = inc;
}

float BVWaveTableOscillator::nextValue() noexcept
{
    const float p = phase;

    if (p < 0.0f)
        std::puts ("BVWaveTableOscillator -> invalid read index");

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
