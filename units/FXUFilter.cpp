#include "units/FXUFilter.h"

#include "units/dsp/BiquadDesigns.h"

#include <cmath>

namespace
{
    constexpr int frequencyRamp = 2048;
    constexpr int resonanceRamp = 1024;
    constexpr int typeRamp = 2048;
    constexpr int ordersRamp = 2048;
}

FXUFilter::FXUFilter() noexcept = default;

float FXUFilter::typeFor (float normalized) noexcept
{
    if (normalized < 0.33f)
        return 0.0f;

    return normalized > 0.66f ? 2.0f : 1.0f;
}

void FXUFilter::init()
{
    for (int i = 0; i < numParameters; ++i)
        values[i] = defaults[i];

    frequency.restAt (frequencyFor (defaults[0]), 256);
    resonance.restAt (resonanceFor (defaults[1]), 256);
    type.restAt (typeFor (defaults[2]), 256);
    orders.restAt (ordersFor (defaults[3]), 256);
    ordersNormalized.restAt (defaults[3], 256);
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

float FXUFilter::getDefaultParameter (int index)
{
    return index >= 0 && index < numParameters ? defaults[index] : 0.0f;
}

float FXUFilter::convertFromNormalized (int index, float x)
{
    switch (index)
    {
        case 0: return frequencyFor (x);
        case 1: return 100.0f * x;
        case 2: return typeFor (x);
        case 3: return 12.0f * std::trunc (3.0f * x + 1.0f);
        default: return x;
    }
}

const char* FXUFilter::getParameterName (int index)
{
    switch (index)
    {
        case 0: return "Frequency";
        case 1: return "Resonance";
        case 2: return "Type";
        case 3: return "Orders";
        default: return "";
    }
}

const char* FXUFilter::getParameterUnit (int index)
{
    switch (index)
    {
        case 0: return "Hz";
        case 1: return "%";
        case 3: return "dB/oct";
        default: return "";
    }
}

void FXUFilter::computeCoefficients (float frequencyHz, float q) noexcept
{
    const F4 k = tan4 (F4 (3.1415927f) * F4 (frequencyHz) / sampleRateLanes);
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

        int m = (int) o;
        m = m < 0 ? 0 : (m > numSections ? numSections : m);
        const F4 w (o - std::floor (o));
        const F4 rest = F4 (1.0f) - w;

        const F4 low = lowOut[m] * rest + lowOut[m + 1] * w;
        const F4 high = highOut[m] * rest + highOut[m + 1] * w;
        const F4 band = bandOut[m] * rest + bandOut[m + 1] * w;

        F4 out;
        if (t > 1.0f)
            out = F4 (t - 1.0f) * high + F4 (2.0f - t) * band;
        else
            out = F4 (t) * band + F4 (1.0f - t) * low;

        out.store (frame);
    }
}
