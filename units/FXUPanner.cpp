/*
 * Scales the left and right lanes of four-float frames by a static balance times a balance driven
 * by an LFO. process reads the Waveform target once per call. For each frame it then advances the
 * phase by rate / sampleRate cycles, forms a raised-cosine LFO or a square LFO smoothed by a
 * one-pole filter, maps it through Width around the centre and attenuates one side only.
 * setHostPhase and setSyncedParameter overwrite the phase and the rate target from the host. init
 * and reset bring every ramp to rest, and reset also zeroes the phase.
 */
#include "units/FXUPanner.h"

#include <cmath>

namespace
{
    /** The LFO rate, 0..4 Hz. */
    inline float rateHz (float x) noexcept      { return 4.0f * x; }

    constexpr UnitParameterInfo parameterRows[] {
        { "Width",    "%",  0.25f, UnitDisplay::asPercent },
        { "Rate",     "Hz", 0.25f, rateHz },
        { "Waveform", "",   0.0f,  UnitDisplay::asSwitch },
        { "Sync",     "",   0.0f,  UnitDisplay::asSwitch },
        { "Pan",      "",   0.5f,  UnitDisplay::asNormalized },
    };

    constexpr UnitParameterTable parameterTable { parameterRows };
    static_assert (parameterTable.size() == FXUPanner::numParameters);
}

FXUPanner::FXUPanner() noexcept
    : FXUnit (parameterTable)
{
    bypassed = false;

    // safe values for what init would set: every ramp at rest on its default
    FXUPanner::init();
}

void FXUPanner::init()
{
    width.restAt (parameterTable.defaultOf (0), 256);
    // The Rate ramp holds Hz, not the normalized value: the default 0.25 rests at 1 Hz, and
    // getParameter divides by 4 to return 0.25.
    rate.restAt (rateHz (parameterTable.defaultOf (1)), 256);
    waveformRamp.restAt (parameterTable.defaultOf (2), 256);
    syncRamp.restAt (parameterTable.defaultOf (3), 256);
    pan.restAt (parameterTable.defaultOf (4), 256);
}

void FXUPanner::setSampleRate (float newRate)
{
    sampleRate = newRate;
    smoothingRate = newRate;
}

void FXUPanner::reset()
{
    phase = 0.0f;
    width.snap();
    rate.snap();
    waveformRamp.snap();
    syncRamp.snap();
    pan.snap();
}

float FXUPanner::getParameter (int index)
{
    switch (index)
    {
        case 0: return width.getTarget();
        case 1: return rate.getTarget() / 4.0f;
        case 2: return waveformRamp.getTarget();
        case 3: return syncRamp.getTarget();
        case 4: return pan.getTarget();
        default: return 0.0f;
    }
}

void FXUPanner::setParameter (int index, float normalized)
{
    switch (index)
    {
        case 0: width.setTarget (normalized); break;
        case 1: rate.setTarget (rateHz (normalized)); break;
        case 2: waveformRamp.setTarget (normalized); break;
        case 3: syncRamp.setTarget (normalized); break;
        case 4: pan.setTarget (normalized); break;
        default: break;
    }
}

void FXUPanner::setSyncedParameter (int index, float, double seconds, double)
{
    if (index != 1)
        return;

    // A synced note of 0.5 s gives a 2 Hz target; a zero duration gives infinity, which the
    // isfinite check drops, leaving the previous rate target.
    const float noteRate = (float) (1.0 / seconds);

    if (std::isfinite (noteRate))
        rate.setTarget (noteRate);
}

void FXUPanner::setHostPhase (double radians)
{
    if (! std::isfinite (radians))
        return;

    // The first frame reduces the phase by whole cycles one at a time; a phase far beyond any
    // song position (2^20 radians and more) is first brought near its range here.
    if (std::fabs (radians) >= 1048576.0)
        radians = std::fmod (radians, (double) fullCycle);

    phase = (float) radians;
}

void FXUPanner::process (float* frames, int count)
{
    const bool square = waveformRamp.getTarget() >= 0.5f;
    waveform = square ? 1 : 0;

    const float halfCycle = 0.5f * fullCycle;

    for (int k = 0; k < count; ++k)
    {
        float* frame = frames + 4 * k;

        // static balance
        const float p = pan.next();
        float gainLeft = 1.0f, gainRight = 1.0f;

        // A linear, one-sided balance: p = 0.75 leaves the right at 1 and sets the left to 2 (1 -
        // 0.75) = 0.5; the exact centre leaves both at 1.
        if (p > 0.5f)
            gainLeft = 2.0f * (1.0f - p);
        else if (p < 0.5f)
            gainRight = 2.0f * p;

        // LFO phase, kept within one cycle (a host phase may be many cycles long)
        const float r = rate.next();
        phase = phase + r * fullCycle / sampleRate;

        while (phase > fullCycle)
            phase = phase - fullCycle;

        const float theta = phase;
        float lfo;

        if (square)
        {
            lfo = theta <= halfCycle ? 1.0f : 0.0f;

            // The square's edges pass a one-pole smoother whose rate scales with the LFO rate but
            // never drops below 400: at 1 Hz and 44.1 kHz the step is 400 / 44100, about 0.009 per
            // frame, and the min keeps it at most 1.
            const float coefficient = std::fmin (1.0f, std::fmax (400.0f, 30.0f * r) / smoothingRate);
            squareState = squareState + (lfo - squareState) * coefficient;
            lfo = squareState;
        }
        else
        {
            lfo = (std::cos (theta) + 1.0f) / 2.0f;
        }

        // position 0.5 + w (lfo - 0.5): 0 full left, 1 full right
        const float w = width.next();
        // Example: Width 0.25 and lfo 1 give 0.25 + 0.375 = 0.625, so the left lane is scaled by 2
        // (1 - 0.625) = 0.75 times gainLeft.
        const float position = std::fma (lfo, w, (float) (0.5 - 0.5 * (double) w));

        if (position > 0.5f)
        {
            frame[0] *= 2.0f * (1.0f - position) * gainLeft;
            frame[1] *= gainRight;
        }
        else if (position < 0.5f)
        {
            frame[0] *= gainLeft;
            frame[1] *= 2.0f * position * gainRight;
        }
        else
        {
            frame[0] *= gainLeft;
            frame[1] *= gainRight;
        }
    }
}
