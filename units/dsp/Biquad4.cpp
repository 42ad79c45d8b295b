#include "units/dsp/Biquad4.h"

#include "units/dsp/Pi.h"

void designBiquads (BiquadCoefficients4& out, const F4& sampleRate, const F4& frequency, const F4& q,
                    int firstMode, bool secondMode, const F4& gain) noexcept
{
    const F4 one (1.0f), two (2.0f);

    const F4 w0 = F4 (dsp::twoPi) * frequency / sampleRate;
    F4 s, c;
    sinCos4 (w0, s, c);
    const F4 alpha = s / (two * q);

    // which lane designs what
    const uint32_t t = 0xffffffffu;
    const uint32_t lane0Bits[4] { t, 0, 0, 0 }, lane2Bits[4] { 0, 0, t, 0 }, shelfBits[4] { t, t, 0, 0 };
    const uint32_t unityBits[4] { 0, 0, firstMode != 0 ? t : 0u, secondMode ? t : 0u };
    const F4 isLowShelf = F4::fromBits (lane0Bits), isHighPass = F4::fromBits (lane2Bits);
    const F4 isShelf = F4::fromBits (shelfBits), isUnity = F4::fromBits (unityBits);

    // shelves (lanes 0 and 1): the low shelf's terms in lane 0, the high shelf's in lane 1
    const F4 A = sqrt4 (gain);
    const F4 ap1 = A + one, am1 = A - one;
    const F4 twoSqrtAAlpha = two * sqrt4 (A) * alpha;
    const F4 am1c = am1 * c, ap1c = ap1 * c;

    const F4 shelfB0 = A * (select4 (isLowShelf, ap1 - am1c, ap1 + am1c) + twoSqrtAAlpha);
    const F4 shelfB1 = select4 (isLowShelf, two * A * (am1 - ap1c), F4 (-2.0f) * A * (am1 + ap1c));
    const F4 shelfB2 = A * (select4 (isLowShelf, ap1 - am1c, ap1 + am1c) - twoSqrtAAlpha);
    const F4 shelfA0 = select4 (isLowShelf, ap1 + am1c, ap1 - am1c) + twoSqrtAAlpha;
    const F4 shelfA1 = select4 (isLowShelf, F4 (-2.0f) * (am1 + ap1c), two * (am1 - ap1c));
    const F4 shelfA2 = select4 (isLowShelf, ap1 + am1c, ap1 - am1c) - twoSqrtAAlpha;

    // bilinear high-pass (lane 2, from K = tan (pi f / sr)) and low-pass (lane 3, from C = 1 / K):
    // the same denominator D = 1 + X / Q + X^2 with X = K or C
    const F4 k = tan4 (F4 (dsp::pi) * frequency / sampleRate);
    const F4 x = select4 (isHighPass, k, one / k);
    const F4 xx = x * x;
    const F4 d = one + x / q + xx;
    const F4 passB0 = one / d;
    const F4 passB1 = select4 (isHighPass, F4 (-2.0f), two) / d;
    const F4 passA1 = two * select4 (isHighPass, xx - one, one - xx) / d;
    const F4 passA2 = (one - x / q + xx) / d;

    // the unity section: a Q = 1 band-pass family member whose numerator equals its denominator
    const F4 alphaUnity = s / two;
    const F4 unityA1 = F4 (-2.0f) * c / (one + alphaUnity);
    const F4 unityA2 = (one - alphaUnity) / (one + alphaUnity);

    out.b0 = select4 (isShelf, shelfB0 / shelfA0, select4 (isUnity, one, passB0));
    out.b1 = select4 (isShelf, shelfB1 / shelfA0, select4 (isUnity, unityA1, passB1));
    out.b2 = select4 (isShelf, shelfB2 / shelfA0, select4 (isUnity, unityA2, passB0));
    out.a1 = select4 (isShelf, shelfA1 / shelfA0, select4 (isUnity, unityA1, passA1));
    out.a2 = select4 (isShelf, shelfA2 / shelfA0, select4 (isUnity, unityA2, passA2));
}
