// Behaviour shared by the filter, equalizer, compressor, distortion, booster and bit crusher: derived
// values reused only where the output stays bit-identical to computing them afresh on every frame,
// and each parameter's own ramp length.

#include "tests/units/UnitChecks.h"

#include <gtest/gtest.h>

using namespace unitsignal;

namespace
{
const int toneAndDynamicsTypes[] { FXUnitType::filter, FXUnitType::equalizer, FXUnitType::compressor,
                                   FXUnitType::distortion, FXUnitType::booster, FXUnitType::bitCrush };
}

TEST (ToneAndDynamicsUnits, ReusedCoefficientsGiveBitIdenticalOutput)
{
    // The reference unit is handed its sample rate again before every frame, which discards every
    // reused value, so it computes all of them afresh each frame. Parameters move now and then, so
    // that both ramping and resting stretches are compared.
    const int n = 24000;
    const auto input = noise (n, 1.0f, 5);

    for (int type : toneAndDynamicsTypes)
    {
        auto cached = prepared (type, sampleRate);
        auto fresh = prepared (type, sampleRate);
        std::mt19937 random (17);
        std::uniform_real_distribution<float> dist (0.0f, 1.0f);

        auto moveAParameterNowAndThen = [&] (int i)
        {
            if (i % 3000 == 1000)
            {
                const int p = (int) (dist (random) * (float) cached->getNumParameters());
                const float v = dist (random);
                cached->setParameter (p, v);
                fresh->setParameter (p, v);
            }
        };

        expectKeptValuesChangeNoBits (*cached, *fresh, n,
                                      [&] (int i, float& l, float& r) { l = input[(size_t) i]; r = -0.5f * input[(size_t) i]; },
                                      [] (FXUnit& u) { u.setSampleRate (sampleRate); },
                                      moveAParameterNowAndThen);
    }
}

TEST (ToneAndDynamicsUnits, EachParameterGlidesOverItsOwnRampLength)
{
    // A unit whose parameter moves from its default while silence runs through it matches, bit for
    // bit, a unit prepared at the new value from the ramp's last frame on, and not one frame earlier.
    // Silence keeps every filter state at zero meanwhile. Values that reach their ramps inside
    // process (over the call's single frame, "0" below) are in force on the first frame.
    struct Case { int type; int index; float value; int frames; };
    const Case cases[] {
        { FXUnitType::filter, 0, 0.3f, 2048 },
        { FXUnitType::filter, 1, 1.0f, 1024 },
        { FXUnitType::filter, 2, 1.0f, 2048 },
        { FXUnitType::filter, 3, 1.0f, 2048 },
        { FXUnitType::equalizer, 0, 1.0f, 0 },
        { FXUnitType::equalizer, 2, 0.9f, 0 },
        { FXUnitType::equalizer, 4, 0.1f, 0 },
        { FXUnitType::compressor, 0, 1.0f, 0 },
        { FXUnitType::compressor, 1, 1.0f, 256 },
        { FXUnitType::compressor, 2, 1.0f, 0 },
        { FXUnitType::distortion, 0, 1.0f, 0 },
        { FXUnitType::distortion, 1, 1.0f, 0 },
        { FXUnitType::distortion, 2, 0.2f, 256 },
        { FXUnitType::booster, 0, 1.0f, 256 },
        { FXUnitType::booster, 1, 1.0f, 256 },
        { FXUnitType::booster, 2, 1.0f, 256 },
        { FXUnitType::bitCrush, 0, 0.0f, 256 },
    };

    const auto input = noise (512, 1.0f, 9);
    const auto feed = [&] (int i) { return input[(size_t) i]; };

    for (const auto& c : cases)
    {
        auto target = prepared (c.type, sampleRate, { { c.index, c.value } });
        const auto expected = runLeft (*target, (int) input.size(), feed);

        const int lastRampFrame = std::max (c.frames - 1, 0);

        for (int silentFrames : { lastRampFrame - 1, lastRampFrame })
        {
            if (silentFrames < 0)
                continue;

            auto moving = prepared (c.type, sampleRate);
            moving->setParameter (c.index, c.value);
            runLeft (*moving, silentFrames, [] (int) { return 0.0f; });
            const auto out = runLeft (*moving, (int) input.size(), feed);

            EXPECT_EQ (out == expected, silentFrames == lastRampFrame)
                << moving->getName() << " parameter " << c.index << " after " << silentFrames << " silent frames";
        }
    }
}
