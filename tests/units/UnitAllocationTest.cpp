/*
 * Checks with a scoped allocation counter that the calls a unit takes on the audio thread neither
 * allocate nor free. The first test shows that the counter sees both an operator new and a
 * juce::HeapBlock allocation. The second runs once for each factory type number from 0 to numTypes
 * - 1: it prepares a unit, then counts through 40 blocks of parameter moves, synced rates, host
 * phases, bypass switches, resets and 64 single frames each.
 */
#include <gtest/gtest.h>

#include "processor/FXUnit.h"
#include "processor/SampleFrame.h"
#include "tests/support/AllocationCounter.h"
#include "units/FXUnitFactory.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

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

    // There are two allocations (the int and the HeapBlock's 100 floats) but only one free,
    // because block is still alive when the counter is read.
    EXPECT_EQ (counter.allocations(), 2u);
    EXPECT_EQ (counter.deallocations(), 1u);
}

class EveryUnitType : public ::testing::TestWithParam<int> {};

TEST_P (EveryUnitType, AllocatesNothingInItsAudioThreadCalls)
{
    if (! isAllocationCountingAvailable())
        GTEST_SKIP() << "the sanitizer runner keeps its own allocator";

    juce::ScopedNoDenormals noDenormals;
    std::unique_ptr<FXUnit> unit (createFXUnit (GetParam()));
    unit->init();
    unit->setSampleRate (48000.0f);
    unit->reset();
    unit->prepare();

    juce::Random random (GetParam());
    SampleFrame frame;

    // Counting starts only after construction and preparation, so those steps may allocate;
    // nothing below may.
    ScopedAllocationCounter counter;

    for (int block = 0; block < 40; ++block)
    {
        for (int p = 0; p < unit->getNumParameters(); ++p)
        {
            // Blocks 0, 4, 8 and so on set every parameter to 0, blocks 1, 5, 9 to 1, and the rest
            // to random values, so each range is driven to both ends.
            const auto value = block % 4 == 0 ? 0.0f : block % 4 == 1 ? 1.0f : random.nextFloat();
            unit->setParameter (p, value);

            if (unit->isParameterSynced (p))
                unit->setSyncedParameter (p, value, 0.05 + random.nextDouble(), 48000.0);
        }

        unit->setHostPhase (random.nextDouble() * 6.28);
        // Blocks 6, 13, 20, 27 and 34 run bypassed, and blocks 9, 19, 29 and 39 reset and
        // reactivate the unit before their frames.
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

INSTANTIATE_TEST_SUITE_P (AllTypes, EveryUnitType, ::testing::Range (0, (int) FXUnitType::numTypes),
                          [] (const auto& row) { return "type" + std::to_string (row.param); });
