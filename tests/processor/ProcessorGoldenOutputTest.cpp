// Pins every output bit of processBlock in a heavy state: all twelve slots hold the most expensive
// units (tape saturation, multiband gate, compressor, vibrato), Feedback 100 %, modulation on. The
// run varies rate, block size, input (noise, sines, +-3.16, silence) and parameters between blocks,
// and prepares again in the middle. A change meant only to make the engine or a unit faster must
// leave the hash as it is.

#include "tests/processor/ProcessorHarness.h"
#include "processor/FXUnit.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{
    uint64_t fnv1a (uint64_t hash, const std::vector<float>& samples)
    {
        for (float x : samples)
        {
            uint32_t bits;
            std::memcpy (&bits, &x, sizeof (bits));

            for (int i = 0; i < 4; ++i)
            {
                hash ^= (bits >> (8 * i)) & 0xffu;
                hash *= 1099511628211ull;
            }
        }

        return hash;
    }

    void fillHeavyState (ProcessorHarness& h)
    {
        const int types[] { FXUnitType::tapeSaturation, FXUnitType::multibandGate, FXUnitType::compressor, FXUnitType::vibrato };

        for (int r = 0; r < PivrelAudioProcessor::numRacks; ++r)
        {
            for (int s = 0; s < PivrelAudioProcessor::numSlotsPerRack; ++s)
            {
                const int type = types[(r + s) % 4];
                h->requestSlotUnitType (r, s, type);
                FXUnit* unit = ProcessorInternals::rack (*h, r).unit (s, type);

                for (int k = 0; k < 6; ++k)
                    h.set (PivrelAudioProcessor::slotParameterIndex (r, s, k), k < unit->getNumParameters() ? unit->getDefaultParameter (k) : 0.0f);

                h.set (PivrelAudioProcessor::slotParameterIndex (r, s, 6), 0.0f);
            }
        }

        h.set (DelayParameter::time, 0.3f);
        h.set (DelayParameter::feedback, 0.5f);
        h.set (DelayParameter::modulationMix, 1.0f);
        h.set (DelayParameter::modulationDepth, 1.0f);
        h.set (DelayParameter::modulationFreq, 0.5f);
    }

    std::vector<float> concatenated (std::initializer_list<std::vector<float>> parts)
    {
        std::vector<float> all;
        for (const auto& p : parts)
            all.insert (all.end(), p.begin(), p.end());
        return all;
    }
}

TEST (ProcessorGoldenOutput, HeavyStateKeepsEveryOutputBit)
{
    uint64_t hash = 14695981039346656037ull;
    const struct { double rate; int block; } runs[] { { 44100.0, 512 }, { 48000.0, 333 }, { 96000.0, 1024 } };

    for (const auto& run : runs)
    {
        ProcessorHarness h (run.rate, run.block);
        fillHeavyState (h);
        h.prepare();

        const int n = (int) run.rate / 4;
        std::vector<float> fullScale ((size_t) n);
        for (int i = 0; i < n; ++i)
            fullScale[(size_t) i] = (i / 53) % 2 == 0 ? 3.16f : -3.16f;

        const auto left = concatenated ({ signals::noise (n, 0.5f, 3), signals::sine (n, 440.0, run.rate, 1.0f), fullScale, signals::silence (n) });
        const auto right = concatenated ({ signals::sine (n, 2500.0, run.rate, 0.3f), signals::noise (n, 0.7f, 5), signals::noise (n, 3.16f, 7), signals::silence (n) });
        juce::Random random (99);

        auto changeBetweenBlocks = [&] (int offset)
        {
            if (offset == 0 || random.nextInt (3) != 0)
                return;

            // A unit parameter somewhere (ramped by units that ramp), or a delay parameter.
            if (random.nextBool())
                h.set (PivrelAudioProcessor::slotParameterIndex (random.nextInt (3), random.nextInt (4), random.nextInt (5)), random.nextFloat());
            else
                h.set (random.nextBool() ? DelayParameter::time : DelayParameter::feedback, 0.2f + 0.6f * random.nextFloat());
        };

        for (int pass = 0; pass < 2; ++pass)
        {
            const auto out = h.run ({ left, right }, changeBetweenBlocks);
            hash = fnv1a (hash, out[0]);
            hash = fnv1a (hash, out[1]);
            h.prepare();
        }
    }

    EXPECT_EQ (hash, 10084945994879695080ull);
}

TEST (ProcessorGoldenOutput, HeavyStateThroughEveryDelayModeKeepsEveryOutputBit)
{
    // The same heavy state while the line changes mode between blocks: very short and long delays,
    // freeze on and off in both freeze modes, the Loop rack on the written signal (DIRECT), and
    // feedback and modulation moving.
    uint64_t hash = 14695981039346656037ull;
    ProcessorHarness h (48000.0, 256);
    fillHeavyState (h);
    h.prepare();

    const int n = 48000;
    const auto left = concatenated ({ signals::noise (n, 0.5f, 11), signals::sine (n / 2, 220.0, 48000.0, 3.16f), signals::silence (n / 2) });
    const auto right = concatenated ({ signals::sine (n, 1200.0, 48000.0, 0.5f), signals::noise (n / 2, 3.16f, 13), signals::silence (n / 2) });
    juce::Random random (7);

    auto changeBetweenBlocks = [&] (int offset)
    {
        if (offset == 0)
            return;

        switch (random.nextInt (8))
        {
            case 0:  h.set (DelayParameter::time, random.nextFloat() * 0.0004f); break;     // a few samples
            case 1:  h.set (DelayParameter::time, 0.001f + random.nextFloat() * 0.1f); break;
            case 2:  h.set (DelayParameter::freeze, random.nextBool() ? 1.0f : 0.0f); break;
            case 3:  h.set (DelayParameter::freezeMode, random.nextBool() ? 1.0f : 0.0f); break;
            case 4:  h.set (DelayParameter::feedbackMode, random.nextBool() ? 1.0f : 0.0f); break;
            case 5:  h.set (DelayParameter::feedback, random.nextFloat()); break;
            case 6:  h.set (DelayParameter::modulationDepth, random.nextFloat()); break;
            default: h.set (DelayParameter::modulationMix, random.nextFloat()); break;
        }
    };

    for (int pass = 0; pass < 3; ++pass)
    {
        const auto out = h.run ({ left, right }, changeBetweenBlocks);
        hash = fnv1a (hash, out[0]);
        hash = fnv1a (hash, out[1]);
    }

    EXPECT_EQ (hash, 15500302845602943733ull);
}

TEST (ProcessorGoldenOutput, EveryUnitTypeInEverySlotKeepsEveryOutputBit)
{
    // Each unit type in turn fills all twelve slots at random settings (a few slots bypassed), with
    // a long delay and feedback, so that every unit runs in all three racks. Pins the processor's
    // own way of driving units, whatever unit it holds.
    uint64_t hash = 14695981039346656037ull;
    juce::Random random (2024);

    for (int type = 1; type < FXUnitType::numTypes; ++type)
    {
        ProcessorHarness h (48000.0, 480);

        for (int r = 0; r < PivrelAudioProcessor::numRacks; ++r)
        {
            for (int s = 0; s < PivrelAudioProcessor::numSlotsPerRack; ++s)
            {
                h->requestSlotUnitType (r, s, type);

                for (int k = 0; k < 6; ++k)
                    h.set (PivrelAudioProcessor::slotParameterIndex (r, s, k), random.nextFloat());

                h.set (PivrelAudioProcessor::slotParameterIndex (r, s, 6), random.nextInt (6) == 0 ? 1.0f : 0.0f);
            }
        }

        h.set (DelayParameter::time, 0.05f);
        h.set (DelayParameter::feedback, 0.45f);
        h.set (DelayParameter::modulationMix, 0.5f);
        h.set (DelayParameter::modulationDepth, 0.3f);
        h.prepare();

        const int n = 9600;
        const auto left = concatenated ({ signals::noise (n, 0.5f, type), signals::sine (n, 330.0, 48000.0, 3.16f), signals::silence (n) });
        const auto right = concatenated ({ signals::sine (n, 2200.0, 48000.0, 0.4f), signals::noise (n, 0.2f, 100 + type), signals::silence (n) });

        auto changeBetweenBlocks = [&] (int offset)
        {
            if (offset > 0 && random.nextInt (4) == 0)
                h.set (PivrelAudioProcessor::slotParameterIndex (random.nextInt (3), random.nextInt (4), random.nextInt (6)), random.nextFloat());
        };

        const auto out = h.run ({ left, right }, changeBetweenBlocks);
        hash = fnv1a (hash, out[0]);
        hash = fnv1a (hash, out[1]);
    }

    EXPECT_EQ (hash, 11897469925917618253ull);
}
