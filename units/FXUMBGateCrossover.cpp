#include "units/FXUMBGateCrossover.h"

#include <cmath>

namespace
{
F4 tangentOf (float sampleRate, float frequency, FXUMBGateCrossover::Tangent tangent) noexcept
{
    if (tangent == FXUMBGateCrossover::Tangent::standard)
        return F4 (std::tan (3.1415927f * frequency / sampleRate));

    return tan4 (F4 (3.1415927f) * F4 (frequency) / F4 (sampleRate));
}
} // namespace

void FXUMBGateCrossover::designLowPass (int first, int count, float sampleRate, float frequency, Tangent tangent) noexcept
{
    const F4 k = tangentOf (sampleRate, frequency, tangent);
    const F4 kk = k * k;
    const F4 damping = F4 (2.0f) * k * F4 (0.70710677f);
    const F4 d = kk + damping + F4 (1.0f);

    for (int i = first; i < first + count; ++i)
    {
        auto& s = sections[i];
        s.g = kk / d;
        s.m = F4 (2.0f);
        s.a = F4 (2.0f) * (F4 (1.0f) - kk) / d;
        s.b = -((kk - damping + F4 (1.0f)) / d);
    }
}

void FXUMBGateCrossover::designHighPass (int first, int count, float sampleRate, float frequency, Tangent tangent) noexcept
{
    const F4 k = tangentOf (sampleRate, frequency, tangent);
    const F4 kk = k * k;
    const F4 damping = F4 (2.0f) * k * F4 (0.70710677f);
    const F4 d = kk + damping + F4 (1.0f);

    for (int i = first; i < first + count; ++i)
    {
        auto& s = sections[i];
        s.g = F4 (1.0f) / d;
        s.m = F4 (-2.0f);
        s.a = F4 (2.0f) * (F4 (1.0f) - kk) / d;
        s.b = -((kk - damping + F4 (1.0f)) / d);
    }
}

void FXUMBGateCrossover::design (float sampleRate, float f1, float f2, float f3, Tangent tangent) noexcept
{
    designLowPass (0, 2, sampleRate, f1, tangent);
    designLowPass (2, 2, sampleRate, f2, tangent);   designHighPass (4, 2, sampleRate, f2, tangent);
    designLowPass (6, 2, sampleRate, f3, tangent);   designHighPass (8, 2, sampleRate, f3, tangent);
    designHighPass (10, 2, sampleRate, f1, tangent);
    designLowPass (12, 2, sampleRate, f2, tangent);
    designLowPass (14, 2, sampleRate, f3, tangent);  designHighPass (16, 2, sampleRate, f3, tangent);
    designHighPass (18, 2, sampleRate, f2, tangent);
    designLowPass (20, 2, sampleRate, f3, tangent);
    designHighPass (22, 2, sampleRate, f3, tangent);
}

void FXUMBGateCrossover::clear() noexcept
{
    for (auto& s : sections)
    {
        s.z1 = F4();
        s.z2 = F4();
    }
}
