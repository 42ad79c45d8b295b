// The delay, flanger and phaser keep a few derived values (the free delay time, filter
// coefficients) while their inputs stay unchanged. Forgetting them before every frame, so that
// everything is recomputed per frame, must not change a single output bit.

#include "tests/units/UnitInternals.h"
#include "tests/units/UnitSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace
{
template <typename Unit>
void expectCachingChangesNoBits (const std::vector<int>& automated)
{
    Unit cached, recomputed;

    for (FXUnit* u : { (FXUnit*) &cached, (FXUnit*) &recomputed })
    {
        u->init();
        u->setSampleRate (44100.0f);
        u->reset();
        u->prepare();
    }

    std::mt19937 random (9);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f), value (0.0f, 1.0f);

    juce::ScopedNoDenormals noDenormals;
    alignas (16) float a[4], b[4];
    size_t frameIndex = 0;

    for (int block = 0; block < 400; ++block)
    {
        // a new rate half-way, prepared as the processor does it
        if (block == 200)
        {
            for (FXUnit* u : { (FXUnit*) &cached, (FXUnit*) &recomputed })
            {
                u->setSampleRate (96000.0f);
                u->reset();
                u->prepare();
            }
        }

        // every fourth block leaves the parameters alone; the others move one of them
        if (block % 4 != 0)
        {
            const int index = automated[(size_t) block % automated.size()];
            const float v = value (random);
            cached.setParameter (index, v);
            recomputed.setParameter (index, v);
        }

        for (int i = 0; i < 64; ++i, ++frameIndex)
        {
            a[0] = b[0] = noise (random);
            a[1] = b[1] = noise (random);
            a[2] = b[2] = a[3] = b[3] = 0.0f;

            Unit::Internals::forgetKeptValues (recomputed);
            cached.process (a, 1);
            recomputed.process (b, 1);

            ASSERT_EQ (0, std::memcmp (a, b, sizeof (a))) << "frame " << frameIndex;
        }
    }
}

TEST (FXUDelay, KeptTimeAndFilterValuesGiveTheSameBitsAsRecomputingThemEveryFrame)
{
    expectCachingChangesNoBits<FXUDelay> ({ 0, 2, 3, 1, 5 });
}

TEST (FXUFlanger, KeptToneCoefficientsGiveTheSameBitsAsRecomputingThemEveryFrame)
{
    expectCachingChangesNoBits<FXUFlanger> ({ 3, 0, 1, 2 });
}

TEST (FXUPhaser, KeptOutputLowPassGivesTheSameBitsAsRecomputingItEveryFrame)
{
    expectCachingChangesNoBits<FXUPhaser> ({ 2, 0, 1, 3, 5 });
}
} // namespace
