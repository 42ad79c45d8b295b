/*
 * Implements a multimode filter whose low-pass, high-pass and band-pass cascades all run on every
 * frame and are then blended. setParameter stores the normalized value and retargets the matching
 * ramp with a fixed length, so every change glides. process advances the ramps per frame and
 * derives an effective Q that shrinks as the section count rises. One shared set of coefficients
 * for all cascades is recomputed whenever frequency or effective Q changes. The fractional Orders
 * value crossfades between adjacent section counts, and the fractional Type crossfades low with
 * band or band with high.
 */
#include "units/FXUFilter.h"

#include "units/dsp/BiquadDesigns.h"
#include "units/dsp/Pi.h"

#include <cmath>

namespace
{
    // Ramp lengths in frames; setParameter gives each retarget one of these, so a Frequency change
    // takes 2048 frames to arrive.
    constexpr int frequencyRamp = 2048;
    constexpr int resonanceRamp = 1024;
    constexpr int typeRamp = 2048;
    constexpr int ordersRamp = 2048;

    /** 20 Hz .. 20 kHz. */
    inline float frequencyFor (float x) noexcept    { return 19980.0f * x * x * x + 20.0f; }

    /** Q from 1 / sqrt 2 up to 6. */
    inline float resonanceFor (float x) noexcept    { return 0.70710677f + 5.2928934f * (x * x); }

    /** Type 0, 1 or 2; the thresholds are single-precision values. */
    inline float typeFor (float x) noexcept
    {
        // x below 0.33 gives low-pass, x above 0.66 gives high-pass, and 0.33 through 0.66
        // inclusive give band-pass; the result steps, but the Type ramp glides between the steps.
        if (x < 0.33f)
            return 0.0f;

        return x > 0.66f ? 2.0f : 1.0f;
    }

    /** The number of sections in the cascade, fractional while it ramps: 1..4. */
    inline float ordersFor (float x) noexcept       { return 3.0f * x + 1.0f; }

    /** The steepness of the whole sections, 12 dB per octave each. */
    inline float slopeFor (float x) noexcept        { return 12.0f * std::trunc (ordersFor (x)); }

    // Orders is displayed through slopeFor, which truncates the section count: 0.5 maps to 2.5
    // sections and is shown as 24 dB/oct.
    constexpr UnitParameterInfo parameterRows[] {
        { "Frequency", "Hz",     1.0f, frequencyFor },
        { "Resonance", "%",      0.0f, UnitDisplay::asPercent },
        { "Type",      "",       0.0f, typeFor, 2 },
        { "Orders",    "dB/oct", 0.0f, slopeFor },
    };

    constexpr UnitParameterTable parameterTable { parameterRows };
    static_assert (parameterTable.size() == FXUFilter::numParameters);
}

FXUFilter::FXUFilter() noexcept
    : FXUnit (parameterTable)
{
    for (int i = 0; i < numParameters; ++i)
        values[i] = parameterTable.defaultOf (i);
}

void FXUFilter::init()
{
    for (int i = 0; i < numParameters; ++i)
        values[i] = parameterTable.defaultOf (i);

    // Resonance rests at the Q from resonanceFor, 0.7071 for the default 0, while its row displays
    // the raw value as a percent.
    frequency.restAt (frequencyFor (values[0]), 256);
    resonance.restAt (resonanceFor (values[1]), 256);
    type.restAt (typeFor (values[2]), 256);
    orders.restAt (ordersFor (values[3]), 256);
    // A second ramp carries the raw 0..1 Orders value that process uses to scale back resonance;
    // it shares the Orders ramp length so the two stay in step.
    ordersNormalized.restAt (values[3], 256);
    // Forces the first processed frame to compute coefficients even if the ramped values happen to
    // match the stored designed ones.
    coefficientsValid = false;
}

void FXUFilter::reset()
{
    for (int k = 0; k < numSections; ++k)
    {
        highPass[k].reset();
        lowPass[k].reset();
        bandPass[k].reset();
    }

    // Besides clearing every section's state, reset snaps every ramp, so it also ends any glide in
    // progress.
    frequency.snap();
    resonance.snap();
    type.snap();
    orders.snap();
    ordersNormalized.snap();
}

void FXUFilter::prepare()
{
    reset();
}

void FXUFilter::setSampleRate (float rate)
{
    sampleRate = rate;
    sampleRateLanes = F4 (rate);
    // The coefficients depend on the rate through k, so they are marked stale rather than compared
    // by value.
    coefficientsValid = false;
}

float FXUFilter::getParameter (int index)
{
    return index >= 0 && index < numParameters ? values[index] : 0.0f;
}

void FXUFilter::setParameter (int index, float x)
{
    if (index < 0 || index >= numParameters)
        return;

    values[index] = x;

    switch (index)
    {
        // Each case converts into the ramp's own units; case 3 drives two ramps from one value.
        case 0: frequency.setTarget (frequencyFor (x), frequencyRamp); break;
        case 1: resonance.setTarget (resonanceFor (x), resonanceRamp); break;
        case 2: type.setTarget (typeFor (x), typeRamp); break;
        case 3:
            orders.setTarget (ordersFor (x), ordersRamp);
            ordersNormalized.setTarget (x, ordersRamp);
            break;
        default: break;
    }
}

void FXUFilter::computeCoefficients (float frequencyHz, float q) noexcept
{
    // k is the prewarped tangent; all three designs share k and k / Q, and every section in a
    // cascade gets identical coefficients.
    const F4 k = tan4 (F4 (dsp::pi) * F4 (frequencyHz) / sampleRateLanes);
    const F4 kOverQ = k / F4 (q);

    const BiquadCoefficients4 low = BiquadDesign::lowPassDivided (k, kOverQ);
    const BiquadCoefficients4 high = BiquadDesign::highPassDivided (k, kOverQ);
    const BiquadCoefficients4 band = BiquadDesign::bandPassDivided (k, kOverQ);

    for (int s = 0; s < numSections; ++s)
    {
        lowPass[s].setCoefficients (low);
        highPass[s].setCoefficients (high);
        bandPass[s].setCoefficients (band);
    }

    designedFrequency = frequencyHz;
    designedQ = q;
    coefficientsValid = true;
}

void FXUFilter::process (float* frames, int count)
{
    for (int n = 0; n < count; ++n)
    {
        float* frame = frames + 4 * n;

        const float o = orders.next();
        const float q = resonance.next();
        const float u = ordersNormalized.next();

        // The resonance above Butterworth shrinks as sections are added: 15 % of it remains at 48 dB/oct.
        const float qEffective = 0.70710677f + (q - 0.70710677f) * (1.0f - 0.85f * u);

        const float f = frequency.next();

        // The comparison is exact, so coefficients are recomputed on every frame of a frequency or
        // resonance glide and left alone once both ramps hold still.
        if (! coefficientsValid || f != designedFrequency || qEffective != designedQ)
            computeCoefficients (f, qEffective);

        const float t = type.next();

        // Entry k holds the output of k sections; entry 5 stays silent so that a count of exactly
        // four blends with nothing.
        const F4 input = F4::load (frame);
        F4 lowOut[numSections + 2], highOut[numSections + 2], bandOut[numSections + 2];
        lowOut[0] = highOut[0] = bandOut[0] = input;

        for (int s = 0; s < numSections; ++s)
        {
            lowOut[s + 1] = lowPass[s].process (lowOut[s]);
            highOut[s + 1] = highPass[s].process (highOut[s]);
            bandOut[s + 1] = bandPass[s].process (bandOut[s]);
        }

        lowOut[numSections + 1] = highOut[numSections + 1] = bandOut[numSections + 1] = F4();

        // m is the whole section count and w its fraction: o = 2.5 gives half of two sections plus
        // half of three, and o = 4 gives m = 4 and w = 0, reading entry 5 at zero weight.
        int m = (int) o;
        m = m < 0 ? 0 : (m > numSections ? numSections : m);
        const F4 w (o - std::floor (o));
        const F4 rest = F4 (1.0f) - w;

        const F4 low = lowOut[m] * rest + lowOut[m + 1] * w;
        const F4 high = highOut[m] * rest + highOut[m + 1] * w;
        const F4 band = bandOut[m] * rest + bandOut[m + 1] * w;

        F4 out;
        // t = 1.5 gives half high-pass and half band-pass, and t = 0.25 gives a quarter band-pass
        // and three quarters low-pass; at exactly 1 the else branch yields pure band-pass.
        if (t > 1.0f)
            out = F4 (t - 1.0f) * high + F4 (2.0f - t) * band;
        else
            out = F4 (t) * band + F4 (1.0f - t) * low;

        out.store (frame);
    }
}
