// What lets the processor keep less memory without changing a bit of its sound: a unit can go
// without its working memory while idle and take it back before it runs, and no unit lets lanes 2
// and 3 carry anything (which lets long lines store stereo pairs only).

#include <gtest/gtest.h>

#include "processor/FXUnit.h"
#include "tests/units/UnitSignal.h"
#include "units/FXUnitFactory.h"
#include "units/FXUnitType.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>
#include <memory>

namespace
{
    class EveryUnitTypeInMemory : public ::testing::TestWithParam<int> {};

    /** Sets every parameter of both units to the same value, random or at either end. */
    void setSameParameters (FXUnit& a, FXUnit& b, juce::Random& random, int round)
    {
        for (int p = 0; p < a.getNumParameters(); ++p)
        {
            const float v = round % 3 == 0 ? (random.nextBool() ? 0.0f : 1.0f) : random.nextFloat();
            a.setParameter (p, v);
            b.setParameter (p, v);
        }
    }

    bool sameBits (const float* a, const float* b, int lanes)
    {
        return std::memcmp (a, b, sizeof (float) * (size_t) lanes) == 0;
    }
}

TEST_P (EveryUnitTypeInMemory, RunsBitForBitAsIfItHadHeldItsWorkingMemoryThroughout)
{
    // `held` keeps its memory; `lent` starts without it, is prepared as an idle slot unit is, and
    // takes it back before a slot switch resets it; later it lets it go and takes it again.
    juce::ScopedNoDenormals noDenormals;
    std::unique_ptr<FXUnit> held (createFXUnit (GetParam())), lent (createFXUnit (GetParam()));

    lent->holdWorkingMemory (false);
    held->init();
    lent->init();

    for (float rate : { 96000.0f, 48000.0f })
    {
        held->setSampleRate (rate);
        lent->setSampleRate (rate);
        held->prepare();
        lent->prepare();
    }

    lent->holdWorkingMemory (true);
    held->reset();
    lent->reset();

    juce::Random random (GetParam() + 100);
    alignas (16) float a[4], b[4];

    for (int round = 0; round < 6; ++round)
    {
        setSameParameters (*held, *lent, random, round);

        if (round == 3)
        {
            lent->holdWorkingMemory (false);
            lent->holdWorkingMemory (true);
            held->reset();
            lent->reset();
        }

        for (int n = 0; n < 4000; ++n)
        {
            a[0] = b[0] = (round == 2 ? 3.0f : 0.5f) * (2.0f * random.nextFloat() - 1.0f);
            a[1] = b[1] = 0.5f * (2.0f * random.nextFloat() - 1.0f);
            a[2] = a[3] = b[2] = b[3] = 0.0f;

            held->process (a, 1);
            lent->process (b, 1);
            ASSERT_TRUE (sameBits (a, b, 4)) << held->getName() << ", round " << round << ", frame " << n;
        }
    }
}

TEST_P (EveryUnitTypeInMemory, KeepsLanes2And3SilentAndOutOfTheStereoLanes)
{
    // Two units fed the same left and right, one with zeros in lanes 2 and 3 as the processor sends
    // them, one with noise there: the first must answer zeros in lanes 2 and 3, and both the same
    // bits in lanes 0 and 1.
    juce::ScopedNoDenormals noDenormals;

    for (float rate : { 44100.0f, 96000.0f })
    {
        const auto clean = unitsignal::prepared (GetParam(), rate), noisy = unitsignal::prepared (GetParam(), rate);

        juce::Random random (GetParam()), noise (99);
        alignas (16) float a[4], b[4];

        for (int round = 0; round < 5; ++round)
        {
            setSameParameters (*clean, *noisy, random, round);

            for (int n = 0; n < 4000; ++n)
            {
                a[0] = b[0] = (round == 2 ? 3.0f : 0.5f) * (2.0f * random.nextFloat() - 1.0f);
                a[1] = b[1] = 0.5f * (2.0f * random.nextFloat() - 1.0f);
                a[2] = a[3] = 0.0f;
                b[2] = 2.0f * noise.nextFloat() - 1.0f;
                b[3] = 2.0f * noise.nextFloat() - 1.0f;

                clean->process (a, 1);
                noisy->process (b, 1);
                ASSERT_TRUE (a[2] == 0.0f && a[3] == 0.0f) << clean->getName() << ", frame " << n;
                ASSERT_TRUE (sameBits (a, b, 2)) << clean->getName() << ", frame " << n;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (AllTypes, EveryUnitTypeInMemory, ::testing::Range (0, (int) FXUnitType::numTypes),
                          [] (const ::testing::TestParamInfo<int>& row)
                          {
                              return juce::String (std::unique_ptr<FXUnit> (createFXUnit (row.param))->getName())
                                         .retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").toStdString();
                          });
