/*
 * Multiplies each frame's lanes by 1 - Depth × the LFO shape, with depth, duty exponent, phase and
 * LFO increment ramped across each call. The frequency is kept both as the raw 0..1 value and as
 * increment, the LFO advance per sample. setParameter, setSampleRate and setSyncedParameter
 * recompute increment whenever the frequency or the rate changes.
 */
#include "units/FXUTremolo.h"

#include <cmath>

namespace
{
    using namespace DutyShapedLFOSettings;

    constexpr UnitParameterInfo parameterRows[] {
        { "Depth",     "%",   0.25f, UnitDisplay::asPercent },
        { "Frequency", "Hz",  0.4f,  shownFrequency },
        { "Duty",      "%",   0.5f,  dutyPercent },
        { "Phase",     "deg", 0.0f,  phaseDegrees },
        { "Sync",      "",    0.0f,  UnitDisplay::asPercent },
    };

    constexpr UnitParameterTable parameterTable { parameterRows, "%", UnitDisplay::asPercent };
    static_assert (parameterTable.size() == FXUTremolo::numParameters);
}

FXUTremolo::FXUTremolo() noexcept
    : FXUnit (parameterTable)
{
    bypassed = false;

    for (int i = 0; i < 4; ++i)
        values[i] = parameterTable.defaultOf (i);

    // safe values for what init, setSampleRate and prepare would set
    frequencyHz = lfoFrequency (values[1]);
    // sampleRate already holds its default of 44100 here, so increment is Hz / 44100.
    increment = frequencyHz / sampleRate;
}

void FXUTremolo::init()
{
    sampleRate = 44100.0f;
    lfo.resetPhases();

    for (int i = 0; i < numParameters; ++i)
        setParameter (i, parameterTable.defaultOf (i));
}

void FXUTremolo::setSampleRate (float rate)
{
    sampleRate = rate;
    increment = frequencyHz / rate;
}

void FXUTremolo::reset()
{
    lfo.resetPhases();
}

void FXUTremolo::prepare()
{
    depth.setTarget (values[0], 256);
    depth.snap();
    phaseOffset.setTarget (values[3], 256);
    phaseOffset.snap();
    incrementRamp.setTarget (increment, 256);
    incrementRamp.snap();
}

float FXUTremolo::getParameter (int index)
{
    if (index >= 0 && index < 4)
        return values[index];

    // Index 4 reports Sync as 0 or 1; any other index returns 0.
    return index == 4 && sync ? 1.0f : 0.0f;
}

void FXUTremolo::setParameter (int index, float normalized)
{
    if (index >= 0 && index < 4)
    {
        values[index] = normalized;

        if (index == 1)
        {
            frequencyHz = lfoFrequency (normalized);
            increment = frequencyHz / sampleRate;
        }
    }
    else if (index == 4)
    {
        // Sync is a switch: any value of 0.5 or more turns it on.
        sync = normalized >= 0.5f;
    }
}

void FXUTremolo::setSyncedParameter (int, float, double seconds, double)
{
    // seconds is the note length. A length of 0.25 s gives 4 Hz, which is stored back as values[1]
    // = (4 - 0.5) / 9.5 ≈ 0.368. A length of zero gives infinity, which is clamped to 10 Hz.
    const float noteFrequency = (float) (1.0 / seconds);

    // fmin and fmax would turn a NaN into 10 Hz; returning here keeps the previous frequency
    // instead.
    if (std::isnan (noteFrequency))
        return;

    frequencyHz = std::fmax (0.5f, std::fmin (10.0f, noteFrequency));
    values[1] = (frequencyHz - 0.5f) / 9.5f;
    increment = frequencyHz / sampleRate;
}

void FXUTremolo::process (float* frames, int count)
{
    if (count <= 0)
        return;

    // Each ramp reaches its target on the last frame of the call.
    depth.setTarget (values[0], count);
    // Duty 0..1 maps to an exponent of 0.3..2.0.
    dutyExponent.setTarget (1.7f * values[2] + 0.3f, count);
    phaseOffset.setTarget (values[3], count);
    incrementRamp.setTarget (increment, count);

    for (int k = 0; k < count; ++k)
    {
        float* frame = frames + 4 * k;

        const F4 shape = lfo.next (phaseOffset, incrementRamp, dutyExponent);
        const float d = depth.next();

        (F4::loadUnaligned (frame) * (F4 (1.0f) - F4 (d) * shape)).storeUnaligned (frame);
    }
}
