#include "processor/DynamicsStage.h"

#include <cfloat>
#include <cmath>

namespace
{
    constexpr float floatEpsilon = 1.1920929e-7f;
}

DynamicsStage::KneeCurve DynamicsStage::makeLimiterCurve (float thresholdDb) noexcept
{
    KneeCurve c;
    c.ratio = FLT_MAX;
    // Kept in a volatile so the tiny (subnormal) quotient is computed exactly as stored, not folded away.
    volatile float ratio = c.ratio;
    c.inverseRatio = 1.0f / ratio;
    c.slope = c.inverseRatio - 1.0f;
    c.thresholdDb = 0.0f;
    c.kneeWidth = 3.0f;
    c.halfKnee = c.kneeWidth / 2.0f;
    c.doubleKnee = 2.0f * c.kneeWidth;
    c.quietBelow = 0.0f;
    c.setThreshold (thresholdDb);
    return c;
}

void DynamicsStage::KneeCurve::updateThreshold (float newThresholdDb) noexcept
{
    thresholdDb = newThresholdDb;

    // 0.999 keeps the bound about 0.009 dB under the edge, far more than the logarithm's rounding,
    // so every sample below it would also land below the knee (gain exactly 1) the long way round.
    const float edge = powf (10.0f, (newThresholdDb - halfKnee) / 20.0f) * 0.999f;
    quietBelow = std::isfinite (edge) ? edge : 0.0f;
}

DynamicsStage::DynamicsStage() noexcept
    : fixedCurve (makeLimiterCurve (10.0f)),
      leftCurve (makeLimiterCurve (0.0f)),
      rightCurve (makeLimiterCurve (0.0f))
{
}

float DynamicsStage::computeGainAboveQuietLevel (const KneeCurve& curve, float s) noexcept
{
    const float a = std::fabs (s);

    if (! (a >= floatEpsilon))   // also catches NaN
        return 1.0f;

    const float level = 20.0f * log10f (a);

    if (! std::isfinite (level))
        return 1.0f;

    const float t = curve.thresholdDb;
    const float w = curve.halfKnee;
    float r;

    if (level < t - w)
        return 1.0f;

    if (level >= t + w)
    {
        r = curve.slope * (level - t);
    }
    else
    {
        const float q = level - t + w;
        r = curve.slope * (q * q) / curve.doubleKnee;
    }

    const float exponent = r / 20.0f;

    if (! (std::fabs (exponent) >= floatEpsilon))   // a threshold that is not finite also lands here
        return 1.0f;

    return powf (10.0f, exponent);
}
