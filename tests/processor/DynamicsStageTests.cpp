/*
 * Tests DynamicsStage's knee curves and its static computeGain, which turns a curve and one sample
 * into a linear gain. Each constructed curve is a hard limiter, with the ratio at the float
 * maximum and slope -1, plus a 3 dB soft knee around its threshold. curveAt copies a default
 * stage's left curve and moves its threshold. The cases check the gain table, continuity at the
 * knee edges, the output ceiling, unity gain for zero and non-finite samples, and that the
 * quietBelow shortcut matches the full path.
 */
#include "processor/DynamicsStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // One row of the gain table: threshold in dB, input sample, expected linear gain and allowed
    // error.
    struct GainCase
    {
        const char* what;
        float thresholdDb;
        float sample;
        float expectedGain;
        float tolerance;
    };

    // Works on a copy of the left curve, so the threshold can change without touching a stage.
    DynamicsStage::KneeCurve curveAt (float thresholdDb)
    {
        DynamicsStage stage;
        auto c = stage.leftCurve;
        c.setThreshold (thresholdDb);
        return c;
    }
}

TEST (DynamicsStage, ConstructedCurvesAreHardLimitersWithAThreeDecibelKnee)
{
    DynamicsStage stage;

    for (const auto* c : { &stage.fixedCurve, &stage.leftCurve, &stage.rightCurve })
    {
        // inverseRatio is a tiny positive value below 3e-39, so above the knee the output stays at
        // the threshold.
        EXPECT_EQ (c->ratio, std::numeric_limits<float>::max());
        EXPECT_EQ (c->slope, -1.0f);
        EXPECT_EQ (c->kneeWidth, 3.0f);
        EXPECT_EQ (c->halfKnee, 1.5f);
        EXPECT_EQ (c->doubleKnee, 6.0f);
        EXPECT_GT (c->inverseRatio, 0.0f);
        EXPECT_LT (c->inverseRatio, 3.0e-39f);
    }

    EXPECT_EQ (stage.fixedCurve.thresholdDb, 10.0f);
    EXPECT_EQ (stage.leftCurve.thresholdDb, 0.0f);
    EXPECT_EQ (stage.rightCurve.thresholdDb, 0.0f);
}

TEST (DynamicsStage, GainTable)
{
    const float kneeTop = std::pow (10.0f, 1.5f / 20.0f);    // +1.5 dB
    const float kneeBottom = std::pow (10.0f, -1.5f / 20.0f); // -1.5 dB

    // First row worked through: a 0 dB sample is 1.5 dB above the knee's lower edge, and -1 *
    // 1.5^2 / 6 = -0.375 dB gives a gain of 10^(-0.01875). At the upper edge the same form gives
    // -3^2 / 6 = -1.5 dB, meeting the limiter line. Above the knee the output sits at the
    // threshold, so a +20 dB sample gets 0.1.
    const GainCase cases[] = {
        { "inside the knee at 0 dB",            0.0f,  1.0f,   std::pow (10.0f, -0.01875f), 1.0e-6f },
        { "20 dB over the threshold",           0.0f,  10.0f,  0.1f,                        1.0e-6f },
        { "below the knee",                     0.0f,  0.5f,   1.0f,                        0.0f },
        { "negative sample uses its magnitude", 0.0f,  -10.0f, 0.1f,                        1.0e-6f },
        { "silence below epsilon",              0.0f,  1.0e-8f, 1.0f,                       0.0f },
        { "exactly at the lower knee edge",     0.0f,  kneeBottom, 1.0f,                    1.0e-6f },
        { "at the upper knee edge: -1.5 dB",    0.0f,  kneeTop, std::pow (10.0f, -1.5f / 20.0f), 2.0e-6f },
        { "lower threshold -10 dB, full scale", -10.0f, 1.0f,  std::pow (10.0f, -0.5f),     1.0e-6f },
        { "fixed curve +10 dB, sample 10",      10.0f, 10.0f,  std::pow (10.0f, -0.5f),     1.0e-6f },
    };

    for (const auto& c : cases)
    {
        const float g = DynamicsStage::computeGain (curveAt (c.thresholdDb), c.sample);
        EXPECT_NEAR (g, c.expectedGain, c.tolerance) << c.what;
    }
}

TEST (DynamicsStage, CurveIsContinuousAcrossBothKneeEdges)
{
    const auto curve = curveAt (0.0f);

    for (float edgeDb : { -1.5f, 1.5f })
    {
        // Output levels 0.001 dB either side of each edge must agree within 0.001, so no step
        // appears where the knee meets the straight parts.
        const float below = std::pow (10.0f, (edgeDb - 0.001f) / 20.0f);
        const float above = std::pow (10.0f, (edgeDb + 0.001f) / 20.0f);
        const float outBelow = below * DynamicsStage::computeGain (curve, below);
        const float outAbove = above * DynamicsStage::computeGain (curve, above);
        EXPECT_NEAR (outBelow, outAbove, 1.0e-3f) << "edge at " << edgeDb << " dB";
    }
}

TEST (DynamicsStage, OutputNeverExceedsTheThresholdAboveTheKnee)
{
    const auto curve = curveAt (-10.0f);
    const float threshold = std::pow (10.0f, -0.5f);

    // Levels run from 0.5 up to 10^6 in steps of x1.37. The output may exceed the -10 dB threshold
    // by at most 0.01% and must stay above zero.
    for (float level = 0.5f; level < 1.0e6f; level *= 1.37f)
    {
        const float out = level * DynamicsStage::computeGain (curve, level);
        EXPECT_LE (out, threshold * 1.0001f) << level;
        EXPECT_GT (out, 0.0f);
    }
}

TEST (DynamicsStage, NonFiniteSamplesGetUnityGain)
{
    const auto curve = curveAt (0.0f);
    // NaN, both infinities and exact zero all give a gain of exactly 1.
    EXPECT_EQ (DynamicsStage::computeGain (curve, std::numeric_limits<float>::quiet_NaN()), 1.0f);
    EXPECT_EQ (DynamicsStage::computeGain (curve, std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ (DynamicsStage::computeGain (curve, -std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ (DynamicsStage::computeGain (curve, 0.0f), 1.0f);
}

TEST (DynamicsStage, QuietSignalShortcutGivesTheSameGainsAsTheFullCurve)
{
    for (float threshold = -10.0f; threshold <= 10.0f; threshold += 0.37f)
    {
        auto fast = curveAt (threshold);
        auto full = fast;
        full.quietBelow = 0.0f;   // always the logarithm

        // Thresholds from -10 to +10 dB and levels from 10^-6 to 100 must give bit-identical gains
        // on both paths, or ASSERT_EQ stops the test.
        for (float level = 1.0e-6f; level < 100.0f; level *= 1.0007f)
        {
            ASSERT_EQ (DynamicsStage::computeGain (fast, level), DynamicsStage::computeGain (full, level))
                << "threshold " << threshold << " dB, level " << level;
        }
    }
}
