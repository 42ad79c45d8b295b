#include <gtest/gtest.h>

#include "presets/PresetFileWriter.h"
#include "processor/BVGlobalSettings.h"
#include "processor/PivrelAudioProcessor.h"
#include "processor/PresetLibrary.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/PendingMessages.h"
#include "tests/support/TemporaryFolders.h"
#include "units/FXUnitType.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

// One processor used by three threads at once, as hosts use it: an audio thread running blocks of
// odd sizes with hostile input under the callback lock; a host thread reading and writing states and
// automating parameters; the message thread doing what the window does (picks, swaps, gestures,
// layout fields, preset saves, deletions and rescans) and delivering change messages. Between runs
// the message thread stops the audio, changes the rate and prepares again while the host thread goes
// on. Built with ThreadSanitizer, any data race ends the run with a report; the output must stay
// finite throughout.

namespace
{
    // Run length in seconds, read from PIVREL_STRESS_SECONDS. Text that atof reads as zero, a
    // negative number or NaN falls back to 5 seconds; for example, "abc" gives 0.0 and so 5.0.
    double runSeconds()
    {
        if (const char* text = std::getenv ("PIVREL_STRESS_SECONDS"))
            if (const double seconds = std::atof (text); seconds > 0.0)
                return seconds;

        return 5.0;
    }

    // Both the capacity of the audio buffer and the block size passed to prepareToPlay; the
    // largest entry of blockSizes equals it, so no block is longer than what the processor was
    // prepared for.
    constexpr int maximumBlockSize = 1024;

    /** Audio-thread stand-in: processBlock over and over until told to stop. */
    class AudioThread
    {
    public:
        // The thread member is declared last, so every other member is built before the lambda can
        // call run() on the new thread.
        AudioThread (PivrelAudioProcessor& p, std::atomic<long>& badSamples, int seed)
            : processor (p), nonFinite (badSamples), random (seed),
              thread ([this] { run(); })
        {
        }

        // Setting stop before join lets run() leave its loop after the current block; without it,
        // join would wait forever.
        ~AudioThread()
        {
            stop = true;
            thread.join();
        }

        long blocksRun() const noexcept    { return blocks.load(); }

    private:
        // A sample takes one of the six hostile values when pick is 0 to 5, a chance of 6 in 400,
        // and otherwise uniform noise in [-1, 1). Only the first numSamples frames of the two
        // channels are rewritten.
        void fillInput (int numSamples)
        {
            static constexpr float hostile[] { std::numeric_limits<float>::quiet_NaN(),
                                               std::numeric_limits<float>::infinity(),
                                               -std::numeric_limits<float>::infinity(),
                                               1.0e30f, -3.0e6f, 1.0e-40f };

            for (int ch = 0; ch < 2; ++ch)
            {
                for (int i = 0; i < numSamples; ++i)
                {
                    const int pick = random.nextInt (400);
                    buffer.setSample (ch, i, pick < (int) std::size (hostile) ? hostile[pick]
                                                                              : 2.0f * random.nextFloat() - 1.0f);
                }
            }
        }

        void run()
        {
            // Ten lengths in a cycle, including 1 and primes, so the processor meets sizes that
            // are not powers of two; b % 10 picks the length, so block 13 uses 127.
            static constexpr int blockSizes[] { 1, 7, 64, 127, 333, 512, 1021, 13, 1024, 2 };
            juce::MidiBuffer midi;

            for (int b = 0; ! stop; ++b)
            {
                const int numSamples = blockSizes[b % (int) std::size (blockSizes)];
                fillInput (numSamples);
                // The block wraps the member buffer's channel pointers with numSamples frames, so
                // processBlock works in place on the input just written, with no copy.
                juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, numSamples);

                {
                    // processBlock runs under the processor's callback lock, as a host's audio
                    // callback does.
                    const juce::ScopedLock sl (processor.getCallbackLock());
                    processor.processBlock (block, midi);
                }

                // Output is checked after the lock is released; each NaN or infinite sample in
                // either channel adds one to the shared count.
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < numSamples; ++i)
                        if (! std::isfinite (block.getSample (ch, i)))
                            ++nonFinite;

                ++blocks;
            }
        }

        PivrelAudioProcessor& processor;
        std::atomic<long>& nonFinite;
        juce::Random random;
        juce::AudioBuffer<float> buffer { 2, maximumBlockSize };
        std::atomic<bool> stop { false };
        std::atomic<long> blocks { 0 };
        std::thread thread;
    };

    /** Host stand-in: state calls and automation from a thread of its own. */
    class HostThread
    {
    public:
        explicit HostThread (PivrelAudioProcessor& p)
            : processor (p), thread ([this] { run(); })
        {
        }

        ~HostThread()
        {
            stop = true;
            thread.join();
        }

    private:
        void run()
        {
            // The fixed seed repeats the same sequence of host actions on every run. saved starts
            // as the state right after construction and is refreshed every sixth step, so the
            // valid, cut and padded states follow what the other threads have changed.
            juce::Random random (11);
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            const auto& parameters = processor.getParameters();

            for (int step = 0; ! stop; ++step)
            {
                // Six cases in turn: a save, four kinds of input to setStateInformation, and one
                // round of 20 automation writes.
                switch (step % 6)
                {
                    case 0:   // a project save, and the program name a host lists beside it
                    {
                        processor.getStateInformation (saved);
                        [[maybe_unused]] const auto name = processor.getProgramName (processor.getCurrentProgram());
                        break;
                    }

                    case 1:   // the valid state as stored
                        processor.setStateInformation (saved.getData(), (int) saved.getSize());
                        break;

                    case 2:   // cut short anywhere
                        // nextInt (size + 1) yields 0 to size bytes, so both an empty state and
                        // the whole state can occur; a 300-byte state gives lengths from 0 to 300.
                        processor.setStateInformation (saved.getData(), random.nextInt ((int) saved.getSize() + 1));
                        break;

                    case 3:   // random bytes of random length
                    {
                        // From 0 to 599 random bytes, so an empty block can occur too.
                        juce::MemoryBlock noise ((size_t) random.nextInt (600));
                        random.fillBitsRandomly (noise.getData(), noise.getSize());
                        processor.setStateInformation (noise.getData(), (int) noise.getSize());
                        break;
                    }

                    case 4:   // a valid state with junk after it
                    {
                        juce::MemoryBlock longer (saved);
                        // From 1000 to 5999 junk bytes follow the complete state.
                        juce::MemoryBlock junk ((size_t) 1000 + (size_t) random.nextInt (5000));
                        random.fillBitsRandomly (junk.getData(), junk.getSize());
                        longer.append (junk.getData(), junk.getSize());
                        processor.setStateInformation (longer.getData(), (int) longer.getSize());
                        break;
                    }

                    default:  // automation, now and then a value no parameter should hold
                        for (int n = 0; n < 20; ++n)
                        {
                            // About one value in 50 is NaN; the rest lie in [0, 1).
                            const float value = random.nextInt (50) == 0 ? std::numeric_limits<float>::quiet_NaN()
                                                                         : random.nextFloat();
                            parameters[random.nextInt (parameters.size())]->setValue (value);
                        }
                        break;
                }
            }
        }

        PivrelAudioProcessor& processor;
        std::atomic<bool> stop { false };
        std::thread thread;
    };

    /** One step of what the window and the preset browser do on the message thread. */
    void messageThreadStep (PivrelWindowInterface& window, juce::Random& random, int step)
    {
        auto& library = window.getPresetLibrary();
        // The rack and slot are drawn on every step whether or not the case uses them; step % 8
        // picks the action, so each run of eight consecutive steps does every action once.
        const int rack = random.nextInt (PivrelWindowInterface::numRacks);
        const int slot = random.nextInt (PivrelWindowInterface::numSlotsPerRack);

        switch (step % 8)
        {
            case 0:
                window.requestSlotUnitType (rack, slot, random.nextInt (FXUnitType::numTypes));
                break;

            case 1:
            {
                // other lies 1 to 3 slots after slot and wraps at the end of the rack; the swap
                // gives each of the two slots the type the other one is currently asked for.
                const int other = (slot + 1 + random.nextInt (3)) % PivrelWindowInterface::numSlotsPerRack;
                window.requestSlotUnitSwap (rack, slot, window.getRequestedSlotUnitType (rack, other),
                                            other, window.getRequestedSlotUnitType (rack, slot));
                break;
            }

            case 2:
            {
                const int index = random.nextInt (PivrelWindowInterface::numHostParameters);
                // The value is set between the beginning and the end of a gesture, the order a
                // host sees from a dragged control.
                window.beginParameterGesture (index);
                window.setParameterValueNotifyingHost (index, random.nextFloat());
                window.endParameterGesture (index);
                break;
            }

            case 3:
            {
                window.setLayoutMode (random.nextInt (2));
                window.setShownRackRow (random.nextInt (3));
                window.setMixLock (random.nextInt (2));
                // volatile keeps these reads from being optimised away, so they still run
                // alongside the other threads, where ThreadSanitizer can see them.
                [[maybe_unused]] volatile double tempo = window.getTempoBpm();
                [[maybe_unused]] volatile bool limited = window.isDelayTimeLimited();
                [[maybe_unused]] volatile float value = window.getParameterValue (random.nextInt (95));
                break;
            }

            case 4:   // Save As into the root user folder
            {
                juce::MemoryBlock state;
                window.writePresetState (state);
                // The last folder of the library is the root user folder; only six names occur, so
                // the same names are saved again and again.
                writePresetFile (library, state, "Stress " + juce::String (random.nextInt (6)), library.getNumFolders() - 1);
                break;
            }

            case 5:   // delete a user preset, as the browser does
            {
                const int root = library.getNumFolders() - 1;

                if (const auto folder = library.getFolder (root); folder && ! folder->presets.isEmpty())
                {
                    const auto entry = folder->presets[random.nextInt (folder->presets.size())];
                    // The current preset is detached before its file is deleted, and the folder is
                    // rescanned afterwards so that the library's list no longer names that file.
                    library.detachCurrentPresetIfAt (root, entry.presetIndex);
                    juce::File (entry.filePath).deleteFile();
                    library.rescanFolder (root, false);
                }
                break;
            }

            case 6:   // load a preset, or step through the library
            {
                const auto current = library.getCurrentPreset();

                // When a next preset exists, the current pick moves on by one, but the data loaded
                // below still comes from the entry copied into current before the move.
                if (current.isLibraryEntry && library.hasNextPreset())
                    library.setCurrentPreset (current.folderIndex, current.presetIndex + 1);

                // Only the payload found inside the file is handed to readPresetState; a file that
                // cannot be loaded, or one without a payload, is skipped.
                if (const auto data = library.loadPresetData (current.folderIndex, current.presetIndex))
                    if (const auto payload = library.findPresetPayload (data->getData(), data->getSize()))
                        window.readPresetState (static_cast<const char*> (data->getData()) + payload->offset, payload->size);
                break;
            }

            default:
            {
                // The default case runs only on steps where step % 8 is 7; a full rescan happens
                // on one in eight of those (steps 7, 71, 135 and so on).
                if (step % 64 == 7)
                    library.rescan();

                [[maybe_unused]] const auto folders = library.getFolders();
                // Zoom values run from 75 to 200 in steps of 25.
                window.getGlobalSettings().setValue (BVGlobalSettings::zoomKey, juce::String (75 + 25 * random.nextInt (6)));
                break;
            }
        }

        // Delivering pending messages after each step stands in for a message loop, so change
        // messages raised by any thread are handled on this one.
        test_support::deliverPendingMessages();
    }
}

TEST (ProcessorThreads, AudioHostAndMessageThreadsShareOneProcessorWithoutRacesOrBadSamples)
{
    ScopedTemporaryDataFolders folders;
    PivrelAudioProcessor processor;
    PivrelWindowInterface& window = processor;

    test_support::ChangeCounter changes;
    window.addChangeListener (&changes);

    static constexpr double rates[] { 48000.0, 44100.0, 96000.0, 22050.0, 88200.0 };
    // The time is split evenly across the five rates; with the default 5 seconds, each rate runs
    // for one second.
    const double secondsPerRate = runSeconds() / (double) std::size (rates);

    std::atomic<long> nonFinite { 0 };
    long blocks = 0;
    juce::Random random (5);
    int step = 0;

    {
        HostThread host (processor);

        for (size_t r = 0; r < std::size (rates); ++r)
        {
            // The audio is stopped while the rate changes; the host thread goes on meanwhile.
            processor.setRateAndBufferSizeDetails (rates[r], maximumBlockSize);
            processor.prepareToPlay (rates[r], maximumBlockSize);

            // Seed r gives the audio input under each rate a different random sequence.
            AudioThread audio (processor, nonFinite, (int) r);
            const auto end = juce::Time::getMillisecondCounterHiRes() + 1000.0 * secondsPerRate;

            while (juce::Time::getMillisecondCounterHiRes() < end)
                messageThreadStep (window, random, step++);

            // blocksRun is read while the audio thread is still running, so blocks that finish
            // after this read are not counted.
            blocks += audio.blocksRun();
        }
    }

    // Messages still queued after both threads have stopped are delivered before the listener is
    // removed, so the change count includes them.
    test_support::deliverPendingMessages();
    window.removeChangeListener (&changes);

    EXPECT_EQ (nonFinite.load(), 0) << "non-finite output samples";
    // More blocks than rates shows only that some audio ran, not that audio ran at every rate.
    EXPECT_GT (blocks, (long) std::size (rates)) << "the audio thread ran";
    EXPECT_GT (step, 100) << "the message thread ran";
    EXPECT_GT (changes.count, 0) << "state reads announced themselves on the message thread";
}
