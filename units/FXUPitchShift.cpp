/*
 * Shifts pitch with a delay ring. Each frame writes the high-passed input at writeIndex, while two
 * taps half a ring apart read at a fractional phase that advances by the ramped ratio per frame. A
 * ratio of 1 keeps the taps a fixed distance from the write; other ratios make them drift past it.
 * The sine window, indexed by each tap's distance from the write, fades a tap out as it crosses
 * the write point. setSampleRate sizes the ring to 20 ms and redesigns the high-pass, allocating
 * only while the unit holds its memory. process does nothing without a ring.
 */
#include "units/FXUPitchShift.h"

#include "units/dsp/Pi.h"

#include <cmath>

namespace
{
    /** The share of the full pitch range that Range opens, 0.05..1. */
    inline float rangeSpan (float range) noexcept      { return 0.95f * range + 0.05f; }

    /** A Pitch value squeezed into the span that Range opens around the centre, 0..1. */
    inline float pitchPosition (float pitch, float range) noexcept
    {
        // Range 0 leaves a span of 0.05, so Pitch 1 lands at 0.525; Range 1 leaves Pitch
        // unchanged.
        return 0.5f + (pitch - 0.5f) * rangeSpan (range);
    }

    /** The pitch shown, -100..100 % of the span. */
    inline float pitchPercent (float pitch, float range) noexcept
    {
        return (2.0f * pitchPosition (pitch, range) - 1.0f) * 100.0f;
    }

    /** The Pitch display at the factory Range (the full span); a unit follows its stored Range. */
    inline float pitchPercentAtFullRange (float x) noexcept    { return pitchPercent (x, 1.0f); }

    inline float gainDb (float x) noexcept              { return 20.0f * x - 10.0f; }
    inline float rangePercent (float x) noexcept        { return rangeSpan (x) * 100.0f; }

    constexpr UnitParameterInfo parameterRows[] {
        { "Pitch", "%",  0.5f, pitchPercentAtFullRange },
        { "Gain",  "dB", 0.5f, gainDb },
        { "Range", "%",  1.0f, rangePercent },
    };

    constexpr UnitParameterTable parameterTable { parameterRows };
}

FXUPitchShift::FXUPitchShift()
    : FXUnit (parameterTable),
      rangeTarget (parameterTable.defaultOf (2)),
      pitch (parameterTable.defaultOf (0)),
      gainValue (parameterTable.defaultOf (1))
{
    // sampleRate starts at 0, so this call always runs in full: 44000 Hz gives a ring of 880
    // frames.
    setSampleRate (44000.0f);
}

float FXUPitchShift::ratioFor (float pitchValue, float range) noexcept
{
    const float p = pitchPosition (pitchValue, range);
    // The exponent is log2 3, so p = 0, 0.5 and 1 give ratios 0.5, 1.5 / 3 + 0.5 = 1 and 2: the
    // centre plays at the original pitch.
    return 1.5f * std::pow (p, 1.5849625f) + 0.5f;
}

void FXUPitchShift::init()
{
    rangeTarget = parameterTable.defaultOf (2);

    ratio.restAt (ratioFor (parameterTable.defaultOf (0), rangeTarget), 256);
    gain.restAt (gainDb (parameterTable.defaultOf (1)), 256);
}

void FXUPitchShift::setSampleRate (float rate)
{
    if (rate == sampleRate)
        return;

    sampleRate = rate;
    const int newLength = (int) (0.02f * rate);

    if (newLength != length)
    {
        // A shorter ring must not be read at the old phase: both taps would land past its end.
        length = newLength;
        phase = 0.0f;

        // A failed allocation sets the length to 0, which makes process return at once.
        if (holdsMemory && ! allocateRing())
            length = 0;
    }

    reset();

    const float k = std::tan (dsp::pi * 45.0f / rate);
    const float d = 1.0f + 1.4142135f * k + k * k;
    b0 = F4 (1.0f / d);
    b1 = F4 (-2.0f / d);
    b2 = F4 (1.0f / d);
    a1 = F4 (2.0f * (k * k - 1.0f) / d);
    a2 = F4 ((1.0f - 1.4142135f * k + k * k) / d);
}

bool FXUPitchShift::allocateRing()
{
    // Eleven frames beyond the length are allocated; reset clears length + 10 of them.
    const auto frames = (std::size_t) length + 11;

    // A length of 0 or less is refused as well, so both buffers are released and false is
    // returned.
    if (! ring.allocate (frames) || ! window.allocate (frames) || length <= 0)
    {
        ring.release();
        window.release();
        return false;
    }

    for (int i = 0; i < length; ++i)
    {
        // sin (pi i / length) is 0 at distance 0 from the write and 1 half a ring away, so a tap
        // reading right beside the write point contributes nothing.
        const float w = std::sin (dsp::pi * (float) i / (float) length);
        F4 (w).store (window[(std::size_t) i]);
    }

    return true;
}

void FXUPitchShift::holdWorkingMemory (bool hold)
{
    holdsMemory = hold;

    if (! hold)
    {
        ring.release();
        window.release();
    }
    else if (ring.empty() && length > 0 && ! allocateRing())
    {
        // A ring that cannot be had leaves length 0, so process stays silent until a later
        // setSampleRate or hold succeeds.
        length = 0;
    }
}

void FXUPitchShift::reset()
{
    writeIndex = 0;

    if (! ring.empty())
        for (int i = 0; i < length + 10; ++i)
            ring[(std::size_t) i] = SampleFrame();

    ratio.snap();
    gain.snap();
}

float FXUPitchShift::getParameter (int index)
{
    switch (index)
    {
        case 0:  return pitch;
        case 1:  return gainValue;
        case 2:  return rangeTarget;
        default: return 0.0f;
    }
}

void FXUPitchShift::setParameter (int index, float x)
{
    switch (index)
    {
        case 0:
            pitch = x;
            ratio.setTarget (ratioFor (pitch, rangeTarget), 256);
            break;
        case 1:
            gainValue = x;
            gain.setTarget (gainDb (x), 256);
            break;
        case 2:
            rangeTarget = x;
            ratio.setTarget (ratioFor (pitch, rangeTarget), 256);
            break;
        default:
            break;
    }
}

float FXUPitchShift::convertFromNormalized (int index, float x)
{
    // The Pitch display follows the stored Range.
    if (index == 0)
        return pitchPercent (x, rangeTarget);

    return FXUnit::convertFromNormalized (index, x);
}

void FXUPitchShift::process (float* frames, int count)
{
    if (length <= 0 || ring.empty())
        return;

    const float lengthF = (float) length;
    const int halfLength = length / taps;

    for (int n = 0; n < count; ++n)
    {
        float* frame = frames + 4 * n;

        // the two taps, half a ring apart, each weighted by the window at its distance from the write
        F4 sum;

        for (int k = 0; k < taps; ++k)
        {
            float q = phase + (float) (k * halfLength);

            // phase is below the length and halfLength is at most half of it, so one subtraction
            // brings q back into the ring.
            if (q >= lengthF)
                q -= lengthF;

            const int i = (int) q;
            const float f = q - (float) i;
            const F4 a = ring[(std::size_t) i];
            // The interpolation partner wraps to frame 0 at the ring's end.
            const F4 b = ring[(std::size_t) (i + 1 == length ? 0 : i + 1)];
            // j is the tap position minus the write index, modulo the length, and selects the
            // tap's window weight.
            int j = i - writeIndex;

            if (j < 0)
                j += length;

            sum += (a + (b - a) * F4 (f)) * F4 (window[(std::size_t) j]);
        }

        phase += ratio.next();

        if (phase >= lengthF)
            phase -= lengthF;

        // 45 Hz high-pass into the ring
        const F4 x = F4::loadUnaligned (frame);
        const F4 y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        y.store (ring[(std::size_t) writeIndex]);

        const float g = gain.next();
        (sum / F4 ((float) taps) * F4 (2.2387211f) * F4 (std::exp (g * 0.115129255f))).storeUnaligned (frame);

        if (++writeIndex >= length)
            writeIndex = 0;
    }
}
