// Memory each plug-in instance adds to its process: instances are created, prepared and run one
// after another in this process and kept alive together, as a host keeps one per track, at 48 and
// 96 kHz, with every slot empty and with all twelve slots holding the unit type that needs the most
// memory (found by measuring each type alone in one slot).
//
// Counters: heap_MB (bytes the allocator hands out per instance, from mallinfo2) and rss_MB
// (resident set growth per instance), in units of 2^20 bytes. One instance is made and kept before
// measuring, so that what the process builds once (shared tables, the framework's own singletons)
// is not charged to the instances.

#include "processor/FXUnit.h"
#include "processor/PivrelAudioProcessor.h"
#include "units/FXUnitFactory.h"
#include "units/FXUnitType.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
    constexpr int instancesMeasured = 8;
    constexpr int blockSize = 512;
    constexpr double mebibyte = 1024.0 * 1024.0;

    struct Usage
    {
        double heapBytes = 0.0, rssBytes = 0.0;
    };

    Usage currentUsage()
    {
        Usage usage;
        const auto info = mallinfo2();
        usage.heapBytes = (double) info.uordblks + (double) info.hblkhd;

        long pages = 0, resident = 0;

        if (auto* statm = std::fopen ("/proc/self/statm", "r"))
        {
            if (std::fscanf (statm, "%ld %ld", &pages, &resident) != 2)
                resident = 0;

            std::fclose (statm);
        }

        usage.rssBytes = (double) resident * (double) sysconf (_SC_PAGESIZE);
        return usage;
    }

    /** An instance as a host runs it: the first slotsFilled slots asked for `type`, the others
        empty, then prepared at the rate and a few blocks processed, so every slot runs its unit. */
    std::unique_ptr<PivrelAudioProcessor> makeRunningInstance (double rate, int type, int slotsFilled)
    {
        auto processor = std::make_unique<PivrelAudioProcessor>();

        for (int i = 0; i < PivrelAudioProcessor::numRacks * PivrelAudioProcessor::numSlotsPerRack; ++i)
            processor->requestSlotUnitType (i / PivrelAudioProcessor::numSlotsPerRack, i % PivrelAudioProcessor::numSlotsPerRack,
                                            i < slotsFilled ? type : FXUnitType::empty);

        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; block < 4; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.25f * (float) std::sin (0.01 * (i + block * blockSize) * (ch + 1)));

            processor->processBlock (buffer, midi);
        }

        return processor;
    }

    /** Memory added per instance, with `count` instances alive together. */
    Usage usagePerInstance (double rate, int type, int slotsFilled, int count)
    {
        std::vector<std::unique_ptr<PivrelAudioProcessor>> instances;
        malloc_trim (0);
        const auto before = currentUsage();

        for (int i = 0; i < count; ++i)
            instances.push_back (makeRunningInstance (rate, type, slotsFilled));

        const auto after = currentUsage();
        return { (after.heapBytes - before.heapBytes) / count, (after.rssBytes - before.rssBytes) / count };
    }

    /** The unit type that adds the most memory alone in one slot at the rate. */
    int largestUnitType (double rate)
    {
        const double empty = usagePerInstance (rate, FXUnitType::empty, 0, 2).heapBytes;
        int largest = FXUnitType::empty;
        double most = 0.0;

        for (int type = 1; type < FXUnitType::numTypes; ++type)
        {
            const double added = usagePerInstance (rate, type, 1, 2).heapBytes - empty;

            if (added > most)
            {
                most = added;
                largest = type;
            }
        }

        return largest;
    }

    void measure (benchmark::State& state, bool filled)
    {
        const double rate = (double) state.range (0);

        // what the process builds once, kept alive through the measurement
        const auto firstInstance = makeRunningInstance (rate, FXUnitType::empty, 0);

        const int type = filled ? largestUnitType (rate) : FXUnitType::empty;
        Usage usage;

        for (auto _ : state)
            usage = usagePerInstance (rate, type, filled ? 12 : 0, instancesMeasured);

        state.counters["heap_MB"] = usage.heapBytes / mebibyte;
        state.counters["rss_MB"] = usage.rssBytes / mebibyte;

        if (filled)
            state.SetLabel (std::unique_ptr<FXUnit> (createFXUnit (type))->getName());
    }
}

static void Memory_PerInstance_EmptyRacks (benchmark::State& state)        { measure (state, false); }
static void Memory_PerInstance_AllSlotsLargestUnit (benchmark::State& state) { measure (state, true); }

BENCHMARK (Memory_PerInstance_EmptyRacks)->Arg (48000)->Arg (96000)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (Memory_PerInstance_AllSlotsLargestUnit)->Arg (48000)->Arg (96000)->Iterations (1)->Unit (benchmark::kMillisecond);
