// The conventions every unit type from the factory follows, one test body each over a table with a
// row per type: nothing on the audio thread allocates, a value handed again never restarts a ramp,
// the output stays finite and bounded for loud noise at any settings (and for ten seconds at a
// unit's hardest settings), and a unit that never got a sample rate still gives finite output.

#include "tests/units/UnitSignal.h"

#include "processor/SampleFrame.h"
#include "tests/support/AllocationCounter.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace unitsignal;

namespace
{
/** Settings that drive a unit hardest, the peak its output must stay within for ten seconds of
    noise of the given amplitude through them, and the peak it must exceed (0 for none). */
struct HardestSettings
{
    std::vector<std::pair<int, float>> parameters;
    float inputAmplitude;
    float peakBound;
    float peakFloor;
};

struct UnitRow
{
    const char* name;
    int type;

    /** A value for every parameter away from its default; switches given as 0 or 1 so that they
        read back as given. */
    std::vector<float> settings;

    /** What the output never reaches for full-scale (+-3.16) noise at any settings. */
    float loudNoiseBound;

    std::vector<HardestSettings> hardest;
};

const std::vector<UnitRow>& unitRows()
{
    static const std::vector<UnitRow> rows {
        { "Empty", FXUnitType::empty, {}, 3.17f, {} },
        { "Panner", FXUnitType::panner, { 0.7f, 0.8f, 1.0f, 0.0f, 0.3f }, 1000.0f,
          { { { { 0, 1.0f }, { 1, 1.0f }, { 2, 1.0f }, { 4, 0.3f } }, 1.0f, 1.0f, 0.1f } } },
        { "Delay", FXUnitType::delay, { 0.6f, 0.7f, 0.3f, 0.8f, 0.0f, 0.9f }, 1000.0f,
          { { { { 0, 0.0f }, { 1, 1.0f }, { 5, 1.0f } }, 1.0f, 20.0f, 0.1f } } },
        { "Chorus", FXUnitType::chorus, { 0.9f, 0.8f, 0.3f, 0.7f }, 1000.0f,
          { { { { 0, 1.0f }, { 1, 1.0f }, { 2, 1.0f }, { 3, 1.0f } }, 1.0f, 1.01f, 0.1f } } },
        { "Flanger", FXUnitType::flanger, { 0.9f, 0.6f, 0.8f, 0.2f, 0.7f }, 1000.0f,
          { { { { 0, 1.0f }, { 1, 1.0f }, { 2, 1.0f }, { 3, 1.0f }, { 4, 1.0f } }, 1.0f, 10.0f, 0.1f } } },
        { "Phaser", FXUnitType::phaser, { 0.8f, 0.7f, 0.2f, 0.9f, 0.6f, 0.9f }, 1000.0f,
          { { { { 0, 1.0f }, { 1, 1.0f }, { 2, 0.0f }, { 3, 1.0f }, { 4, 1.0f }, { 5, 1.0f } }, 1.0f, 40.0f, 0.1f } } },
        { "Reverb", FXUnitType::reverb, { 0.9f, 0.2f, 0.8f, 0.6f }, 1000.0f, {} },
        { "Vibrato", FXUnitType::vibrato, { 0.9f, 0.8f, 0.2f, 0.6f }, 1000.0f,
          { { { { 0, 1.0f }, { 1, 1.0f }, { 2, 0.0f }, { 3, 1.0f } }, 1.0f, 1.01f, 0.1f } } },
        { "Tremolo", FXUnitType::tremolo, { 0.9f, 0.8f, 0.2f, 0.6f, 0.0f }, 1000.0f,
          { { { { 0, 1.0f }, { 1, 1.0f }, { 2, 1.0f }, { 3, 1.0f } }, 1.0f, 1.0f, 0.1f } } },
        { "Equalizer", FXUnitType::equalizer, { 0.7f, 0.2f, 0.9f, 0.3f, 0.8f, 0.1f }, 1000.0f, {} },
        { "Compressor", FXUnitType::compressor, { 0.8f, 0.3f, 1.0f }, 1000.0f, {} },
        { "Booster", FXUnitType::booster, { 0.6f, 0.8f, 0.4f }, 1000.0f, {} },
        { "Distortion", FXUnitType::distortion, { 0.7f, 0.3f, 0.6f }, 1000.0f, {} },
        { "MultibandGate", FXUnitType::multibandGate, { 0.7f, 0.8f, 0.75f, 0.9f, 0.6f }, 1000.0f, {} },
        { "PitchShift", FXUnitType::pitchShift, { 0.8f, 0.9f, 0.4f }, 1000.0f, {} },
        // Input and Output at +24 dB with the most drive (Gloss 0, Quality 0), and with the
        // brightest tone chain (Quality 1)
        { "TapeSaturation", FXUnitType::tapeSaturation, { 0.9f, 0.3f, 0.2f, 0.1f, 0.6f }, 1.0e4f,
          { { { { 0, 1.0f }, { 1, 1.0f }, { 2, 0.0f }, { 3, 0.0f }, { 4, 1.0f } }, 3.16f, 1.0e4f, 0.0f },
            { { { 0, 1.0f }, { 1, 1.0f }, { 2, 0.0f }, { 3, 1.0f }, { 4, 1.0f } }, 3.16f, 1.0e4f, 0.0f } } },
        { "Filter", FXUnitType::filter, { 0.4f, 0.8f, 0.5f, 0.7f }, 1000.0f, {} },
        { "StereoWidth", FXUnitType::stereoWidth, { 0.9f, 0.3f, 0.0f, 1.0f }, 1000.0f, {} },
        { "BitCrush", FXUnitType::bitCrush, { 0.3f }, 1000.0f, {} },
    };

    return rows;
}

class UnitConventions : public ::testing::TestWithParam<size_t>
{
protected:
    const UnitRow& row() const      { return unitRows()[GetParam()]; }
};

TEST_P (UnitConventions, AllocatesNothingInItsAudioThreadCalls)
{
    if (! isAllocationCountingAvailable())
        GTEST_SKIP() << "the sanitizer runner keeps its own allocator";

    juce::ScopedNoDenormals noDenormals;
    const auto unit = prepared (row().type, 48000.0f);

    juce::Random random (row().type);
    SampleFrame frame;

    ScopedAllocationCounter counter;

    for (int block = 0; block < 40; ++block)
    {
        for (int p = 0; p < unit->getNumParameters(); ++p)
        {
            const auto value = block % 4 == 0 ? 0.0f : block % 4 == 1 ? 1.0f : random.nextFloat();
            unit->setParameter (p, value);

            if (unit->isParameterSynced (p))
                unit->setSyncedParameter (p, value, 0.05 + random.nextDouble(), 48000.0);
        }

        unit->setHostPhase (random.nextDouble() * 6.28);
        unit->setBypassed (block % 7 == 6);

        if (block % 10 == 9)
        {
            unit->reset();
            unit->onActivated();
        }

        for (int i = 0; i < 64; ++i)
        {
            frame.lanes[0] = random.nextFloat() * 2.0f - 1.0f;
            frame.lanes[1] = random.nextFloat() * 2.0f - 1.0f;
            frame.lanes[2] = frame.lanes[3] = 0.0f;

            if (unit->isBypassed())
                unit->processBypassed (frame.lanes, 1);
            else
                unit->process (frame.lanes, 1);
        }
    }

    EXPECT_EQ (counter.allocations(), 0u) << unit->getName();
    EXPECT_EQ (counter.deallocations(), 0u) << unit->getName();
}

TEST_P (UnitConventions, RepeatingAnUnchangedValueNeverRestartsARamp)
{
    // The processor hands every parameter to the active unit at every block, mostly unchanged: a
    // unit given its new settings once and one given them again at every 64-frame block must
    // produce the same bits.
    juce::ScopedNoDenormals noDenormals;
    const auto input = stereoNoise (4096, 0.5f, 21);
    const auto& settings = row().settings;

    auto once = prepared (row().type, 48000.0f);
    auto everyBlock = prepared (row().type, 48000.0f);
    ASSERT_EQ ((int) settings.size(), once->getNumParameters());

    auto apply = [&] (FXUnit& u)
    {
        for (size_t i = 0; i < settings.size(); ++i)
            u.setParameter ((int) i, settings[i]);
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

    // and each value reads back as it was given
    for (size_t i = 0; i < settings.size(); ++i)
        EXPECT_FLOAT_EQ (everyBlock->getParameter ((int) i), settings[i]) << "parameter " << i;
}

TEST_P (UnitConventions, StaysFiniteAndBoundedForLoudNoiseAtAnySettings)
{
    const auto input = noise (24000, 3.16f, 3);
    std::mt19937 random (11);
    std::uniform_real_distribution<float> uniform (0.0f, 1.0f);

    for (int which = 0; which < 6; ++which)     // all 0, all 1, defaults, three random sets
        for (bool option : { false, true })
        {
            std::unique_ptr<FXUnit> unit (createFXUnit (row().type));
            unit->setParameterOption (0, option);
            unit->init();

            std::vector<float> settings ((size_t) unit->getNumParameters());

            for (int i = 0; i < unit->getNumParameters(); ++i)
                settings[(size_t) i] = which == 0 ? 0.0f : which == 1 ? 1.0f : which == 2 ? unit->getDefaultParameter (i) : uniform (random);

            for (size_t i = 0; i < settings.size(); ++i)
                unit->setParameter ((int) i, settings[i]);

            unit->setSampleRate (sampleRate);
            unit->reset();
            unit->prepare();
            unit->onActivated();

            // Half the time at the settings, then everything jumps to the opposite end while running.
            const auto out = runLeft (*unit, (int) input.size(), [&] (int i)
            {
                if (i == (int) input.size() / 2)
                    for (size_t p = 0; p < settings.size(); ++p)
                        unit->setParameter ((int) p, 1.0f - settings[p]);

                return input[(size_t) i];
            });

            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_TRUE (std::isfinite (out[i]) && std::abs (out[i]) < row().loudNoiseBound)
                    << "settings " << which << " option " << option << " frame " << i << ": " << out[i];
        }
}

TEST_P (UnitConventions, TenSecondsOfNoiseAtItsHardestSettingsStayFiniteAndBounded)
{
    // Units without a row of hardest settings rely on the loud-noise sweep above.
    for (const auto& hardest : row().hardest)
    {
        auto unit = prepared (row().type, 48000.0f, hardest.parameters);
        std::mt19937 random (21);
        std::uniform_real_distribution<float> uniform (-hardest.inputAmplitude, hardest.inputAmplitude);

        const auto out = run (*unit, 10 * 48000, [&] (int, float& l, float& r)
        {
            l = uniform (random);
            r = uniform (random);
        });

        float peak = 0.0f;

        for (size_t i = 0; i < out.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (out.left[i]) && std::isfinite (out.right[i])
                         && std::isfinite (out.lane2[i]) && std::isfinite (out.lane3[i])) << "frame " << i;
            peak = std::max ({ peak, std::abs (out.left[i]), std::abs (out.right[i]) });
        }

        EXPECT_LE (peak, hardest.peakBound);
        EXPECT_GT (peak, hardest.peakFloor);
    }
}

TEST_P (UnitConventions, GivesFiniteOutputBeforeEverGettingASampleRate)
{
    // Straight from the factory, and initialised and prepared but never given a rate: whatever
    // only setSampleRate or prepare would set has a safe value from the constructor.
    for (const bool initialised : { false, true })
    {
        std::unique_ptr<FXUnit> unit (createFXUnit (row().type));

        if (initialised)
        {
            unit->init();
            unit->prepare();
        }

        for (int p = 0; p < unit->getNumParameters(); ++p)
            unit->setParameter (p, 1.0f);

        std::mt19937 random (31);
        std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
        const auto out = run (*unit, 4000, [&] (int, float& l, float& r)
        {
            l = uniform (random);
            r = uniform (random);
        });

        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_TRUE (std::isfinite (out.left[i]) && std::isfinite (out.right[i]))
                << (initialised ? "initialised" : "fresh") << " frame " << i;
    }
}

std::string unitRowName (const ::testing::TestParamInfo<size_t>& row)
{
    return unitRows()[row.param].name;
}

INSTANTIATE_TEST_SUITE_P (EveryUnitType, UnitConventions, ::testing::Range ((size_t) 0, unitRows().size()), unitRowName);

TEST (UnitConventions, TheRowsCoverEveryUnitType)
{
    ASSERT_EQ (unitRows().size(), (size_t) FXUnitType::numTypes);

    for (int type = 0; type < FXUnitType::numTypes; ++type)
        EXPECT_EQ (unitRows()[(size_t) type].type, type) << unitRows()[(size_t) type].name;
}

TEST (AllocationCounter, SeesOperatorNewAndTheCAllocator)
{
    if (! isAllocationCountingAvailable())
        GTEST_SKIP() << "the sanitizer runner keeps its own allocator";

    // Kept in a volatile so that the compiler cannot elide the allocations.
    [[maybe_unused]] static void* volatile escaped = nullptr;

    ScopedAllocationCounter counter;
    auto* number = new int (3);
    escaped = number;
    delete number;

    juce::HeapBlock<float> block (100);
    escaped = block.get();

    EXPECT_EQ (counter.allocations(), 2u);
    EXPECT_EQ (counter.deallocations(), 1u);
}
} // namespace
