/*
 * Tests that drive the whole processor through its harness with random blocks. The first checks
 * that random settings, freeze and mode switches, bad tempos and non-finite input never give a
 * non-finite output or a delay outside the buffer. The second checks that processBlock neither
 * allocates nor frees memory, even while delay settings, sync and freeze change from block to
 * block. scrambleDelaySection supplies the random settings for both.
 */
#include "tests/processor/ProcessorHarness.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace signals;

namespace
{
    /** Sets every delay-section parameter to a random value, with a few switches flipped on purpose
        and, now and then, a value a careless host or a corrupt state could send. */
    void scrambleDelaySection (ProcessorHarness& h, juce::Random& random)
    {
        // About one value in twenty is replaced by one of these: NaN, an infinity, a value out of
        // range or a huge number.
        const float wild[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), -1.0f, 2.0f, 1.0e30f };

        for (int index : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 94 })
        {
            const int pick = random.nextInt (20);
            h.set (index, pick == 0 ? wild[random.nextInt (6)] : random.nextFloat());
        }
    }
}

TEST (BlockProcessingFuzz, RandomSettingsFreezeFlipsAndNonFiniteInputKeepTheOutputFinite)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        // The block size given here is the largest; the blocks that follow are from 1 to 1024
        // samples long.
        ProcessorHarness h (rate, 1024);
        h.set (DelayParameter::feedback, 1.0f);
        h.playHead.playing = true;
        h.prepare();

        juce::Random random (1234);
        juce::AudioBuffer<float> buffer (2, 1024);
        juce::MidiBuffer midi;
        int total = 0;

        while (total < (int) rate * 12)
        {
            const int n = 1 + random.nextInt (1024);
            // The last argument avoids reallocating, so the buffer keeps its 1024-sample storage
            // while its size changes.
            buffer.setSize (2, n, false, false, true);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, 2.0f * random.nextFloat() - 1.0f);

            // About one block in eight gets NaNs and infinities scattered at random steps of 1 to
            // 16 samples.
            if (random.nextInt (8) == 0)   // a burst of garbage from the host
                for (int i = 0; i < n; i += 1 + random.nextInt (16))
                    buffer.setSample (random.nextInt (2), i, random.nextBool() ? std::numeric_limits<float>::quiet_NaN()
                                                                                : (random.nextBool() ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity());

            if (random.nextInt (4) == 0)
                scrambleDelaySection (h, random);
            else
                h.set (DelayParameter::feedback, 1.0f);   // mostly Feedback 200 %

            if (random.nextInt (3) == 0)
                h.set (DelayParameter::freeze, random.nextBool() ? 1.0f : 0.0f);

            if (random.nextInt (5) == 0)
                h.set (DelayParameter::freezeMode, random.nextBool() ? 1.0f : 0.0f);

            if (random.nextInt (5) == 0)
                h.set (DelayParameter::feedbackMode, random.nextBool() ? 1.0f : 0.0f);

            if (random.nextInt (10) == 0)
                h.playHead.bpm = random.nextInt (6) == 0 ? std::numeric_limits<double>::quiet_NaN() : 5.0 + 400.0 * random.nextDouble();

            // The position advances two quarter notes per second of audio, whatever the reported
            // tempo is.
            h.playHead.ppq += n / rate * 2.0;
            h->processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << rate << " Hz, sample " << total + i;

            // Whatever the settings, the delay must stay between zero and one less than the
            // buffer's length.
            ASSERT_GE (ProcessorInternals::delayLine (*h).getDelay(), 0.0f);
            ASSERT_LT (ProcessorInternals::delayLine (*h).getDelay(), (float) ProcessorInternals::delayLine (*h).getLength());
            total += n;
        }
    }
}

TEST (BlockProcessingFuzz, NothingInProcessBlockAllocatesInAnyDelayState)
{
    // Counting needs the replaced allocator, so the test cannot run where another allocator is in
    // use.
    if (! isAllocationCountingAvailable())
        GTEST_SKIP() << "the sanitizer runner keeps its own allocator";

    ProcessorHarness h (48000.0, 512);
    h.playHead.playing = true;
    h.set (DelayParameter::feedback, 1.0f);
    h.set (DelayParameter::modulationDepth, 1.0f);
    h.set (DelayParameter::modulationMix, 1.0f);
    h.prepare();

    juce::Random random (99);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 200; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, 2.0f * random.nextFloat() - 1.0f);

        scrambleDelaySection (h, random);
        h.set (DelayParameter::sync, (float) (block % 2));
        h.set (DelayParameter::freeze, (float) ((block / 3) % 2));
        // A new delay time, one of seven steps of 1000, is requested before every block. Even
        // blocks ask for a jump and odd blocks for a glide, so both paths run.
        ProcessorInternals::delayLine (*h).requestDelayTime (1000.0f * (float) (block % 7), block % 2 == 0);
        h.playHead.ppq += 1.0;

        // The counter covers only the processBlock call, so the setting changes and requests made
        // above are not counted.
        ScopedAllocationCounter counter;
        h->processBlock (buffer, midi);
        ASSERT_EQ (counter.allocations(), 0u) << "block " << block;
        ASSERT_EQ (counter.deallocations(), 0u) << "block " << block;
    }
}
