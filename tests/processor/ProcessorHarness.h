/*
 * A real PivrelAudioProcessor is wrapped together with the fixed buses layout, rate and block size
 * it is given at construction, a play head the test steers, and temporary data folders that live
 * as long as the harness. The tests shown set parameters through set, call prepare, which runs
 * prepareToPlay with the stored rate and block, and then call run. run copies whole input vectors
 * into processBlock one host-sized block at a time and gathers what comes out. The signals helpers
 * build repeatable inputs and measure outputs.
 */
#pragma once

#include "processor/PivrelAudioProcessor.h"
#include "tests/support/ProcessorInternals.h"
#include "tests/support/TemporaryFolders.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

/** A real processor in temporary data folders, prepared at a rate and block size, with a play head
    whose tempo and transport the test sets, and helpers that run stereo (or other) audio through
    processBlock in host-sized blocks. */
class ProcessorHarness
{
public:
    /* A test changes these fields between blocks; the processor reads them through getPosition. */
    struct TestPlayHead : juce::AudioPlayHead
    {
        bool hasPosition = true;
        /* bpm is optional, so a test can clear it to stand for a host that reports a position but
           no tempo. */
        juce::Optional<double> bpm { 120.0 };
        bool playing = false;
        double ppq = 0.0;

        juce::Optional<PositionInfo> getPosition() const override
        {
            /* An empty result stands for a host that gives no position at all. */
            if (! hasPosition)
                return {};

            PositionInfo info;
            info.setBpm (bpm);
            info.setIsPlaying (playing);
            info.setPpqPosition (ppq);
            return info;
        }
    };

    explicit ProcessorHarness (double sampleRate = 48000.0, int blockSize = 512, int ins = 2, int outs = 2)
        : processor (std::make_unique<PivrelAudioProcessor>()), rate (sampleRate), block (blockSize),
          numIns (ins), numOuts (outs)
    {
        juce::AudioProcessor::BusesLayout layout;
        /* A count of 1 gives a mono bus and every other count gives stereo, so the default of 2
           and 2 is stereo in and out. */
        layout.inputBuses.add (ins == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
        layout.outputBuses.add (outs == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
        processor->setBusesLayout (layout);
        /* Only the rate and block size are recorded here; prepareToPlay does not run until prepare
           is called. */
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->setPlayHead (&playHead);
    }

    ~ProcessorHarness()
    {
        /* The processor keeps a raw pointer to playHead, so it is cleared before the members are
           destroyed. */
        processor->setPlayHead (nullptr);
    }

    PivrelAudioProcessor& operator*()       { return *processor; }
    PivrelAudioProcessor* operator->()      { return processor.get(); }

    void set (int index, float normalised)  { ProcessorInternals::setParameter (*processor, index, normalised); }

    /** The delay section in a plain, known state: free time, no feedback, no modulation, full wet,
        limiter at 0 dB, NORM, freeze off. */
    void setPlainDelay (float time)
    {
        set (DelayParameter::time, time);
        set (DelayParameter::sync, 0.0f);
        set (DelayParameter::feedback, 0.0f);
        set (DelayParameter::freeze, 0.0f);
        set (DelayParameter::freezeMode, 0.0f);
        set (DelayParameter::modulationMix, 0.0f);
        set (DelayParameter::modulationFreq, 0.0f);
        set (DelayParameter::modulationDepth, 0.0f);
        set (DelayParameter::limiterThreshold, 0.5f);
        set (DelayParameter::mix, 1.0f);
        set (DelayParameter::feedbackMode, 0.0f);
    }

    void prepare()                          { processor->prepareToPlay (rate, block); }

    /** Runs the given channels (one vector per input channel, all the same length) through
        processBlock in blocks; returns the output channels. beforeBlock (sample offset) runs before
        each block, so tests can change parameters between blocks as a host would. */
    std::vector<std::vector<float>> run (const std::vector<std::vector<float>>& input,
                                         const std::function<void (int)>& beforeBlock = {})
    {
        /* The length comes from channel 0. Every other input channel must be at least this long,
           and an empty input vector yields empty outputs. */
        const int total = (int) input[0].size();
        /* The buffer gets the larger of the two channel counts. With mono in and stereo out, for
           example, channel 1 starts each block zeroed and the processor writes its output there. */
        const int channels = juce::jmax (numIns, numOuts);
        std::vector<std::vector<float>> out ((size_t) numOuts, std::vector<float> ((size_t) total));
        juce::AudioBuffer<float> buffer (channels, block);
        juce::MidiBuffer midi;

        for (int start = 0; start < total; start += block)
        {
            /* The last block may be shorter. At block 333 and 48000 samples, for example, 144 full
               blocks cover 47952 samples and a final block of 48 follows. */
            const int n = juce::jmin (block, total - start);

            /* The callback gets the block's start offset, so its first call is with 0, before any
               audio has run. */
            if (beforeBlock)
                beforeBlock (start);

            /* The arguments after n are keepExistingContent false, clearExtraSpace false and
               avoidReallocating true, so a shorter last block reuses the memory of the first one. */
            buffer.setSize (channels, n, false, false, true);
            /* Clearing zeroes the output channels that have no input and removes what the previous
               block left behind. */
            buffer.clear();

            for (int ch = 0; ch < numIns; ++ch)
                buffer.copyFrom (ch, 0, input[(size_t) ch].data() + start, n);

            processor->processBlock (buffer, midi);

            for (int ch = 0; ch < numOuts; ++ch)
                std::copy (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + n, out[(size_t) ch].begin() + start);
        }

        return out;
    }

    /** The same signal on both channels of a stereo input. */
    std::vector<std::vector<float>> runStereo (const std::vector<float>& mono, const std::function<void (int)>& beforeBlock = {})
    {
        return run ({ mono, mono }, beforeBlock);
    }

    /* Members are built in declaration order, so the temporary folders exist before the processor
       is constructed and are destroyed after it. */
    ScopedTemporaryDataFolders folders;
    TestPlayHead playHead;
    std::unique_ptr<PivrelAudioProcessor> processor;
    double rate;
    int block;
    int numIns, numOuts;
};

namespace signals
{
    inline std::vector<float> silence (int n)                 { return std::vector<float> ((size_t) n, 0.0f); }

    inline std::vector<float> impulse (int n, float amplitude, int at = 0)
    {
        auto v = silence (n);
        /* at must be below n, because the index is not checked. */
        v[(size_t) at] = amplitude;
        return v;
    }

    inline std::vector<float> sine (int n, double frequency, double sampleRate, float amplitude)
    {
        std::vector<float> v ((size_t) n);
        for (int i = 0; i < n; ++i)
            v[(size_t) i] = amplitude * (float) std::sin (2.0 * 3.141592653589793 * frequency * i / sampleRate);
        return v;
    }

    inline std::vector<float> noise (int n, float amplitude, int seed)
    {
        /* A fixed seed gives the same samples on every run, each in the range from -amplitude up
           to amplitude, which the golden hashes depend on. */
        juce::Random random (seed);
        std::vector<float> v ((size_t) n);
        for (auto& x : v)
            x = amplitude * (2.0f * random.nextFloat() - 1.0f);
        return v;
    }

    inline double rms (const std::vector<float>& v, int from, int to)
    {
        double sum = 0.0;
        for (int i = from; i < to; ++i)
            sum += (double) v[(size_t) i] * v[(size_t) i];
        /* The jmax of 1 keeps an empty range from dividing by zero, so such a range gives 0. */
        return std::sqrt (sum / juce::jmax (1, to - from));
    }

    inline float peak (const std::vector<float>& v, int from, int to)
    {
        float p = 0.0f;
        for (int i = from; i < to; ++i)
            p = juce::jmax (p, std::abs (v[(size_t) i]));
        return p;
    }

    inline bool allFinite (const std::vector<float>& v)
    {
        for (auto x : v)
            if (! std::isfinite (x))
                return false;
        return true;
    }
}
