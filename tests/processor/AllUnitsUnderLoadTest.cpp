// The whole set of effect units through the real processor under hostile conditions: every unit
// type in every rack, both feedback modes, extreme and random settings, loud noise and silence,
// with the delay recirculating at full feedback and full modulation. Nothing may leave the
// processor but finite samples, and switching units on the audio thread must never allocate.

#include "processor/FXUnit.h"
#include "tests/support/ProcessorInternals.h"
#include "processor/PivrelAudioProcessor.h"
#include "processor/ParameterDescriptor.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TemporaryFolders.h"
#include "units/FXUnitType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// A quarter second is six trips round the 40 ms loop. The sanitizer runner, which looks for memory
// faults rather than slow blow-ups, renders a tenth of a second per case to keep its run short.
#if defined (PIVREL_SANITIZED_BUILD)
constexpr double secondsPerCase = 0.1;
#else
constexpr double secondsPerCase = 0.25;
#endif

enum class Settings { allZero, allOne, defaults, random };

const char* nameOf (Settings s)
{
    switch (s)
    {
        case Settings::allZero:  return "all 0";
        case Settings::allOne:   return "all 1";
        case Settings::defaults: return "defaults";
        case Settings::random:   return "random";
    }
    return "";
}

/** A processor in temporary data folders, stereo in and out. */
struct LoadedProcessor
{
    LoadedProcessor()
    {
        processor->setRateAndBufferSizeDetails (rate, blockSize);
    }

    PivrelAudioProcessor& operator*()   { return *processor; }
    PivrelAudioProcessor* operator->()  { return processor.get(); }

    /** The delay recirculating as hard as it can: 40 ms, feedback at its top, full modulation,
        limiter at its highest threshold, half wet. */
    void setHostileDelay (bool directMode)
    {
        auto& p = *processor;
        ProcessorInternals::setParameter (p, DelayParameter::time, 0.01f);
        ProcessorInternals::setParameter (p, DelayParameter::sync, 0.0f);
        ProcessorInternals::setParameter (p, DelayParameter::feedback, 1.0f);
        ProcessorInternals::setParameter (p, DelayParameter::freeze, 0.0f);
        ProcessorInternals::setParameter (p, DelayParameter::freezeMode, 0.0f);
        ProcessorInternals::setParameter (p, DelayParameter::modulationMix, 1.0f);
        ProcessorInternals::setParameter (p, DelayParameter::modulationFreq, 1.0f);
        ProcessorInternals::setParameter (p, DelayParameter::modulationDepth, 1.0f);
        ProcessorInternals::setParameter (p, DelayParameter::limiterThreshold, 1.0f);
        ProcessorInternals::setParameter (p, DelayParameter::mix, 0.5f);
        ProcessorInternals::setParameter (p, DelayParameter::feedbackMode, directMode ? 1.0f : 0.0f);
    }

    /** Puts the type into every slot of every rack with the given settings, all slots on. */
    void fillEverySlot (int type, Settings settings, std::mt19937& random)
    {
        auto& p = *processor;
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);

        for (int r = 0; r < PivrelAudioProcessor::numRacks; ++r)
        {
            for (int s = 0; s < PivrelAudioProcessor::numSlotsPerRack; ++s)
            {
                p.requestSlotUnitType (r, s, type);
                FXUnit* u = ProcessorInternals::rack (p, r).unit (s, type);

                for (int k = 0; k < 6; ++k)
                {
                    float v = 0.0f;

                    switch (settings)
                    {
                        case Settings::allZero:  v = 0.0f; break;
                        case Settings::allOne:   v = 1.0f; break;
                        case Settings::defaults: v = k < u->getNumParameters() ? u->getDefaultParameter (k) : 0.0f; break;
                        case Settings::random:   v = unit (random); break;
                    }

                    ProcessorInternals::setParameter (p, PivrelAudioProcessor::slotParameterIndex (r, s, k), v);
                }

                ProcessorInternals::setParameter (p, PivrelAudioProcessor::slotParameterIndex (r, s, 6), 0.0f);
            }
        }
    }

    ScopedTemporaryDataFolders folders;
    std::unique_ptr<PivrelAudioProcessor> processor { std::make_unique<PivrelAudioProcessor>() };
};

/** Runs n samples of the input (loud uniform noise or silence) through processBlock; returns the
    largest output magnitude, or infinity if anything came out that was not finite. */
float render (PivrelAudioProcessor& p, int n, bool noise, std::mt19937& random)
{
    std::uniform_real_distribution<float> loud (-3.16f, 3.16f);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    float largest = 0.0f;

    for (int done = 0; done < n; done += blockSize)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, noise ? loud (random) : 0.0f);

        p.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const float x = buffer.getSample (ch, i);

                if (! std::isfinite (x))
                    return INFINITY;

                largest = std::max (largest, std::abs (x));
            }
        }
    }

    return largest;
}
} // namespace

TEST (AllUnitsUnderLoad, EveryUnitInEveryRackKeepsTheOutputFinite)
{
    juce::ScopedNoDenormals noDenormals;
    LoadedProcessor p;
    std::mt19937 random (2026);

    for (int type = 1; type < FXUnitType::numTypes; ++type)
    {
        for (bool directMode : { false, true })
        {
            for (Settings settings : { Settings::allZero, Settings::allOne, Settings::defaults, Settings::random, Settings::random })
            {
                for (bool noise : { true, false })
                {
                    SCOPED_TRACE (testing::Message() << "type " << type << " (" << ProcessorInternals::rack (*p, 0).unit (0, type)->getName() << "), "
                                                     << (directMode ? "DIRECT" : "NORM") << ", " << nameOf (settings) << ", "
                                                     << (noise ? "noise" : "silence"));
                    p.setHostileDelay (directMode);
                    p.fillEverySlot (type, settings, random);
                    p->prepareToPlay (rate, blockSize);

                    // the first block hands the requests over
                    const float largest = render (*p, (int) (secondsPerCase * rate), noise, random);
                    ASSERT_TRUE (std::isfinite (largest));
                    EXPECT_LT (largest, 100.0f);

                    for (int r = 0; r < PivrelAudioProcessor::numRacks; ++r)
                        ASSERT_EQ (ProcessorInternals::rack (*p, r).activeType (3), type);
                }
            }
        }
    }
}

TEST (AllUnitsUnderLoad, SwitchingUnitTypesEveryBlockNeverAllocates)
{
    juce::ScopedNoDenormals noDenormals;
    LoadedProcessor p;
    p.setHostileDelay (false);

    // every unit parameter at a mid value, every slot on
    for (int r = 0; r < PivrelAudioProcessor::numRacks; ++r)
        for (int s = 0; s < PivrelAudioProcessor::numSlotsPerRack; ++s)
            for (int k = 0; k <= 6; ++k)
                ProcessorInternals::setParameter (*p, PivrelAudioProcessor::slotParameterIndex (r, s, k), k == 6 ? 0.0f : 0.4f);

    p->prepareToPlay (rate, 64);

    std::mt19937 random (7);
    std::uniform_real_distribution<float> loud (-3.16f, 3.16f);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    const int blocks = (int) (10.0 * rate / 64);
    size_t allocations = 0, deallocations = 0;
    bool finite = true;

    for (int b = 0; b < blocks; ++b)
    {
        // every slot to another type each block, every other block with the activate flag
        for (int r = 0; r < PivrelAudioProcessor::numRacks; ++r)
            for (int s = 0; s < PivrelAudioProcessor::numSlotsPerRack; ++s)
                ProcessorInternals::requestSlot (*p, r, s, (b + 5 * r + 3 * s) % FXUnitType::numTypes, b % 2 == 0);

        // toggle the feedback mode now and then as well
        if (b % 97 == 0)
            ProcessorInternals::setParameter (*p, DelayParameter::feedbackMode, (b / 97) % 2 == 0 ? 1.0f : 0.0f);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                buffer.setSample (ch, i, loud (random));

        {
            ScopedAllocationCounter counter;
            p->processBlock (buffer, midi);
            allocations += counter.allocations();
            deallocations += counter.deallocations();
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                finite = finite && std::isfinite (buffer.getSample (ch, i));
    }

    EXPECT_TRUE (finite);

    if (! isAllocationCountingAvailable())
        GTEST_SKIP() << "this runner cannot count allocations";

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (deallocations, 0u);
}
