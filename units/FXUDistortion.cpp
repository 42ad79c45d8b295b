/*
 * Distorts interleaved four-lane frames in place: each frame passes an 80 Hz high-pass, a
 * drive-dependent peaking boost, an exponential clipper, a low-pass, a cubic clipper, a second
 * exponential clipper, the smoothed Output gain and a final low-pass. Drive and tone get new ramp
 * targets once per process call, reached over that call's frames. The tone filters are redesigned
 * only when the ramped drive or tone changes. The high-pass is redesigned only when the rate
 * differs from the one it was built for, and that redesign also forces the tone filters.
 */
#include "units/FXUDistortion.h"

#include "units/dsp/BiquadDesigns.h"
#include "units/dsp/Pi.h"

#include <cmath>

namespace
{
    /** The Tone frequency, 1..8 kHz. */
    inline float toneFor (float x) noexcept     { return 7000.0f * (x * x) + 1000.0f; }

    /** The Output gain in decibels, -100 dB for silence. */
    inline float outputDecibels (float x) noexcept
    {
        // For example, 0.7 shows as 20 log10 0.7, about -3.1 dB.
        return x <= 0.00001f ? -100.0f : 20.0f * log10f (x);
    }

    constexpr UnitParameterInfo parameterRows[] {
        { "Drive",  "%",  0.0f, UnitDisplay::asPercent },
        { "Tone",   "Hz", 0.5f, toneFor },
        { "Output", "dB", 0.7f, outputDecibels },
    };

    constexpr UnitParameterTable parameterTable { parameterRows };
    static_assert (parameterTable.size() == FXUDistortion::numParameters);

    /** 1 - e^-g where the sign source is positive, e^g - 1 elsewhere: an odd soft clipper into -1..1. */
    inline F4 softClip (const F4& g, const F4& signSource) noexcept
    {
        const F4 positive = signSource > F4 (0.0f);
        // The exponent is -g on the positive side and g elsewhere. With g = 1 and a positive
        // source the result is 1 - e^-1, about 0.632.
        const F4 e = exp4 (select4 (positive, -g, g));
        return select4 (positive, F4 (1.0f) - e, e - F4 (1.0f));
    }
}

FXUDistortion::FXUDistortion() noexcept
    : FXUnit (parameterTable)
{
    // Safe values until init and prepare run: a 2750 Hz tone and no ramps.
    toneFrequency.restAt (toneFor (parameterTable.defaultOf (1)), 256);
    output.restAt (parameterTable.defaultOf (2), 256);
}

void FXUDistortion::init()
{
    // If this differs from highPassRate, the next process redesigns every filter.
    sampleRate = 44100.0f;

    for (int i = 0; i < numParameters; ++i)
        setParameter (i, parameterTable.defaultOf (i));

    // Every ramp at rest, as prepare leaves them.
    output.snap();
    // Set after the defaults are applied, so both ramps rest on them: drive 0 and a tone of 7000 *
    // 0.25 + 1000 = 2750 Hz.
    drive.restAt (effectiveDrive(), 256);
    toneFrequency.restAt (toneFor (toneValue), 256);
}

void FXUDistortion::reset()
{
    highPass.reset();
    peak.reset();
    lowPass1.reset();
    lowPass2.reset();
}

void FXUDistortion::prepare()
{
    // Any Output ramp in progress ends at its target.
    output.restAt (output.getTarget(), 256);
    drive.restAt (effectiveDrive(), 256);
    toneFrequency.restAt (toneFor (toneValue), 256);
}

void FXUDistortion::setSampleRate (float rate)
{
    sampleRate = rate;
    // -1 never matches a positive rate, so the next process redesigns the high-pass and the tone
    // filters.
    highPassRate = -1.0f;
}

void FXUDistortion::setParameterOption (int index, bool on)
{
    if (index == 0)
        driveOption = on;
}

float FXUDistortion::getParameter (int index)
{
    switch (index)
    {
        case 0: return driveValue;
        case 1: return toneValue;
        case 2: return output.getTarget();
        default: return 0.0f;
    }
}

void FXUDistortion::setParameter (int index, float x)
{
    switch (index)
    {
        case 0: driveValue = x; break;
        case 1: toneValue = x; break;
        case 2: output.setTarget (x, 256); break;
        default: break;
    }
}

float FXUDistortion::convertFromNormalized (int index, float x)
{
    // The Drive option shows the tenth of the range that processing uses.
    if (index == 0 && driveOption)
        return parameterTable[0].toDisplay (0.1f * x);

    return FXUnit::convertFromNormalized (index, x);
}

void FXUDistortion::designHighPass() noexcept
{
    // Butterworth; tan (251.327423 / rate) puts the corner at 80 Hz.
    const F4 k = tan4 (F4 (251.327423f) / F4 (sampleRate));
    highPass.setCoefficients (BiquadDesign::highPassScaled (k, F4 (std::sqrt (2.0f))));
    highPassRate = sampleRate;
}

void FXUDistortion::designToneFilters (float dr, float toneHz) noexcept
{
    const F4 one (1.0f);
    const F4 rate (sampleRate);

    // Peaking boost of 1 + 5 drive in amplitude at the tone frequency, Q 0.3.
    {
        F4 s, c;
        sinCos4 (F4 (dsp::twoPi) * F4 (toneHz) / rate, s, c);
        const F4 a = sqrt4 (one + F4 (5.0f) * F4 (dr));
        const F4 alpha = s / F4 (2.0f * 0.3f);
        const F4 a0 = one + alpha / a;

        BiquadCoefficients4 k;
        k.b0 = (one + alpha * a) / a0;
        k.b1 = F4 (-2.0f) * c / a0;
        k.b2 = (one - alpha * a) / a0;
        // In this peaking design both first-order terms are -2 cos w0 / a0.
        k.a1 = k.b1;
        k.a2 = (one - alpha / a) / a0;
        peak.setCoefficients (k);
    }

    // Low-pass at the tone frequency, Q 0.7 (1 / Q = 1.4285715).
    {
        const F4 c = one / tan4 (F4 (dsp::pi) * F4 (toneHz) / rate);
        const BiquadCoefficients4 k = BiquadDesign::lowPassScaled (c, F4 (1.4285715f));
        lowPass1.setCoefficients (k);
        lowPass2.setCoefficients (k);
    }

    // Kept so that process skips the redesign while the ramped values repeat exactly.
    designedDrive = dr;
    designedTone = toneHz;
}

void FXUDistortion::process (float* frames, int count)
{
    if (count <= 0)
        return;

    // Ramping over count frames means each ramp reaches its target by the end of this call.
    drive.setTarget (effectiveDrive(), count);
    toneFrequency.setTarget (toneFor (toneValue), count);

    if (sampleRate != highPassRate)
    {
        designHighPass();
        designedDrive = -1.0f;   // the tone filters depend on the rate too
    }

    const F4 one (1.0f);

    for (int n = 0; n < count; ++n)
    {
        float* frame = frames + 4 * n;

        const F4 x = highPass.process (F4::load (frame));
        x.store (frame);

        const float dr = drive.next();
        const float f = toneFrequency.next();

        // A settled ramp returns the same float every frame, so this exact comparison lets the
        // coefficients stand.
        if (dr != designedDrive || f != designedTone)
            designToneFilters (dr, f);

        const F4 driveLanes (dr);
        const F4 y = peak.process (x);

        // At drive 0 the clipper's input is 1.5 times the boosted signal.
        const F4 s = softClip ((driveLanes + F4 (0.1f)) * F4 (15.0f) * y, y);
        const F4 z = lowPass1.process (s);

        const F4 c = clamp4 ((F4 (3.0f) * driveLanes + one) * z, F4 (-1.0f), one);
        // The clamp keeps c in -1..1, where 1.5c - 0.5c^3 rises monotonically and reaches exactly
        // 1 at c = 1.
        const F4 q = F4 (1.5f) * c - F4 (0.5f) * (c * c * c);

        const F4 s3 = softClip ((driveLanes + one) * q, q);

        const F4 o (output.next());
        // The final low-pass result overwrites the frame.
        lowPass2.process (o * s3).store (frame);
    }
}
