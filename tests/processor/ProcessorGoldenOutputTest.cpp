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
                h->slotRequests[r][s].request (type, false);
                FXUnit* unit = h->racks[r]->unit (s, type);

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
