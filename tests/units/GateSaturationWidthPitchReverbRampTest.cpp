// The processor hands every parameter to the active unit at every block, mostly unchanged. For the
// multiband gate, tape saturation, stereo width, pitch shifter and reverb, a value handed again
// must never restart a ramp: a unit given its new settings once and one given them again at every
// 64-frame block must produce the same bits.

#include "tests/units/UnitSignal.h"

#include "units/FXUnitType.h"

#include <gtest/gtest.h>

using namespace unitsignal;

TEST (GateSaturationWidthPitchReverbRamps, RepeatingAnUnchangedValueNeverRestartsARamp)
{
    juce::ScopedNoDenormals noDenormals;
    const auto input = stereoNoise (4096, 0.5f, 21);

    struct Case { int type; std::vector<float> settings; };

    for (const auto& c : { Case { FXUnitType::multibandGate,  { 0.7f, 0.8f, 0.75f, 0.9f, 0.6f } },
                           Case { FXUnitType::tapeSaturation, { 0.9f, 0.3f, 0.2f, 0.1f, 0.6f } },
                           Case { FXUnitType::stereoWidth,    { 0.9f, 0.3f, 0.0f, 1.0f } },
                           Case { FXUnitType::pitchShift,     { 0.8f, 0.9f, 0.4f } },
                           Case { FXUnitType::reverb,         { 0.9f, 0.2f, 0.8f, 0.6f } } })
    {
        auto once = prepared (c.type, 48000.0f);
        auto everyBlock = prepared (c.type, 48000.0f);
        SCOPED_TRACE (once->getName());

        auto apply = [&] (FXUnit& u)
        {
            for (size_t i = 0; i < c.settings.size(); ++i)
                u.setParameter ((int) i, c.settings[i]);
        };

        apply (*once);
        const auto expected = run (*once, (int) input.size(), from (input));

        alignas (16) float frame[4];

        for (size_t i = 0; i < input.size(); ++i)
        {
            if (i % 64 == 0)
                apply (*everyBlock);

            frame[0] = input[i].first;
            frame[1] = input[i].second;
            frame[2] = frame[3] = 0.0f;
            everyBlock->process (frame, 1);

            ASSERT_EQ (frame[0], expected.left[i]) << "frame " << i;
            ASSERT_EQ (frame[1], expected.right[i]) << "frame " << i;
        }

        // and each value reads back as it was given (the width's switches are given as 0 and 1)
        for (size_t i = 0; i < c.settings.size(); ++i)
            EXPECT_FLOAT_EQ (everyBlock->getParameter ((int) i), c.settings[i]);
    }
}
