#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "units/dsp/Biquad4.h"

namespace
{
    uint32_t bitsOf (float x)       { uint32_t u; std::memcpy (&u, &x, 4); return u; }

    /** Gain in dB per lane for a sine of the given frequency, over the settled second half of one
        second of signal run through the section in every lane. */
    F4 measuredGainDb (const BiquadCoefficients4& coefficients, float frequency, float sampleRate)
    {
        Biquad4 section;
        section.setCoefficients (coefficients);

        const int total = (int) sampleRate;
        double inEnergy = 0.0, outEnergy[4] {};

        for (int n = 0; n < total; ++n)
        {
            const float x = (float) std::sin (2.0 * 3.14159265358979323846 * frequency * n / sampleRate);
            const F4 y = section.process (F4 (x));

            if (n >= total / 2)
            {
                inEnergy += (double) x * x;
                for (int l = 0; l < 4; ++l)
                    outEnergy[l] += (double) y[l] * y[l];
            }
        }

        float db[4];
        for (int l = 0; l < 4; ++l)
            db[l] = (float) (10.0 * std::log10 (outEnergy[l] / inEnergy));

        return F4 (db[0], db[1], db[2], db[3]);
    }
}

TEST (Biquad4, UnitGainShelvesAndUnitySectionsPassTheInputUnchanged)
{
    for (float frequency : { 40.0f, 1000.0f, 15000.0f })
    {
        BiquadCoefficients4 c;
        designBiquads (c, F4 (48000.0f), F4 (frequency), F4 (0.7f), 1, true, F4 (1.0f));

        for (int l = 0; l < 4; ++l)
        {
            SCOPED_TRACE ("lane " + std::to_string (l) + " at " + std::to_string (frequency) + " Hz");
            EXPECT_EQ (c.b0[l], 1.0f);
            EXPECT_EQ (bitsOf (c.b1[l]), bitsOf (c.a1[l]));
            EXPECT_EQ (bitsOf (c.b2[l]), bitsOf (c.a2[l]));
        }

        // so white noise comes out bit for bit as it went in, in all four lanes
        Biquad4 section;
        section.setCoefficients (c);
        std::mt19937 random (7);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

        for (int n = 0; n < 4800; ++n)
        {
            const F4 x (noise (random), noise (random), noise (random), noise (random));
            const F4 y = section.process (x);

            for (int l = 0; l < 4; ++l)
                ASSERT_EQ (y[l], x[l]) << "sample " << n << " lane " << l;
        }
    }
}

TEST (Biquad4, DesignedResponsesMeasuredWithSines)
{
    // lane 0: low shelf +12 dB, lane 1: high shelf +12 dB, lane 2: high-pass, lane 3: low-pass;
    // all at 1 kHz, Q 0.70710677, 48 kHz. The filters' expected stop-band figures are those of a
    // Butterworth pair at the prewarped frequency ratio tan (pi f / sr) / tan (pi f0 / sr).
    const float sampleRate = 48000.0f;
    BiquadCoefficients4 c;
    designBiquads (c, F4 (sampleRate), F4 (1000.0f), F4 (0.70710677f), 0, false, F4 (3.9810717f, 3.9810717f, 1.0f, 1.0f));

    struct Point { float frequency; float expectedDb[4]; float tolerance; };
    const Point points[] {
        { 30.0f,    { 12.0f,  0.0f, -60.9f, 0.0f },   0.3f },
        { 1000.0f,  { 6.0f,   6.0f, -3.01f, -3.01f }, 0.05f },   // shelves at half their gain, filters at -3 dB
        { 10000.0f, { 0.0f,  12.0f,  0.0f,  -42.74f }, 0.3f },  // the bilinear map steepens the top octaves
    };

    for (const auto& p : points)
    {
        const F4 db = measuredGainDb (c, p.frequency, sampleRate);

        for (int l = 0; l < 4; ++l)
            EXPECT_NEAR (db[l], p.expectedDb[l], p.tolerance) << "lane " << l << " at " << p.frequency << " Hz";
    }

    // second-order slopes: an octave further from the corner costs about 12 dB
    const F4 lowOctave = measuredGainDb (c, 125.0f, sampleRate), lowerOctave = measuredGainDb (c, 62.5f, sampleRate);
    EXPECT_NEAR (lowOctave[2] - lowerOctave[2], 12.0f, 0.2f);
}

TEST (Biquad4, ShelfCutsAndTheUnityModesAreIndependentPerLane)
{
    // a -12 dB low shelf beside a high-pass that is switched to the unity section and a low-pass
    const float sampleRate = 44100.0f;
    BiquadCoefficients4 c;
    designBiquads (c, F4 (sampleRate), F4 (200.0f, 4000.0f, 500.0f, 2000.0f), F4 (0.70710677f), 5, false,
                   F4 (0.25118864f, 0.25118864f, 9.0f, 9.0f));

    const F4 low = measuredGainDb (c, 40.0f, sampleRate);
    const F4 high = measuredGainDb (c, 16000.0f, sampleRate);

    EXPECT_NEAR (low[0], -12.0f, 0.3f);
    EXPECT_NEAR (high[0], 0.0f, 0.1f);
    EXPECT_NEAR (low[1], 0.0f, 0.1f);
    EXPECT_NEAR (high[1], -12.0f, 0.3f);
    EXPECT_NEAR (low[2], 0.0f, 1.0e-4f);      // unity section: gain 9 ignored
    EXPECT_NEAR (high[2], 0.0f, 1.0e-4f);
    EXPECT_NEAR (low[3], 0.0f, 0.1f);
    EXPECT_LT (high[3], -35.0f);
}

TEST (Biquad4, ResetClearsTheStateButKeepsTheCoefficients)
{
    BiquadCoefficients4 c;
    designBiquads (c, F4 (48000.0f), F4 (500.0f), F4 (2.0f), 0, false, F4 (2.0f));

    Biquad4 section;
    section.setCoefficients (c);
    const F4 first = section.process (F4 (1.0f));
    section.process (F4 (-0.3f));
    section.reset();

    EXPECT_EQ (section.z1[0], 0.0f);
    EXPECT_EQ (section.z2[3], 0.0f);
    EXPECT_EQ (section.b0[1], c.b0[1]);

    const F4 again = section.process (F4 (1.0f));
    for (int l = 0; l < 4; ++l)
        EXPECT_EQ (again[l], first[l]);
}
