#pragma once

/** Coefficient designs for Biquad4 shared by the units, four lanes at once, each lane from its own
    lane of the inputs. Pure functions: no state, no allocation, safe on the audio thread.

    The bilinear second-order sections come in two arithmetic forms, "divided" (every coefficient
    divided by the denominator) and "scaled" (every coefficient multiplied by its reciprocal). They
    describe the same filters but round differently, and the units that use each keep their output
    bit for bit, so both stay. Inputs must describe a corner strictly between 0 and half the sample
    rate for a meaningful design.
*/

#include "units/dsp/Biquad4.h"
#include "units/dsp/FourLane.h"

namespace BiquadDesign
{
    /** Cookbook low shelf. a is the amplitude at the shelf (the square root of its linear gain),
        sinW and cosW the sine and cosine of the corner (2 pi f / rate); the shelf's slope term is
        sqrt (a) sinW / slopeDivisor. */
    inline BiquadCoefficients4 lowShelf (const F4& a, const F4& sinW, const F4& cosW, const F4& slopeDivisor) noexcept
    {
        const F4 one (1.0f);
        const F4 beta = sqrt4 (a) * sinW / slopeDivisor;
        const F4 ap1 = a + one, am1 = a - one;
        const F4 a0 = ap1 + am1 * cosW + beta;

        BiquadCoefficients4 k;
        k.b0 = a * (ap1 - am1 * cosW + beta) / a0;
        k.b1 = F4 (2.0f) * a * (am1 - ap1 * cosW) / a0;
        k.b2 = a * (ap1 - am1 * cosW - beta) / a0;
        k.a1 = F4 (-2.0f) * (am1 + ap1 * cosW) / a0;
        k.a2 = (ap1 + am1 * cosW - beta) / a0;
        return k;
    }

    /** Cookbook high shelf; the arguments as for lowShelf. */
    inline BiquadCoefficients4 highShelf (const F4& a, const F4& sinW, const F4& cosW, const F4& slopeDivisor) noexcept
    {
        const F4 one (1.0f);
        const F4 beta = sqrt4 (a) * sinW / slopeDivisor;
        const F4 ap1 = a + one, am1 = a - one;
        const F4 a0 = ap1 - am1 * cosW + beta;

        BiquadCoefficients4 k;
        k.b0 = a * (ap1 + am1 * cosW + beta) / a0;
        k.b1 = F4 (-2.0f) * a * (am1 + ap1 * cosW) / a0;
        k.b2 = a * (ap1 + am1 * cosW - beta) / a0;
        k.a1 = F4 (2.0f) * (am1 - ap1 * cosW) / a0;
        k.a2 = (ap1 - am1 * cosW - beta) / a0;
        return k;
    }

    /** A divided bilinear section from its numerator, already divided by d = 1 + kOverQ + kk,
        where k = tan (pi f / rate) and kOverQ = k / Q. */
    inline BiquadCoefficients4 dividedSection (const F4& b0, const F4& b1, const F4& b2,
                                               const F4& kk, const F4& kOverQ, const F4& d) noexcept
    {
        const F4 one (1.0f);

        BiquadCoefficients4 c;
        c.b0 = b0;
        c.b1 = b1;
        c.b2 = b2;
        c.a1 = F4 (2.0f) * (kk - one) / d;
        c.a2 = (one - kOverQ + kk) / d;
        return c;
    }

    /** Bilinear second-order low-pass, divided form; k = tan (pi f / rate), kOverQ = k / Q. */
    inline BiquadCoefficients4 lowPassDivided (const F4& k, const F4& kOverQ) noexcept
    {
        const F4 kk = k * k;
        const F4 d = F4 (1.0f) + kOverQ + kk;
        const F4 b0 = kk / d;
        return dividedSection (b0, F4 (2.0f) * kk / d, b0, kk, kOverQ, d);
    }

    /** Bilinear second-order high-pass, divided form; the arguments as for lowPassDivided. */
    inline BiquadCoefficients4 highPassDivided (const F4& k, const F4& kOverQ) noexcept
    {
        const F4 kk = k * k;
        const F4 d = F4 (1.0f) + kOverQ + kk;
        const F4 b0 = F4 (1.0f) / d;
        return dividedSection (b0, F4 (-2.0f) / d, b0, kk, kOverQ, d);
    }

    /** Bilinear second-order band-pass (peak gain 1), divided form; the arguments as for lowPassDivided. */
    inline BiquadCoefficients4 bandPassDivided (const F4& k, const F4& kOverQ) noexcept
    {
        const F4 kk = k * k;
        const F4 d = F4 (1.0f) + kOverQ + kk;
        const F4 b0 = kOverQ / d;
        return dividedSection (b0, F4 (0.0f), -b0, kk, kOverQ, d);
    }

    /** Bilinear second-order low-pass, scaled form, from the cotangent c = 1 / tan (pi f / rate)
        and oneOverQ = 1 / Q. */
    inline BiquadCoefficients4 lowPassScaled (const F4& c, const F4& oneOverQ) noexcept
    {
        const F4 one (1.0f);
        const F4 cc = c * c;
        const F4 n = one / (one + c * oneOverQ + cc);

        BiquadCoefficients4 k;
        k.b0 = n;
        k.b1 = F4 (2.0f) * n;
        k.b2 = n;
        k.a1 = F4 (2.0f) * n * (one - cc);
        k.a2 = n * (one - c * oneOverQ + cc);
        return k;
    }

    /** Bilinear second-order high-pass, scaled form, from k = tan (pi f / rate) and oneOverQ = 1 / Q. */
    inline BiquadCoefficients4 highPassScaled (const F4& k, const F4& oneOverQ) noexcept
    {
        const F4 one (1.0f);
        const F4 kk = k * k;
        const F4 n = one / (one + k * oneOverQ + kk);

        BiquadCoefficients4 c;
        c.b0 = n;
        c.b1 = F4 (-2.0f) * n;
        c.b2 = n;
        c.a1 = F4 (2.0f) * n * (kk - one);
        c.a2 = n * (one - k * oneOverQ + kk);
        return c;
    }
}
