#include "units/dsp/Biquad4.h"

void designBiquads (BiquadCoefficients4& out, const F4& sampleRate, const F4& frequency, const F4& q,
                    int firstMode, bool secondMode, const F4& gain) noexcept
{
    const F4 one (1.0f), two (2.0f);

    const F4 w0 = F4 (6.2831855f) * frequency / sampleRate;
    F4 s, c;
    sinCos4 (w0, s, c);
    const F4 alpha = s / (two * q);

    // shelves (lanes 0 and 1)
    const F4 A = sqrt4 (gain);
    const F4 ap1 = A + one, am1 = A - one;
    const F4 twoSqrtAAlpha = two * sqrt4 (A) * alpha;
    const F4 am1c = am1 * c, ap1c = ap1 * c;

    const F4 lowB0 = A * (ap1 - am1c + twoSqrtAAlpha);
    const F4 lowB1 = two * A * (am1 - ap1c);
    const F4 lowB2 = A * (ap1 - am1c - twoSqrtAAlpha);
    const F4 lowA0 = ap1 + am1c + twoSqrtAAlpha;
    const F4 lowA1 = F4 (-2.0f) * (am1 + ap1c);
    const F4 lowA2 = ap1 + am1c - twoSqrtAAlpha;

    const F4 highB0 = A * (ap1 + am1c + twoSqrtAAlpha);
    const F4 highB1 = F4 (-2.0f) * A * (am1 + ap1c);
    const F4 highB2 = A * (ap1 + am1c - twoSqrtAAlpha);
    const F4 highA0 = ap1 - am1c + twoSqrtAAlpha;
    const F4 highA1 = two * (am1 - ap1c);
    const F4 highA2 = ap1 - am1c - twoSqrtAAlpha;

    // bilinear high-pass and low-pass (lanes 2 and 3)
    const F4 k = tan4 (F4 (3.1415927f) * frequency / sampleRate);
    const F4 kk = k * k;
    const F4 hpD = one + k / q + kk;
    const F4 hpB0 = one / hpD, hpB1 = F4 (-2.0f) / hpD, hpA1 = two * (kk - one) / hpD;
    const F4 hpA2 = (one - k / q + kk) / hpD;

    const F4 cc = one / k;
    const F4 ccSquared = cc * cc;
    const F4 lpD = one + cc / q + ccSquared;
    const F4 lpB0 = one / lpD, lpB1 = two / lpD, lpA1 = two * (one - ccSquared) / lpD;
    const F4 lpA2 = (one - cc / q + ccSquared) / lpD;

    // the unity section: numerator and denominator of a Q = 1 band-pass family member, equal
    const F4 alphaUnity = s / two;
    const F4 unityA1 = F4 (-2.0f) * c / (one + alphaUnity);
    const F4 unityA2 = (one - alphaUnity) / (one + alphaUnity);

    const bool lane2Unity = firstMode != 0;
    const bool lane3Unity = secondMode;

    out.b0 = F4 ((lowB0 / lowA0)[0], (highB0 / highA0)[1], lane2Unity ? 1.0f : hpB0[2], lane3Unity ? 1.0f : lpB0[3]);
    out.b1 = F4 ((lowB1 / lowA0)[0], (highB1 / highA0)[1], lane2Unity ? unityA1[2] : hpB1[2], lane3Unity ? unityA1[3] : lpB1[3]);
    out.b2 = F4 ((lowB2 / lowA0)[0], (highB2 / highA0)[1], lane2Unity ? unityA2[2] : hpB0[2], lane3Unity ? unityA2[3] : lpB0[3]);
    out.a1 = F4 ((lowA1 / lowA0)[0], (highA1 / highA0)[1], lane2Unity ? unityA1[2] : hpA1[2], lane3Unity ? unityA1[3] : lpA1[3]);
    out.a2 = F4 ((lowA2 / lowA0)[0], (highA2 / highA0)[1], lane2Unity ? unityA2[2] : hpA2[2], lane3Unity ? unityA2[3] : lpA2[3]);
}
