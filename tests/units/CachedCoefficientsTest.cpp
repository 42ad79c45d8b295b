// The delay, flanger and phaser keep a few derived values (the free delay time, filter
// coefficients) while their inputs stay unchanged. Forgetting them before every frame, so that
// everything is recomputed per frame, must not change a single output bit.

#include "tests/units/UnitChecks.h"
#include "tests/units/UnitInternals.h"

#include <gtest/gtest.h>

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
    constexpr int blockLength = 64;

    // Blocks of 64 frames: every fourth block leaves the parameters alone, the others move one of
    // them; a new rate half-way, prepared as the processor does it.
    auto startOfBlock = [&] (int frame)
    {
        if (frame % blockLength != 0)
            return;

        const int block = frame / blockLength;

        if (block == 200)
        {
            for (FXUnit* u : { (FXUnit*) &cached, (FXUnit*) &recomputed })
            {
                u->setSampleRate (96000.0f);
                u->reset();
                u->prepare();
            }
        }

        if (block % 4 != 0)
        {
            const int index = automated[(size_t) block % automated.size()];
            const float v = value (random);
            cached.setParameter (index, v);
            recomputed.setParameter (index, v);
        }
    };

    unitsignal::expectKeptValuesChangeNoBits (cached, recomputed, 400 * blockLength,
                                              [&] (int, float& l, float& r) { l = noise (random); r = noise (random); },
                                              [] (FXUnit& u) { Unit::Internals::forgetKeptValues (static_cast<Unit&> (u)); },
                                              startOfBlock);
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
