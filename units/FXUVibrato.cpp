/*
 * Produces pitch vibrato from a delay line whose read delay follows the LFO on every frame; the
 * delayed signal replaces the input. Parameters are stored raw and become ramp targets at the
 * start of every process call. fitLine keeps the line long enough for the deepest sweep at the
 * current rate.
 */
#include "units/FXUVibrato.h"

#include <cmath>

namespace
{
    using namespace DutyShapedLFOSettings;

    constexpr UnitParameterInfo parameterRows[] {
        { "Amount",    "%",   0.25f, UnitDisplay::asPercent },
        { "Frequency", "Hz",  0.4f,  shownFrequency },
        { "Duty",      "%",   0.5f,  dutyPercent },
        { "Phase",     "deg", 0.0f,  phaseDegrees },
    };

    constexpr UnitParameterTable parameterTable { parameterRows, "%", UnitDisplay::asPercent };
    static_assert (parameterTable.size() == FXUVibrato::numParameters);
}

FXUVibrato::FXUVibrato() noexcept
    : FXUnit (parameterTable)
{
    bypassed = false;

    for (int i = 0; i < numParameters; ++i)
        values[i] = parameterTable.defaultOf (i);

    // safe values for what init, setSampleRate and prepare would set
    frequencyHz = lfoFrequency (values[1]);
    increment = frequencyHz / sampleRate;
}

// At 44.1 kHz the deepest sweep is 1 + 88.2 samples, so the line is fitted to 90 + 4 = 94 frames.
void FXUVibrato::fitLine()
{
    // the sweep reaches 1 sample plus 2 ms; a few frames more keep the clamp in process idle
    line.fitTo ((int) std::ceil (1.0f + 0.002f * sampleRate) + 4);
}

void FXUVibrato::init()
{
    sampleRate = 44100.0f;
    lfo.resetPhases();
    // The line is fitted for the 44.1 kHz rate just set, before the parameters are applied.
    fitLine();

    for (int i = 0; i < numParameters; ++i)
        setParameter (i, parameterTable.defaultOf (i));
}

void FXUVibrato::setSampleRate (float rate)
{
    sampleRate = rate;
    increment = frequencyHz / rate;
    fitLine();
}

void FXUVibrato::reset()
{
    line.clear();
    lfo.resetPhases();
}

void FXUVibrato::prepare()
{
    // Clearing drops earlier audio, so the reads after prepare return silence until the line
    // refills.
    line.clear();

    amount.setTarget (values[0], 256);
    amount.snap();
    phaseOffset.setTarget (values[3], 256);
    phaseOffset.snap();
    incrementRamp.setTarget (increment, 256);
    incrementRamp.snap();
}

float FXUVibrato::getParameter (int index)
{
    return index >= 0 && index < numParameters ? values[index] : 0.0f;
}

void FXUVibrato::setParameter (int index, float normalized)
{
    if (index < 0 || index >= numParameters)
        return;

    values[index] = normalized;

    if (index == 1)
    {
        frequencyHz = lfoFrequency (normalized);
        increment = frequencyHz / sampleRate;
    }
}

void FXUVibrato::process (float* frames, int count)
{
    if (count <= 0)
        return;

    amount.setTarget (values[0], count);
    // Duty 0..1 maps to an exponent of 0.5..2.0.
    dutyExponent.setTarget (1.5f * values[2] + 0.5f, count);
    phaseOffset.setTarget (values[3], count);
    incrementRamp.setTarget (increment, count);

    const F4 sweep (sampleRate);

    for (int k = 0; k < count; ++k)
    {
        float* frame = frames + 4 * k;
        const F4 input = F4::loadUnaligned (frame);

        const F4 shape = lfo.next (phaseOffset, incrementRamp, dutyExponent);
        const float a = amount.next();

        // one sample plus up to 2 ms
        const F4 delay = F4 (1.0f) + shape * F4 (a) * sweep * F4 (0.002f);
        // Capping at the line length keeps every read inside the line. At 44.1 kHz, with Amount 1
        // and shape 1, the delay is 1 + 88.2 = 89.2 samples, within the 94 frames fitted.
        line.setDelays (min4 (delay, line.lengthLanes));

        const F4 wet = line.read();
        line.write (input);
        line.advance();

        wet.storeUnaligned (frame);
    }
}
