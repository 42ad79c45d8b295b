/*
 * Checks the distortion unit. On a processor, the rack at index 1 gets units with option 0 set,
 * and their full-scale Drive converts to 10 instead of 100. The test shows that such a unit
 * matches another rack's unit at Drive 0.1, bit for bit. It also checks that output stays finite
 * and within 1.2 for every setting tried, that Output 0 is exact silence, and that more Drive
 * raises a quiet tone's fundamental and its third harmonic.
 */
#include "tests/units/UnitChecks.h"
#include "tests/support/ProcessorInternals.h"

#include "processor/FXRack.h"
#include "processor/PivrelAudioProcessor.h"
#include "tests/support/TemporaryFolders.h"

#include <gtest/gtest.h>

using namespace unitsignal;

namespace
{
enum { drive = 0, tone = 1, output = 2 };

/** Prepares a rack's unit as the processor would and runs noise through it. */
std::vector<float> runNoise (FXUnit& unit, const std::vector<std::pair<int, float>>& parameters, const std::vector<float>& input)
{
    for (const auto& p : parameters)
        unit.setParameter (p.first, p.second);

    unit.setSampleRate (sampleRate);
    unit.reset();
    unit.prepare();
    return runLeft (unit, (int) input.size(), [&] (int i) { return input[(size_t) i]; });
}
}

TEST (FXUDistortion, LoopRackDriveIsATenthOfThePreRacks)
{
    ScopedTemporaryDataFolders folders;
    PivrelAudioProcessor processor;

    // Every slot's distortion unit is checked, not only the one in slot 2 used below.
    for (int s = 0; s < PivrelAudioProcessor::numSlotsPerRack; ++s)
    {
        EXPECT_FALSE (ProcessorInternals::rack (processor, 0).unit (s, FXUnitType::distortion)->getParameterOption (0)) << s;
        EXPECT_TRUE (ProcessorInternals::rack (processor, 1).unit (s, FXUnitType::distortion)->getParameterOption (0)) << s;
        EXPECT_FALSE (ProcessorInternals::rack (processor, 2).unit (s, FXUnitType::distortion)->getParameterOption (0)) << s;
    }

    auto& loop = *ProcessorInternals::rack (processor, 1).unit (2, FXUnitType::distortion);
    auto& pre = *ProcessorInternals::rack (processor, 0).unit (2, FXUnitType::distortion);
    EXPECT_FLOAT_EQ (loop.convertFromNormalized (drive, 1.0f), 10.0f);
    EXPECT_FLOAT_EQ (pre.convertFromNormalized (drive, 1.0f), 100.0f);

    const auto input = noise (24000, 3.16f);
    const auto loopOut = runNoise (loop, { { drive, 1.0f } }, input);
    // The outputs can only be equal if 0.1 on the Pre unit's scale gives the same drive as 1 on
    // the loop unit's scale.
    const auto preOut = runNoise (pre, { { drive, 0.1f } }, input);

    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (loopOut[i], preOut[i]) << i;

    // And it really is less driven than the Pre rack's unit at full Drive.
    const auto fullOut = runNoise (pre, { { drive, 1.0f } }, input);
    size_t differing = 0;
    for (size_t i = 0; i < input.size(); ++i)
        differing += fullOut[i] != loopOut[i] ? 1u : 0u;
    // More than half the frames must differ, so the two runs cannot count as equal merely because
    // both saturate at the edges.
    EXPECT_GT (differing, input.size() / 2);
}

TEST (FXUDistortion, StaysBoundedForTheLoopRacksLevel)
{
    const auto input = noise (48000, 3.16f, 7);

    for (float driveValue : { 0.0f, 0.5f, 1.0f })
        for (float toneValue : { 0.0f, 1.0f })
            for (bool option : { false, true })
            {
                // Each combination builds a fresh unit, with the option set before init.
                std::unique_ptr<FXUnit> unit (createFXUnit (FXUnitType::distortion));
                unit->setParameterOption (0, option);
                unit->init();
                const auto out = runNoise (*unit, { { drive, driveValue }, { tone, toneValue }, { output, 1.0f } }, input);

                // Every stage saturates into -1..1; only the last low-pass (Q 0.7) can overshoot a little.
                for (size_t i = 0; i < out.size(); ++i)
                    ASSERT_TRUE (std::isfinite (out[i]) && std::abs (out[i]) <= 1.2f)
                        << "drive " << driveValue << " tone " << toneValue << " option " << option << " at " << i << ": " << out[i];
            }
}

TEST (FXUDistortion, OutputZeroIsSilence)
{
    auto unit = prepared (FXUnitType::distortion, sampleRate, { { drive, 1.0f }, { output, 0.0f } });
    const auto input = noise (9600, 3.16f);
    expectExactSilence (*unit, 9600, [&] (int i, float& l, float& r) { l = r = input[(size_t) i]; });
}

TEST (FXUDistortion, DriveRaisesTheToneBandAndTheHarmonics)
{
    // A quiet 2750 Hz tone (the default Tone frequency): more Drive, more level (the peaking boost)
    // and a stronger third harmonic relative to the fundamental.
    auto soft = prepared (FXUnitType::distortion, sampleRate, { { drive, 0.0f }, { output, 1.0f } });
    auto hard = prepared (FXUnitType::distortion, sampleRate, { { drive, 1.0f }, { output, 1.0f } });

    const auto input = sine (1000.0, sampleRate, 0.05f);
    const auto a = runLeft (*soft, 24000, input);
    const auto b = runLeft (*hard, 24000, input);

    // Amplitudes are read over frames 12000 to 24000, after the start-up transient.
    const double softFundamental = amplitudeAt (a, 1000.0, sampleRate, 12000, 24000);
    const double hardFundamental = amplitudeAt (b, 1000.0, sampleRate, 12000, 24000);
    EXPECT_GT (hardFundamental, 2.0 * softFundamental);
    // The third harmonic is taken relative to each run's own fundamental, so a louder output alone
    // does not pass; the ratio must at least double.
    EXPECT_GT (amplitudeAt (b, 3000.0, sampleRate, 12000, 24000) / hardFundamental,
               2.0 * amplitudeAt (a, 3000.0, sampleRate, 12000, 24000) / softFundamental);
}
