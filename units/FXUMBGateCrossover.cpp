/*
 * Designs and clears the gate crossover's filter sections. design fills sections 0 to 11 in pairs
 * of identical sections, and each pair holds shared a and b terms plus a per-lane gain g and a
 * signed m. That lets one F4 pass act as a low-pass in some lanes and a high-pass in the others.
 * clear resets the sections' state without touching their coefficients.
 */
#include "units/FXUMBGateCrossover.h"

#include "units/dsp/Pi.h"

#include <cmath>

void FXUMBGateCrossover::designPair (int first, float sampleRate, float frequency, Tangent tangent,
                                     bool lowLanesHighPass, bool highLanesHighPass) noexcept
{
    // At f = fs / 4, k = 1, d = 2 + √2 ≈ 3.414, both gains ≈ 0.293, a = 0 and b ≈ -0.172.
    const F4 k = tangent == Tangent::standard ? F4 (std::tan (dsp::pi * frequency / sampleRate))
                                              : tan4 (F4 (dsp::pi) * F4 (frequency) / F4 (sampleRate));
    const F4 kk = k * k;
    const F4 damping = F4 (2.0f) * k * F4 (0.70710677f);
    const F4 d = kk + damping + F4 (1.0f);

    // Butterworth: low-pass G = K^2 / D, M = 2; high-pass G = 1 / D, M = -2; both share A and B
    const F4 lowG = kk / d, highG = F4 (1.0f) / d;
    const F4 a = F4 (2.0f) * (F4 (1.0f) - kk) / d;
    const F4 b = -((kk - damping + F4 (1.0f)) / d);

    const F4 lowHalf = lowHalfMask();
    // lowHalfMask selects the lanes that follow the first flag; pair 0, for example, is low-pass
    // in those lanes and high-pass in the rest, both at f1.
    const F4 g = select4 (lowHalf, lowLanesHighPass ? highG : lowG, highLanesHighPass ? highG : lowG);
    const F4 m = select4 (lowHalf, F4 (lowLanesHighPass ? -2.0f : 2.0f), F4 (highLanesHighPass ? -2.0f : 2.0f));

    for (int i = first; i < first + 2; ++i)
    {
        sections[i].a = a;
        sections[i].b = b;
        sections[i].g = g;
        sections[i].m = m;
    }
}

void FXUMBGateCrossover::design (float sampleRate, float f1, float f2, float f3, Tangent tangent) noexcept
{
    designPair (0, sampleRate, f1, tangent, false, true);
    designPair (2, sampleRate, f2, tangent, false, false);
    designPair (4, sampleRate, f2, tangent, true, true);
    designPair (6, sampleRate, f3, tangent, false, false);
    designPair (8, sampleRate, f3, tangent, true, true);
    designPair (10, sampleRate, f3, tangent, false, true);
}

// Only the z1 and z2 state is zeroed; the coefficients set by design stay in place.
void FXUMBGateCrossover::clear() noexcept
{
    for (auto& s : sections)
    {
        s.z1 = F4();
        s.z2 = F4();
    }
}
