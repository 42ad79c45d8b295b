/*
 * Runs a chorus: a sine-table LFO sets, per frame and per lane, the delay read from a frame delay
 * line, and the delayed signal is blended with the dry input. fitLine sizes the line from
 * rateRatio, so setSampleRate must update rateRatio before refitting. Each process frame reads the
 * LFO at the shared phase, plus a Stereo offset in the right lane, then advances the phase. It
 * turns the LFO into a delay in samples and reads the line before writing the new input.
 */
#include "units/FXUChorus.h"

#include <cmath>

namespace
{
    /** 0..5 Hz. */
    inline float speedHz (float x) noexcept     { return 5.0f * x; }

    constexpr UnitParameterInfo parameterRows[] {
        { "Speed",  "Hz", 0.2f, speedHz },
        { "Amount", "%",  0.2f, UnitDisplay::asPercent },
        { "Stereo", "%",  0.5f, UnitDisplay::asPercent },
        { "Mix",    "%",  0.5f, UnitDisplay::asPercent },
    };

    constexpr UnitParameterTable parameterTable { parameterRows, "%", UnitDisplay::asPercent };
    static_assert (parameterTable.size() == FXUChorus::numParameters);
}

FXUChorus::FXUChorus()
    : FXUnit (parameterTable)
{
    bypassed = false;
}

void FXUChorus::fitLine()
{
    // the sweep reaches 1 + 200 rateRatio samples; a few frames more keep the clamp in process idle
    line.fitTo ((int) std::ceil (1.0f + 200.0f * rateRatio[0]) + 4);
}

void FXUChorus::init()
{
    rateRatio = F4 (1.0f);
    fitLine();

    speed.restAt (parameterTable.defaultOf (0), 256);
    amount.restAt (parameterTable.defaultOf (1), 256);
    stereo.restAt (parameterTable.defaultOf (2), 256);
    mix.restAt (parameterTable.defaultOf (3), 256);
}

void FXUChorus::setSampleRate (float rate)
{
    sampleRate = F4 (rate);

    // At 20 kHz or below rateRatio keeps its previous value.
    if (rate > 20000.0f)
        rateRatio = F4 (rate / 44100.0f);

    fitLine();
}

void FXUChorus::reset()
{
    line.clear();
}

void FXUChorus::prepare()
{
    line.clear();
    // Re-applying the current rate refits the line after clearing it.
    setSampleRate (sampleRate[0]);

    speed.snap();
    amount.snap();
    stereo.snap();
    mix.snap();
}

float FXUChorus::getParameter (int index)
{
    switch (index)
    {
        case 0: return speed.getTarget();
        case 1: return amount.getTarget();
        case 2: return stereo.getTarget();
        case 3: return mix.getTarget();
        default: return 0.0f;
    }
}

void FXUChorus::setParameter (int index, float normalized)
{
    switch (index)
    {
        case 0: speed.setTarget (normalized, 256); break;
        case 1: amount.setTarget (normalized, 256); break;
        case 2: stereo.setTarget (normalized, 256); break;
        case 3: mix.setTarget (normalized, 256); break;
        default: break;
    }
}

void FXUChorus::process (float* frames, int count)
{
    const F4 tableLength = SineLFOTable::lengthLanes();

    for (int k = 0; k < count; ++k)
    {
        float* frame = frames + 4 * k;
        const F4 input = F4::loadUnaligned (frame);

        // 5 s Hz
        const float s = speed.next();
        // The increment is counted in table points per frame: at Speed 0.2 (1 Hz) and 44.1 kHz it
        // is 10000 / 44100, about 0.227.
        lfoIncrement = F4 (speedHz (s) * 10000.0f) / sampleRate;

        // the right lane reads up to half a cycle ahead
        const float st = stereo.next();
        F4 position = lfoPhase + F4 (0.0f, 0.5f * st, 0.0f, 0.0f) * tableLength;
        // A single subtraction wraps the position, since the phase and the offset are each below
        // one table length.
        position = position - ((position >= tableLength) & tableLength);

        const F4 lfo = table.read (position);

        lfoPhase = lfoPhase + lfoIncrement;
        lfoPhase = lfoPhase - ((lfoPhase >= tableLength) & tableLength);

        const float a = amount.next();
        // At Amount 0.2 and rate ratio 1, an LFO value of 1 gives a delay of 41 samples.
        const F4 delay = lfo * F4 (a) * F4 (200.0f) * rateRatio + F4 (1.0f);

        line.setDelays (min4 (delay, line.lengthLanes));
        // Reading before writing means a delay of 1 returns the previous frame's input.
        const F4 wet = line.read();
        line.write (input);
        line.advance();

        const float m = mix.next();
        (F4 (m) * wet + F4 (1.0f - m) * input).storeUnaligned (frame);
    }
}
