/*
 * Runs each four-lane frame through a low cut, a low shelf, a high shelf and a high cut biquad,
 * designed from six stored normalized values. setParameter and getParameter only touch the values
 * array. process converts those values to Hz or dB, hands them to the per-parameter ramps for that
 * call's length, and then advances the ramps frame by frame. A section is redesigned only on
 * frames where its ramped inputs differ from the inputs it was last designed from. setSampleRate
 * forces a redesign by storing -1 Hz, which no ramp can reach because every frequency mapping
 * starts at 20 Hz or more.
 */
#include "units/FXUEqualizer.h"

#include "units/dsp/BiquadDesigns.h"
#include "units/dsp/Pi.h"

namespace
{
    // Both cuts are Butterworth sections: K / Q = sqrt (2) * K.
    constexpr float sqrtTwo = 1.4142135f;

    // Each mapping is linear in the 0..1 value: lowCutHz gives 20 Hz at 0 and 120 Hz at 1, and the
    // default 0.5 gives 290 Hz for the low shelf and 0 dB for either gain.
    inline float lowCutHz (float x) noexcept        { return 100.0f * x + 20.0f; }
    inline float lowShelfHz (float x) noexcept      { return 420.0f * x + 80.0f; }
    inline float highCutHz (float x) noexcept       { return 12500.0f * x + 7500.0f; }
    inline float highShelfHz (float x) noexcept     { return 16400.0f * x + 1600.0f; }
    inline float shelfGainDb (float x) noexcept     { return 48.0f * x - 24.0f; }

    // Each row's display conversion is also the value its ramp heads for.
    constexpr UnitParameterInfo parameterRows[] {
        { "Lo Cut",   "Hz", 0.0f, lowCutHz },
        { "Lo Shelf", "Hz", 0.5f, lowShelfHz },
        { "Lo Gain",  "dB", 0.5f, shelfGainDb },
        { "Hi Cut",   "Hz", 1.0f, highCutHz },
        { "Hi Shelf", "Hz", 0.5f, highShelfHz },
        { "Hi Gain",  "dB", 0.5f, shelfGainDb },
    };

    constexpr UnitParameterTable parameterTable { parameterRows, "dB" };
    // Keeps the row count equal to numParameters, which sizes both the values and smoothers arrays
    // indexed by row.
    static_assert (parameterTable.size() == FXUEqualizer::numParameters);
}

FXUEqualizer::FXUEqualizer() noexcept
    : FXUnit (parameterTable)
{
}

void FXUEqualizer::init()
{
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& row = parameterTable[i];
        setParameter (i, row.defaultValue);
        // The ramp rests at the display value (Hz or dB) rather than the normalized one, because
        // process retargets it with converted values; e.g. Lo Cut's default 0 rests at 20 Hz.
        smoothers[i].restAt (row.toDisplay (row.defaultValue), 256);
    }
}

void FXUEqualizer::reset()
{
    lowCut.reset();
    lowShelf.reset();
    highShelf.reset();
    highCut.reset();
}

void FXUEqualizer::prepare()
{
    // Clears the four sections' state and then snaps every ramp, so the first processed frame
    // starts from the current values rather than mid-glide.
    reset();

    for (auto& s : smoothers)
        s.snap();
}

void FXUEqualizer::setSampleRate (float rate)
{
    sampleRate = rate;
    sampleRateLanes = F4 (rate);

    // No ramped frequency can equal -1, so the next process call redesigns all four sections at
    // the new rate; for the shelves, clearing the frequency slot is enough because the check ORs
    // frequency and gain.
    lowCutDesigned = highCutDesigned = -1.0f;
    lowShelfDesigned[0] = highShelfDesigned[0] = -1.0f;
}

float FXUEqualizer::getParameter (int index)
{
    return index >= 0 && index < numParameters ? values[index] : 0.0f;
}

void FXUEqualizer::setParameter (int index, float x)
{
    if (index >= 0 && index < numParameters)
        values[index] = x;
}

void FXUEqualizer::designLowCut (float f) noexcept
{
    const F4 k = tan4 (F4 (dsp::pi) * F4 (f) / sampleRateLanes);
    lowCut.setCoefficients (BiquadDesign::highPassDivided (k, F4 (sqrtTwo) * k));
    lowCutDesigned = f;
}

void FXUEqualizer::designHighCut (float f) noexcept
{
    const F4 k = tan4 (F4 (dsp::pi) * F4 (f) / sampleRateLanes);
    highCut.setCoefficients (BiquadDesign::lowPassDivided (k, F4 (sqrtTwo) * k));
    highCutDesigned = f;
}

void FXUEqualizer::designLowShelf (float f, float gainDb) noexcept
{
    // A gain of 0 dB gives exp(0) = 1 and so a = 1; both shelves use this same expression and the
    // same fixed 0.6 as the last design argument.
    const F4 a = sqrt4 (exp4 (F4 (gainDb) * F4 (0.115129255f)));
    F4 s, c;
    sinCos4 (F4 (dsp::twoPi) * F4 (f) / sampleRateLanes, s, c);
    lowShelf.setCoefficients (BiquadDesign::lowShelf (a, s, c, F4 (0.6f)));
    lowShelfDesigned[0] = f;
    lowShelfDesigned[1] = gainDb;
}

void FXUEqualizer::designHighShelf (float f, float gainDb) noexcept
{
    const F4 a = sqrt4 (exp4 (F4 (gainDb) * F4 (0.115129255f)));
    F4 s, c;
    sinCos4 (F4 (dsp::twoPi) * F4 (f) / sampleRateLanes, s, c);
    highShelf.setCoefficients (BiquadDesign::highShelf (a, s, c, F4 (0.6f)));
    highShelfDesigned[0] = f;
    highShelfDesigned[1] = gainDb;
}

void FXUEqualizer::process (float* frames, int count)
{
    // Returning before the retarget keeps every ramp from being given a zero or negative length.
    if (count <= 0)
        return;

    // Retargeted once per call through the interface, over the call's frame count; the rows'
    // conversions are called by name so that they inline.
    smoothers[0].setTarget (lowCutHz (values[0]), count);
    smoothers[1].setTarget (lowShelfHz (values[1]), count);
    smoothers[2].setTarget (shelfGainDb (values[2]), count);
    smoothers[3].setTarget (highCutHz (values[3]), count);
    smoothers[4].setTarget (highShelfHz (values[4]), count);
    smoothers[5].setTarget (shelfGainDb (values[5]), count);

    // Every ramp advances exactly once per frame whether or not its section is redesigned; the
    // comparisons are exact, so a section is redesigned on every frame of a glide and stops once
    // its ramps hold still.
    for (int n = 0; n < count; ++n)
    {
        // Frames are interleaved four floats apiece and loaded as one F4, so all four lanes share
        // each section's coefficients.
        float* frame = frames + 4 * n;

        const float lowCutHz = smoothers[0].next();
        if (lowCutHz != lowCutDesigned)
            designLowCut (lowCutHz);

        const float lowShelfHz = smoothers[1].next();
        const float lowGainDb = smoothers[2].next();
        if (lowShelfHz != lowShelfDesigned[0] || lowGainDb != lowShelfDesigned[1])
            designLowShelf (lowShelfHz, lowGainDb);

        const float highShelfHz = smoothers[4].next();
        const float highGainDb = smoothers[5].next();
        if (highShelfHz != highShelfDesigned[0] || highGainDb != highShelfDesigned[1])
            designHighShelf (highShelfHz, highGainDb);

        const float highCutHz = smoothers[3].next();
        if (highCutHz != highCutDesigned)
            designHighCut (highCutHz);

        // Filtering runs low cut, low shelf, high shelf, high cut; the design order above is
        // irrelevant because each design touches only its own section.
        F4 x = F4::load (frame);
        x = lowCut.process (x);
        x = lowShelf.process (x);
        x = highShelf.process (x);
        x = highCut.process (x);
        x.store (frame);
    }
}
