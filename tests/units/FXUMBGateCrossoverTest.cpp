// The packed crossover against the plain tree it stands for: 24 scalar second-order sections per
// channel, wired band by band (low-pass pairs, high-pass pairs, all-pass groups). Every band of
// every channel must come out with the same bits, for both tangents.

#include "units/FXUMBGateCrossover.h"
#include "units/dsp/Pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
/** One scalar section, direct form II, designed with the given K. */
struct ScalarSection
{
    // a and b are the feedback coefficients, g the input scale and m the middle feed-forward tap;
    // z1 and z2 hold the last two values of w.
    float a = 0, b = 0, g = 0, m = 0, z1 = 0, z2 = 0;

    // Bilinear second-order Butterworth with damping sqrt2 K, where d = K^2 + sqrt2 K + 1. The
    // low-pass numerator is K^2 (1, 2, 1) / d and the high-pass is (1, -2, 1) / d, with g carrying
    // the scale so the taps stay 1, m, 1.
    void design (float k, bool highPass)
    {
        const float kk = k * k;
        const float damping = 2.0f * k * 0.70710677f;
        const float d = kk + damping + 1.0f;
        g = highPass ? 1.0f / d : kk / d;
        m = highPass ? -2.0f : 2.0f;
        a = 2.0f * (1.0f - kk) / d;
        b = -((kk - damping + 1.0f) / d);
    }

    float process (float x)
    {
        // Direct form II: w folds in the feedback, then y uses w and the old states, so z1 and z2
        // may shift only after y is computed.
        const float w = x + a * z1 + b * z2;
        const float y = g * (w + m * z1 + z2);
        z2 = z1;
        z1 = w;
        return y;
    }
};

// Two identical sections in series, giving a fourth-order Linkwitz-Riley branch.
struct ScalarPair
{
    ScalarSection s[2];
    void design (float k, bool highPass)    { s[0].design (k, highPass); s[1].design (k, highPass); }
    float process (float x)                 { return s[1].process (s[0].process (x)); }
};

// The low and high branches at one corner, summed, form an all-pass; it gives a band the phase
// shift of a split it did not go through.
struct ScalarGroup
{
    ScalarPair low, high;
    void design (float k)                   { low.design (k, false); high.design (k, true); }
    float process (float x)                 { return low.process (x) + high.process (x); }
};

/** The tree for one channel, in the order the bands are defined. */
struct ScalarTree
{
    ScalarPair low1, high1, low2b, high2u, low3, high3;
    ScalarGroup group2, group3a, group3b;

    void design (float k1, float k2, float k3)
    {
        low1.design (k1, false);  high1.design (k1, true);
        group2.design (k2);       low2b.design (k2, false);  high2u.design (k2, true);
        group3a.design (k3);      group3b.design (k3);       low3.design (k3, false);  high3.design (k3, true);
    }

    // Band 0 takes the low side of corner 1, then the all-passes of corners 2 and 3. Band 1 takes
    // the high side of corner 1, the low side of corner 2 and the all-pass of corner 3. Bands 2
    // and 3 split the rest at corner 3.
    void process (float x, float (&bands)[4])
    {
        bands[0] = group3a.process (group2.process (low1.process (x)));
        const float high = high1.process (x);
        bands[1] = group3b.process (low2b.process (high));
        const float upper = high2u.process (high);
        bands[2] = low3.process (upper);
        bands[3] = high3.process (upper);
    }
};

float tangent (float sampleRate, float frequency, FXUMBGateCrossover::Tangent t)
{
    if (t == FXUMBGateCrossover::Tangent::standard)
        return std::tan (dsp::pi * frequency / sampleRate);

    // fourLane mode computes K with tan4 on F4 values and takes lane 0, so its bits can differ
    // from std::tan for the same frequency.
    return tan4 (F4 (dsp::pi) * F4 (frequency) / F4 (sampleRate))[0];
}
} // namespace

TEST (FXUMBGateCrossover, EveryBandMatchesThePlainTreeBitForBit)
{
    struct Case { float rate, f1, f2, f3; FXUMBGateCrossover::Tangent tangent; };

    for (const auto& c : { Case { 44100.0f, 200.0f, 2000.0f, 6000.0f, FXUMBGateCrossover::Tangent::fourLane },
                           Case { 96000.0f, 419.6f, 1818.2f, 5015.0f, FXUMBGateCrossover::Tangent::standard } })
    {
        SCOPED_TRACE (c.rate);
        FXUMBGateCrossover packed;
        packed.design (c.rate, c.f1, c.f2, c.f3, c.tangent);
        packed.clear();

        ScalarTree left, right;
        const float k1 = tangent (c.rate, c.f1, c.tangent), k2 = tangent (c.rate, c.f2, c.tangent), k3 = tangent (c.rate, c.f3, c.tangent);
        left.design (k1, k2, k3);
        right.design (k1, k2, k3);

        std::mt19937 random (5);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

        for (int i = 0; i < 20000; ++i)
        {
            const float l = noise (random), r = noise (random);
            F4 lowBands, highBands, packedLeft, packedRight;
            // Left and right go in lanes 0 and 1, with lanes 2 and 3 zero; bandsOfEachChannel then
            // regroups the outputs per channel.
            packed.process (F4 (l, r, 0.0f, 0.0f), lowBands, highBands);
            FXUMBGateCrossover::bandsOfEachChannel (lowBands, highBands, packedLeft, packedRight);

            float expectedLeft[4], expectedRight[4];
            left.process (l, expectedLeft);
            right.process (r, expectedRight);

            for (int band = 0; band < 4; ++band)
            {
                // Exact equality means the packed sections must do the same float operations, in
                // the same order, as ScalarSection.
                ASSERT_EQ (packedLeft[band], expectedLeft[band]) << "frame " << i << ", band " << band + 1;
                ASSERT_EQ (packedRight[band], expectedRight[band]) << "frame " << i << ", band " << band + 1;
            }
        }
    }
}

TEST (FXUMBGateCrossover, LaneHelpersRegroupAndSumInOrder)
{
    const F4 left (1.0f, 2.0f, 4.0f, 8.0f), right (16.0f, 32.0f, 64.0f, 128.0f);
    const F4 sums = FXUMBGateCrossover::sumOfEach (left, right);
    // Lane 0 is 1+2+4+8 = 15 and lane 1 is 16+32+64+128 = 240. These powers of two add exactly in
    // any order.
    EXPECT_EQ (sums[0], 15.0f);
    EXPECT_EQ (sums[1], 240.0f);
    EXPECT_EQ (sums[2], 0.0f);
    EXPECT_EQ (sums[3], 0.0f);

    F4 l, r;
    // lowBands interleaves bands 1 and 2 by channel, and highBands bands 3 and 4, so left takes
    // lanes 0 and 2 of each.
    FXUMBGateCrossover::bandsOfEachChannel (F4 (1.0f, 2.0f, 3.0f, 4.0f), F4 (5.0f, 6.0f, 7.0f, 8.0f), l, r);
    EXPECT_EQ (l[0], 1.0f); EXPECT_EQ (l[1], 3.0f); EXPECT_EQ (l[2], 5.0f); EXPECT_EQ (l[3], 7.0f);
    EXPECT_EQ (r[0], 2.0f); EXPECT_EQ (r[1], 4.0f); EXPECT_EQ (r[2], 6.0f); EXPECT_EQ (r[3], 8.0f);
}
