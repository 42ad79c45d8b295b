#include "units/FXUTremolo.h"

#include <cmath>

const float FXUTremolo::defaults[FXUTremolo::numParameters] { 0.25f, 0.4f, 0.5f, 0.0f, 0.0f };

namespace
{
    const char* const parameterNames[FXUTremolo::numParameters] { "Depth", "Frequency", "Duty", "Phase", "Sync" };

    /** 9.5 x + 0.5 Hz, computed in double precision. */
    inline float lfoFrequency (float x) noexcept    { return (float) (9.5 * (double) x + 0.5); }
}

FXUTremolo::FXUTremolo() noexcept
{
    bypassed = false;

    for (int i = 0; i < 4; ++i)
        values[i] = defaults[i];

    // safe values for what init, setSampleRate and prepare would set
    frequencyHz = lfoFrequency (values[1]);
    increment = frequencyHz / sampleRate;
}

void FXUTremolo::init()
{
    sampleRate = 44100.0f;
    lfo.resetPhases();

    for (int i = 0; i < numParameters; ++i)
        setParameter (i, defaults[i]);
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
        sync = normalized >= 0.5f;
    }
}

void FXUTremolo::setSyncedParameter (int, float, double seconds, double)
{
    const float noteFrequency = (float) (1.0 / seconds);

    if (std::isnan (noteFrequency))
        return;

    frequencyHz = std::fmax (0.5f, std::fmin (10.0f, noteFrequency));
    values[1] = (frequencyHz - 0.5f) / 9.5f;
    increment = frequencyHz / sampleRate;
}

float FXUTremolo::getDefaultParameter (int index)
{
    return index >= 0 && index < numParameters ? defaults[index] : 0.0f;
}

float FXUTremolo::convertFromNormalized (int index, float x)
{
    switch (index)
    {
        case 1: return 9.5f * x + 0.5f;
        case 2: return (2.0f * x - 1.0f) * 100.0f;
        case 3: return 360.0f * x;
        default: return 100.0f * x;
    }
}

const char* FXUTremolo::getParameterName (int index)
{
    return index >= 0 && index < numParameters ? parameterNames[index] : "";
}

const char* FXUTremolo::getParameterUnit (int index)
{
    switch (index)
    {
        case 1: return "Hz";
        case 2: return "%";
        case 3: return "deg";
        case 4: return "";
        default: return "%";
    }
}

void FXUTremolo::process (float* frames, int count)
{
    if (count <= 0)
        return;

    depth.setTarget (values[0], count);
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
