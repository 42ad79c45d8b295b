// processBlock at 48 kHz in blocks of 512 stereo frames: the default state, the default state pushed
// to Feedback 200 % with full modulation, each unit type alone in the first Pre slot, and a heavy
// state with every slot holding one of the most expensive units.
//
// Counters: ns_per_frame (processing time per stereo frame) and realtime_x (seconds of audio
// processed per second of wall time, on one core).

#include "processor/FXUnit.h"
#include "tests/support/ProcessorInternals.h"
#include "processor/PivrelAudioProcessor.h"
#include "units/FXUnitType.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** Feeds the processor from a fixed block of noise. */
    struct Rig
    {
        Rig()
            : processor (std::make_unique<PivrelAudioProcessor>()), input (2, blockSize), buffer (2, blockSize)
        {
            processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
            juce::Random random (17);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    input.setSample (ch, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));
        }

        void set (int index, float value)           { ProcessorInternals::setParameter (*processor, index, value); }

        /** Puts a unit type into a slot with the unit's own default values, switched on. */
        void putUnit (int rack, int slot, int type)
        {
            processor->requestSlotUnitType (rack, slot, type);
            auto* unit = ProcessorInternals::rack (*processor, rack).unit (slot, type);

            for (int p = 0; p < 6; ++p)
                set (PivrelAudioProcessor::slotParameterIndex (rack, slot, p),
                     p < unit->getNumParameters() ? unit->getDefaultParameter (p) : 0.0f);

            set (PivrelAudioProcessor::slotParameterIndex (rack, slot, 6), 0.0f);
        }

        void feedback200WithFullModulation()
        {
            set (DelayParameter::feedback, 1.0f);
            set (DelayParameter::modulationMix, 1.0f);
            set (DelayParameter::modulationDepth, 1.0f);
            set (DelayParameter::modulationFreq, 1.0f);
        }

        /** Prepares and runs a second of audio so the line, the ramps and the units have settled. */
        void prepareAndSettle()
        {
            processor->prepareToPlay (sampleRate, blockSize);

            for (int i = 0; i < (int) sampleRate / blockSize + 1; ++i)
                processOneBlock();
        }

        void processOneBlock()
        {
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, input, ch, 0, blockSize);

            processor->processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        std::unique_ptr<PivrelAudioProcessor> processor;
        juce::AudioBuffer<float> input, buffer;
        juce::MidiBuffer midi;
    };

    void run (benchmark::State& state, Rig& rig)
    {
        rig.prepareAndSettle();

        // Wall time of the loop itself, so that the counters print as plain numbers.
        const auto start = std::chrono::steady_clock::now();

        for (auto _ : state)
            rig.processOneBlock();

        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const double frames = (double) state.iterations() * blockSize;
        state.counters["ns_per_frame"] = elapsed.count() * 1.0e9 / frames;
        state.counters["realtime_x"] = (frames / sampleRate) / elapsed.count();
    }

    /** The unit types ordered from the most to the least expensive, measured alone in Pre slot 1. */
    std::vector<int> typesByCost()
    {
        std::vector<std::pair<double, int>> costs;

        for (int type = 1; type < FXUnitType::numTypes; ++type)
        {
            Rig rig;
            rig.putUnit (0, 0, type);
            rig.prepareAndSettle();

            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 40; ++i)
                rig.processOneBlock();
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

            costs.emplace_back (elapsed.count(), type);
        }

        std::sort (costs.begin(), costs.end(), [] (const auto& a, const auto& b) { return a.first > b.first; });

        std::vector<int> order;
        for (const auto& c : costs)
            order.push_back (c.second);
        return order;
    }
}

static void ProcessBlock_DefaultState (benchmark::State& state)
{
    Rig rig;
    run (state, rig);
}
BENCHMARK (ProcessBlock_DefaultState)->Unit (benchmark::kMicrosecond);

static void ProcessBlock_Feedback200FullModulation (benchmark::State& state)
{
    Rig rig;
    rig.feedback200WithFullModulation();
    run (state, rig);
}
BENCHMARK (ProcessBlock_Feedback200FullModulation)->Unit (benchmark::kMicrosecond);

static void ProcessBlock_UnitAloneInPreSlot1 (benchmark::State& state)
{
    const int type = (int) state.range (0);
    Rig rig;
    rig.putUnit (0, 0, type);
    state.SetLabel (type == 0 ? "Empty" : ProcessorInternals::rack (*rig.processor, 0).unit (0, type)->getName());
    run (state, rig);
}
BENCHMARK (ProcessBlock_UnitAloneInPreSlot1)->DenseRange (0, FXUnitType::numTypes - 1)->Unit (benchmark::kMicrosecond);

static void ProcessBlock_HeavyState (benchmark::State& state)
{
    // Each rack gets the four most expensive unit types; Feedback 100 %, modulation on.
    static const auto order = typesByCost();
    Rig rig;
    juce::String label;

    for (int rack = 0; rack < 3; ++rack)
        for (int slot = 0; slot < 4; ++slot)
            rig.putUnit (rack, slot, order[(size_t) slot % order.size()]);

    for (int slot = 0; slot < 4; ++slot)
        label << ProcessorInternals::rack (*rig.processor, 0).unit (0, order[(size_t) slot % order.size()])->getName() << (slot < 3 ? "+" : "");

    rig.set (DelayParameter::feedback, 0.5f);
    rig.set (DelayParameter::modulationMix, 1.0f);
    rig.set (DelayParameter::modulationDepth, 1.0f);
    rig.set (DelayParameter::modulationFreq, 0.5f);
    state.SetLabel (label.toStdString());
    run (state, rig);
}
BENCHMARK (ProcessBlock_HeavyState)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    // Keep the plug-in's folders and settings file away from the real ones.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("pivrel-bench", "");
    home.createDirectory();
    setenv ("XDG_DATA_HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_DIRS", home.getChildFile ("shared").getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    home.deleteRecursively();
    return result;
}
