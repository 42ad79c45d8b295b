/*
 * Runs a tone booster with a low shelf, a high shelf and a soft saturation stage, each driven by
 * its own 256-frame ramp. rampFor maps a parameter index to its ramp, so init, prepare and the
 * parameter accessors share one index-to-ramp mapping. process steps the ramps once per frame. It
 * redesigns a shelf only when its smoothed value differs from the one it was last designed from,
 * so setSampleRate forces a redesign by spoiling those values.
 */
#include "units/FXUBooster.h"

#include "units/dsp/BiquadDesigns.h"
#include "units/dsp/Pi.h"

namespace
{
    constexpr UnitParameterInfo parameterRows[] {
        { "Boost",  "", 0.0f, UnitDisplay::asNormalized },
        { "Bass",   "", 0.0f, UnitDisplay::asNormalized },
        { "Treble", "", 0.0f, UnitDisplay::asNormalized },
    };

    constexpr UnitParameterTable parameterTable { parameterRows };
    static_assert (parameterTable.size() == FXUBooster::numParameters);
}

FXUBooster::FXUBooster() noexcept
    : FXUnit (parameterTable)
{
}

ParamSmoother* FXUBooster::rampFor (int index) noexcept
{
    switch (index)
    {
        case 0: return &boost;
        case 1: return &bass;
        case 2: return &treble;
        // Out-of-range indices give null, which getParameter and setParameter turn into a no-op;
        // init and prepare only ask for 0..2.
        default: return nullptr;
    }
}

void FXUBooster::init()
{
    for (int i = 0; i < numParameters; ++i)
        rampFor (i)->restAt (parameterTable.defaultOf (i), 256);
}

void FXUBooster::reset()
{
    lowShelf.reset();
    highShelf.reset();
}

void FXUBooster::prepare()
{
    for (int i = 0; i < numParameters; ++i)
        rampFor (i)->restAt (rampFor (i)->getTarget(), 256);

    reset();
}

void FXUBooster::setSampleRate (float rate)
{
    sampleRate = rate;
    // -1 differs from any smoothed value, so the next frame redesigns both shelves for the new
    // rate.
    lowShelfDesigned = highShelfDesigned = -1.0f;
}

float FXUBooster::getParameter (int index)
{
    const auto* ramp = rampFor (index);
    return ramp != nullptr ? ramp->getTarget() : 0.0f;
}

void FXUBooster::setParameter (int index, float x)
{
    if (auto* ramp = rampFor (index))
        ramp->setTarget (x, 256);
}

void FXUBooster::designLowShelf (float b) noexcept
{
    // The shelf amplitude a runs from 1 at b = 0 to sqrt 6 (about 2.449) at b = 1.
    const F4 a = sqrt4 (F4 (1.0f) + F4 (5.0f) * F4 (b));
    F4 s, c;
    sinCos4 (F4 (dsp::twoPi * 200.0f) / F4 (sampleRate), s, c);
    lowShelf.setCoefficients (BiquadDesign::lowShelf (a, s, c, F4 (0.7f)));
    lowShelfDesigned = b;
}

void FXUBooster::designHighShelf (float tr) noexcept
{
    const F4 a = sqrt4 (F4 (1.0f) + F4 (5.0f) * F4 (tr));
    F4 s, c;
    sinCos4 (F4 (dsp::twoPi * 4000.0f) / F4 (sampleRate), s, c);
    highShelf.setCoefficients (BiquadDesign::highShelf (a, s, c, F4 (0.7f)));
    highShelfDesigned = tr;
}

void FXUBooster::process (float* frames, int count)
{
    const F4 one (1.0f);

    for (int n = 0; n < count; ++n)
    {
        float* frame = frames + 4 * n;

        const float b = bass.next();
        const float t = treble.next();
        const float bo = boost.next();

        if (b != lowShelfDesigned)
            designLowShelf (b);

        if (t != highShelfDesigned)
            designHighShelf (t);

        const F4 y1 = lowShelf.process (F4::load (frame));
        const F4 y2 = highShelf.process (y1);

        // 1 - e^-g for positive y2, e^g - 1 otherwise.
        const F4 g = F4 (1.0f + 0.5f * bo) * y2;
        const F4 positive = y2 > F4 (0.0f);
        const F4 e = exp4 (select4 (positive, -g, g));
        const F4 s = select4 (positive, one - e, e - one);

        (F4 (1.0f + 5.0f * bo) * s).store (frame);
    }
}
