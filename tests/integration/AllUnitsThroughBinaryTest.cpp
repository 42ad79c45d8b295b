// A sample of the whole-unit-set check, through the real plug-in binary: each of the 18 effect units
// in all twelve slots, set through a host state block, with the delay recirculating at full feedback
// and modulation, in both feedback modes, fed loud noise. The host must only ever get finite samples.

#include "tests/integration/PluginBinaryTest.h"

#include <cstring>
#include <random>

namespace pivrel::integration
{

namespace
{
    constexpr int numTypes = 19;
    constexpr int firstTypeOffset = 376;   // 94 floats, then 12 int32 slot types

    /** The host's state with every slot running type at random unit settings, all slots on, and the
        delay section as hard as it goes: 40 ms, feedback at its top, full modulation, half wet. */
    juce::MemoryBlock stateWithEverySlot (hosting::PluginHost& host, int type, std::mt19937& random)
    {
        juce::MemoryBlock state = host.getState();
        auto* bytes = static_cast<char*> (state.getData());
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);

        auto setValue = [bytes] (int index, float value) { std::memcpy (bytes + 4 * index, &value, 4); };

        const float delay[] = { 0.01f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f };
        for (int i = 0; i < 10; ++i)
            setValue (i, delay[i]);

        for (int rack = 0; rack < 3; ++rack)
        {
            for (int k = 0; k < 24; ++k)
                setValue (10 + 28 * rack + k, unit (random));

            for (int slot = 0; slot < 4; ++slot)
                setValue (10 + 28 * rack + 24 + slot, 0.0f);
        }

        for (int slot = 0; slot < 12; ++slot)
        {
            const int32_t t = type;
            std::memcpy (bytes + firstTypeOffset + 4 * slot, &t, 4);
        }

        return state;
    }

    juce::AudioBuffer<float> loudNoise (int numSamples, std::mt19937& random)
    {
        std::uniform_real_distribution<float> loud (-3.16f, 3.16f);
        juce::AudioBuffer<float> b (2, numSamples);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numSamples; ++i)
                b.setSample (ch, i, loud (random));

        return b;
    }
}

class AllUnitsThroughBinaryTest : public PluginBinaryTest {};

TEST_F (AllUnitsThroughBinaryTest, everyUnitInEverySlotGivesTheHostOnlyFiniteSamples)
{
    auto host = loadPlugin (48000.0, 512);
    ASSERT_NE (host, nullptr);
    std::mt19937 random (31);

    for (int type = 1; type < numTypes; ++type)
    {
        for (float feedbackMode : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (testing::Message() << "type " << type << ", Feedback Mode " << feedbackMode);
            const auto state = stateWithEverySlot (*host, type, random);
            host->setState (state.getData(), state.getSize());
            host->setParameter (94, feedbackMode);
            host->prepare (48000.0, 512);

            // the plug-in took the slot types over
            const auto applied = host->getState();
            int32_t lastSlotType = -1;
            std::memcpy (&lastSlotType, static_cast<const char*> (applied.getData()) + firstTypeOffset + 4 * 11, 4);
            ASSERT_EQ (lastSlotType, type);

            const auto out = hosting::renderOffline (*host, loudNoise (12000, random));
            EXPECT_EQ (countNonFiniteSamples (out), 0);
            EXPECT_LT (out.getMagnitude (0, out.getNumSamples()), 100.0f);
        }
    }
}

} // namespace pivrel::integration
