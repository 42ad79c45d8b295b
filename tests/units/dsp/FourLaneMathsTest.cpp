#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "tests/units/dsp/FourLaneOpTable.h"
#include "units/dsp/SIMDConstants.h"

void evaluateFourLaneOpPlainForm (int op, const float* a, const float* b, const float* c, float* out, int count);

namespace
{
    uint32_t bitsOf (float x)           { uint32_t u; std::memcpy (&u, &x, 4); return u; }
    float floatOf (uint32_t u)          { float x; std::memcpy (&x, &u, 4); return x; }

    float lane0 (const F4& x)           { return x[0]; }

    /** The distance of a single-precision result from a double-precision reference, in units of
        the last place of the reference rounded to single precision. */
    double ulpError (float result, double reference)
    {
        const float rounded = (float) reference;
        const float magnitude = std::fabs (rounded);
        const float next = std::nextafter (magnitude, std::numeric_limits<float>::infinity());
        const double ulp = magnitude == 0.0f ? (double) std::numeric_limits<float>::denorm_min()
                                             : (double) next - (double) magnitude;
        return std::fabs ((double) result - reference) / ulp;
    }

    struct AccuracyCase
    {
        const char* name;
        std::function<F4 (const F4&)> fourLane;
        std::function<double (double)> reference;
        float from, to;
        bool logarithmicSpacing;        // spaced evenly in magnitude (for log over all normal floats)
        double maxUlp;                  // allowed error in ulp of the result
        double absoluteFloor;           // references below this magnitude are judged by absolute error
    };

    /** Largest ulp error over `points` arguments spread over the case's range, plus the argument
        where it occurs. */
    std::pair<double, float> measureMaxUlp (const AccuracyCase& c, int points)
    {
        double worst = 0.0;
        float worstAt = c.from;
        alignas (16) float in[4], out[4];

        for (int i = 0; i < points; i += 4)
        {
            for (int l = 0; l < 4; ++l)
            {
                const double t = (double) (i + l) / (double) (points - 1);
                in[l] = c.logarithmicSpacing ? (float) std::exp (std::log ((double) c.from) + t * (std::log ((double) c.to) - std::log ((double) c.from)))
                                             : (float) ((double) c.from + t * ((double) c.to - (double) c.from));
            }

            c.fourLane (F4::load (in)).store (out);

            for (int l = 0; l < 4; ++l)
            {
                const double ref = c.reference ((double) in[l]);
                const double err = std::fabs (ref) < c.absoluteFloor
                                       ? std::fabs ((double) out[l] - ref) / (c.absoluteFloor * std::numeric_limits<float>::epsilon())
                                       : ulpError (out[l], ref);
                if (err > worst)
                {
                    worst = err;
                    worstAt = in[l];
                }
            }
        }

        return { worst, worstAt };
    }
}

//==============================================================================
TEST (FourLaneMaths, MatchesTheCLibraryWithinAFewUlpOverTheirRanges)
{
    const double pi = 3.14159265358979323846;

    // Near the zeros of sine, cosine and the small-argument end of the logarithm, the relative error
    // of any single-precision argument reduction grows without bound; there the error is judged
    // against the absolute floor instead (in ulp of that floor).
    const AccuracyCase cases[] {
        { "exp",           exp4, [] (double x) { return std::exp (x); },  -87.0f, 88.3f, false, 3.0, 0.0 },
        { "exp near 0",    exp4, [] (double x) { return std::exp (x); },   -1.0f,  1.0f,  false, 2.0, 0.0 },
        { "log",           log4, [] (double x) { return std::log (x); },   1.2e-38f, 3.0e38f, true, 3.0, 0.0 },
        { "log near 1",    log4, [] (double x) { return std::log (x); },    0.5f, 2.0f,   false, 3.0, 0.0 },
        { "sin",           sin4, [] (double x) { return std::sin (x); },   (float) -2.0 * (float) pi, (float) 2.0 * (float) pi, false, 3.0, 1.0 / 64.0 },
        { "sin wide",      sin4, [] (double x) { return std::sin (x); },   -8192.0f, 8192.0f, false, 4.0, 1.0 / 64.0 },
        { "cos",           cos4, [] (double x) { return std::cos (x); },   (float) -2.0 * (float) pi, (float) 2.0 * (float) pi, false, 3.0, 1.0 / 64.0 },
        { "cos wide",      cos4, [] (double x) { return std::cos (x); },   -8192.0f, 8192.0f, false, 4.0, 1.0 / 64.0 },
        { "tan",           tan4, [] (double x) { return std::tan (x); },   -1.5f, 1.5f,   false, 4.0, 1.0 / 64.0 },
        // rounding dB * 0.115129255 to single precision costs up to |dB * 0.115| / 2 ulp on its own
        { "dB to gain",    decibelsToGain4, [] (double x) { return std::pow (10.0, x / 20.0); }, -120.0f, 40.0f, false, 10.0, 0.0 },
        { "gain to dB",    gainToDecibels4, [] (double x) { return 20.0 * std::log10 (x); }, 1.0e-6f, 100.0f, true, 4.0, 1.0 / 64.0 },
    };

    for (const auto& c : cases)
    {
        const auto [worst, at] = measureMaxUlp (c, 2000000);
        std::printf ("  %-12s max error %.2f ulp (at %.9g)\n", c.name, worst, (double) at);
        EXPECT_LE (worst, c.maxUlp) << c.name << " at " << at;
    }
}

TEST (FourLaneMaths, EdgeValues)
{
    // exp: 1 at 0; clamped at +-88.3762626647949, where it stays finite at the top and is exactly 0 at the bottom
    EXPECT_EQ (lane0 (exp4 (F4 (0.0f))), 1.0f);
    EXPECT_EQ (bitsOf (lane0 (exp4 (F4 (88.5f)))), bitsOf (lane0 (exp4 (F4 (88.3762626647949f)))));
    EXPECT_EQ (bitsOf (lane0 (exp4 (F4 (1.0e30f)))), bitsOf (lane0 (exp4 (F4 (88.3762626647949f)))));
    EXPECT_TRUE (std::isfinite (lane0 (exp4 (F4 (88.3762626647949f)))));
    EXPECT_NEAR (lane0 (exp4 (F4 (88.3762626647949f))) / 2.4061436e38f, 1.0f, 1.0e-6f);
    EXPECT_EQ (bitsOf (lane0 (exp4 (F4 (-100.0f)))), bitsOf (lane0 (exp4 (F4 (-88.3762626647949f)))));
    EXPECT_EQ (lane0 (exp4 (F4 (-100.0f))), 0.0f);
    EXPECT_EQ (lane0 (exp4 (F4 (-std::numeric_limits<float>::infinity()))), 0.0f);
    EXPECT_TRUE (std::isfinite (lane0 (exp4 (F4 (std::numeric_limits<float>::quiet_NaN())))));

    // log: 0 at 1; zero, negative and NaN arguments are raised to the smallest normal float
    EXPECT_EQ (lane0 (log4 (F4 (1.0f))), 0.0f);
    const float logOfSmallest = lane0 (log4 (F4 (1.17549435e-38f)));
    EXPECT_EQ (bitsOf (lane0 (log4 (F4 (0.0f)))), bitsOf (logOfSmallest));
    EXPECT_EQ (bitsOf (lane0 (log4 (F4 (-5.0f)))), bitsOf (logOfSmallest));
    EXPECT_EQ (bitsOf (lane0 (log4 (F4 (std::numeric_limits<float>::quiet_NaN())))), bitsOf (logOfSmallest));
    EXPECT_NEAR (logOfSmallest, -87.336544750553f, 1.0e-4f);

    // the NaN variant: every bit set in the lanes whose input is <= 0, the plain log elsewhere
    const F4 nanVariant = logOrNaN4 (F4 (0.0f, -1.0f, 2.0f, -0.0f));
    EXPECT_EQ (bitsOf (nanVariant[0]), 0xffffffffu);
    EXPECT_EQ (bitsOf (nanVariant[1]), 0xffffffffu);
    EXPECT_EQ (bitsOf (nanVariant[2]), bitsOf (lane0 (log4 (F4 (2.0f)))));
    EXPECT_EQ (bitsOf (nanVariant[3]), 0xffffffffu);

    // sine and cosine at 0, pi/2, pi, -pi/2 (all four in one call: lanes are independent)
    const F4 angles (0.0f, 1.5707964f, 3.1415927f, -1.5707964f);
    const F4 s = sin4 (angles), c = cos4 (angles);
    const float expectedSin[] { 0.0f, 1.0f, 0.0f, -1.0f }, expectedCos[] { 1.0f, 0.0f, -1.0f, 0.0f };

    for (int l = 0; l < 4; ++l)
    {
        EXPECT_NEAR (s[l], expectedSin[l], 1.0e-7f) << "lane " << l;
        EXPECT_NEAR (c[l], expectedCos[l], 1.0e-7f) << "lane " << l;
    }

    EXPECT_EQ (s[0], 0.0f);
    EXPECT_EQ (c[0], 1.0f);
    EXPECT_NEAR (lane0 (tan4 (F4 (0.78539819f))), 1.0f, 2.0e-7f);
    EXPECT_EQ (bitsOf (lane0 (tan4 (F4 (0.78539819f)))), bitsOf (lane0 (sin4 (F4 (0.78539819f)) / cos4 (F4 (0.78539819f)))));
}

TEST (FourLaneMaths, LanesAreIndependent)
{
    // every lane of a mixed frame gives what that value gives in all four lanes
    const float values[] { 0.3f, -2.7f, 41.0f, 1.0e-3f, 5.5f, -0.0f, 700.0f, 3.0e-30f };

    for (int start = 0; start < 8; start += 4)
    {
        const F4 mixed (values[start], values[start + 1], values[start + 2], values[start + 3]);

        for (int l = 0; l < 4; ++l)
        {
            const F4 uniform (values[start + l]);
            EXPECT_EQ (bitsOf (exp4 (mixed)[l]), bitsOf (lane0 (exp4 (uniform))));
            EXPECT_EQ (bitsOf (log4 (mixed)[l]), bitsOf (lane0 (log4 (uniform))));
            EXPECT_EQ (bitsOf (sin4 (mixed)[l]), bitsOf (lane0 (sin4 (uniform))));
            EXPECT_EQ (bitsOf (cos4 (mixed)[l]), bitsOf (lane0 (cos4 (uniform))));
        }
    }
}

TEST (FourLaneMaths, SineAndCosineSignsAcrossAllOctants)
{
    // one value in the middle of each octant over two turns, both signs
    for (int k = -16; k < 16; ++k)
    {
        const double x = (k + 0.5) * 3.14159265358979323846 / 4.0;
        const float xf = (float) x;
        EXPECT_NEAR (lane0 (sin4 (F4 (xf))), std::sin ((double) xf), 2.0e-7) << "x = " << x;
        EXPECT_NEAR (lane0 (cos4 (F4 (xf))), std::cos ((double) xf), 2.0e-7) << "x = " << x;
    }
}

TEST (FourLaneMaths, LaneHelpers)
{
    const F4 a (1.5f, -1.5f, -0.0f, 2.0f), b (1.5f, 3.0f, 0.0f, -7.0f);

    EXPECT_EQ (laneSigns4 (a == b), 0b0101);   // -0 == +0
    EXPECT_EQ (laneSigns4 (a != b), 0b1010);
    EXPECT_EQ (laneSigns4 (a < b), 0b0010);
    EXPECT_EQ (laneSigns4 (a >= b), 0b1101);
    EXPECT_TRUE (anyLane4 (a > b));
    EXPECT_FALSE (allLanes4 (a > b));
    EXPECT_TRUE (allLanes4 (a == a));

    const F4 picked = select4 (a < b, F4 (10.0f), F4 (20.0f));
    EXPECT_EQ (picked[0], 20.0f);
    EXPECT_EQ (picked[1], 10.0f);

    const F4 t = trunc4 (F4 (2.7f, -2.7f, -0.5f, 8388607.5f));
    EXPECT_EQ (t[0], 2.0f);
    EXPECT_EQ (t[1], -2.0f);
    EXPECT_EQ (t[2], 0.0f);
    EXPECT_EQ (t[3], 8388607.0f);

    const F4 f = floor4 (F4 (2.7f, -2.7f, -3.0f, -0.25f));
    EXPECT_EQ (f[0], 2.0f);
    EXPECT_EQ (f[1], -3.0f);
    EXPECT_EQ (f[2], -3.0f);
    EXPECT_EQ (f[3], -1.0f);

    EXPECT_EQ (bitsOf (abs4 (F4 (-0.0f))[0]), 0u);
    EXPECT_EQ (abs4 (F4 (-3.0f))[0], 3.0f);
    EXPECT_EQ (bitsOf ((-F4 (0.0f))[0]), 0x80000000u);
    EXPECT_EQ (sqrt4 (F4 (2.0f))[0], std::sqrt (2.0f));

    // min and max give their second argument when either lane is NaN, which the clamps rely on
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (min4 (F4 (nan), F4 (1.0f))[0], 1.0f);
    EXPECT_EQ (max4 (F4 (nan), F4 (1.0f))[0], 1.0f);

    // frames convert both ways
    SampleFrame frame { { 1.0f, 2.0f, 3.0f, 4.0f } };
    const F4 fromFrame = frame;
    EXPECT_EQ (fromFrame[3], 4.0f);
    const SampleFrame back = (fromFrame * F4 (2.0f)).toFrame();
    EXPECT_EQ (back.lanes[2], 6.0f);

    F4 lanes;
    lanes.setLane (2, 9.0f);
    EXPECT_EQ (lanes[2], 9.0f);
    EXPECT_EQ (lanes[1], 0.0f);
}

TEST (FourLaneMaths, DecibelConversionsAndConstants)
{
    const SIMDConstants& k = simdConstants;
    const float expected[] { 0.0f, 0.2f, 0.5f, 1.0f, -1.0f, 2.0f, -2.0f, 10.0f, 20.0f, 3.1415927f, 0.70710677f, 0.000001f };
    const SampleFrame* entries[] { &k.zero, &k.pointTwo, &k.half, &k.one, &k.minusOne, &k.two, &k.minusTwo,
                                   &k.ten, &k.twenty, &k.pi, &k.sqrtHalf, &k.millionth };

    for (size_t i = 0; i < sizeof (entries) / sizeof (entries[0]); ++i)
        for (int l = 0; l < 4; ++l)
            EXPECT_EQ (entries[i]->lanes[l], expected[i]) << "entry " << i + 1 << " lane " << l;

    // the table order: ln 10 first, then the literals in sequence
    EXPECT_EQ ((const void*) &k.ln10, (const void*) &k);
    EXPECT_EQ (&k.zero - &k.ln10, 1);
    EXPECT_EQ (&k.millionth - &k.ln10, 12);

    for (int l = 0; l < 4; ++l)
        EXPECT_EQ (bitsOf (k.ln10.lanes[l]), bitsOf (lane0 (log4 (F4 (10.0f)))));

    EXPECT_NEAR (k.ln10.lanes[0], 2.302585093f, 3.0e-7f);

    EXPECT_NEAR (lane0 (decibelsToGain4 (F4 (20.0f))), 10.0f, 1.0e-5f);
    EXPECT_NEAR (lane0 (decibelsToGain4 (F4 (-6.0206f))), 0.5f, 1.0e-6f);
    EXPECT_EQ (lane0 (decibelsToGain4 (F4 (0.0f))), 1.0f);
    EXPECT_NEAR (lane0 (gainToDecibels4 (F4 (10.0f))), 20.0f, 1.0e-5f);
    EXPECT_NEAR (lane0 (gainToDecibels4 (F4 (0.5f))), -6.0206f, 1.0e-4f);
    EXPECT_TRUE (std::isfinite (lane0 (gainToDecibels4 (F4 (0.0f)))));
}

TEST (FourLaneMaths, OnePoleCoefficientGivesItsTimeConstant)
{
    // a follower driven by a unit step reaches 1 - 1/e after t * sampleRate samples
    const float sampleRate = 48000.0f;

    for (float seconds : { 0.001f, 0.01f, 0.2f })
    {
        const float c = onePoleCoefficient (seconds, sampleRate);
        const int steps = (int) std::lround (seconds * sampleRate);
        float state = 0.0f;

        for (int i = 0; i < steps; ++i)
            state += c * (1.0f - state);

        EXPECT_NEAR (state, 1.0f - std::exp (-1.0f), 1.0e-4f) << seconds << " s";
    }

    EXPECT_EQ (onePoleCoefficient (0.0f, 48000.0f), 1.0f);
    EXPECT_EQ (onePoleCoefficient4 (F4 (0.01f, 0.1f, 1.0f, 0.0f), F4 (48000.0f))[3], 1.0f);
}

//==============================================================================
TEST (FourLaneMaths, PlainFormIsBitIdenticalToTheVectorForm)
{
    // random bit patterns (all classes of float) plus dense sweeps over the functions' working ranges
    std::mt19937 random (20260501);
    std::uniform_real_distribution<float> wide (-100.0f, 100.0f);
    const int count = 1 << 18;

    std::vector<float> a ((size_t) count), b ((size_t) count), c ((size_t) count);

    for (int i = 0; i < count; ++i)
    {
        switch (i % 4)
        {
            case 0:  a[(size_t) i] = floatOf ((uint32_t) random()); b[(size_t) i] = floatOf ((uint32_t) random()); break;
            case 1:  a[(size_t) i] = wide (random); b[(size_t) i] = wide (random); break;
            case 2:  a[(size_t) i] = -9000.0f + 18000.0f * (float) i / (float) count; b[(size_t) i] = wide (random); break;
            default: a[(size_t) i] = (float) (i / 4 % 64) * 0.5f - 16.0f; b[(size_t) i] = (float) (i / 256 % 64) * 0.5f - 16.0f; break;
        }

        c[(size_t) i] = wide (random);
    }

    std::vector<float> vectorOut ((size_t) count), plainOut ((size_t) count);

    for (int op = 0; op < (int) FourLaneOp::count; ++op)
    {
        evaluateFourLaneOpOverArrays ((FourLaneOp) op, a.data(), b.data(), c.data(), vectorOut.data(), count);
        evaluateFourLaneOpPlainForm (op, a.data(), b.data(), c.data(), plainOut.data(), count);

        int mismatches = 0;

        for (size_t i = 0; i < (size_t) count; ++i)
        {
            const bool bothNaN = std::isnan (vectorOut[i]) && std::isnan (plainOut[i]);

            if (! bothNaN && bitsOf (vectorOut[i]) != bitsOf (plainOut[i]) && mismatches++ < 3)
                ADD_FAILURE() << fourLaneOpNames[op] << " (" << a[i] << ", " << b[i] << ", " << c[i] << "): vector "
                              << vectorOut[i] << ", plain " << plainOut[i];
        }

        EXPECT_EQ (mismatches, 0) << fourLaneOpNames[op];
    }
}
