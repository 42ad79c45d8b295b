// A slot's units hold their working memory only while the slot asks for them or runs them: the
// request gives it before the audio thread can switch, the preparation takes it back.

#include <gtest/gtest.h>

#include "tests/processor/ProcessorHarness.h"
#include "tests/support/ProcessorInternals.h"
#include "units/FXUnitType.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
    /** Which units of every slot hold their working memory, as "rack.slot:type" entries. */
    std::vector<std::string> holders (PivrelAudioProcessor& p)
    {
        std::vector<std::string> held;

        for (int r = 0; r < PivrelAudioProcessor::numRacks; ++r)
            for (int s = 0; s < PivrelAudioProcessor::numSlotsPerRack; ++s)
                for (int t = 1; t < FXUnitType::numTypes; ++t)
                    if (ProcessorInternals::rack (p, r).holdsWorkingMemory (s, t))
                        held.push_back (std::to_string (r) + "." + std::to_string (s) + ":" + std::to_string (t));

        return held;
    }

    /** The entries a processor should hold: each slot's requested type and, if other, its active one. */
    std::vector<std::string> requestedOrActive (PivrelAudioProcessor& p)
    {
        std::vector<std::string> wanted;

        for (int r = 0; r < PivrelAudioProcessor::numRacks; ++r)
        {
            for (int s = 0; s < PivrelAudioProcessor::numSlotsPerRack; ++s)
            {
                for (int t = 1; t < FXUnitType::numTypes; ++t)
                    if (t == p.getRequestedSlotUnitType (r, s) || t == ProcessorInternals::rack (p, r).activeType (s))
                        wanted.push_back (std::to_string (r) + "." + std::to_string (s) + ":" + std::to_string (t));
            }
        }

        return wanted;
    }
}

TEST (SlotWorkingMemory, IsGivenByTheRequestAndTakenBackByThePreparation)
{
    ProcessorHarness h;
    h.prepare();
    EXPECT_EQ (holders (*h), requestedOrActive (*h));

    // A request gives the memory at once, before any block switches the slot.
    h->requestSlotUnitType (0, 1, FXUnitType::delay);
    EXPECT_TRUE (ProcessorInternals::rack (*h, 0).holdsWorkingMemory (1, FXUnitType::delay));

    // A state read is a request too.
    ProcessorHarness other;
    other->requestSlotUnitType (2, 3, FXUnitType::delay);
    other->requestSlotUnitType (1, 0, FXUnitType::reverb);
    juce::MemoryBlock state;
    ProcessorInternals::writeState (*other, state, false);
    ProcessorInternals::readState (*h, state.getData(), (int) state.getSize(), false);
    EXPECT_TRUE (ProcessorInternals::rack (*h, 2).holdsWorkingMemory (3, FXUnitType::delay));
    EXPECT_TRUE (ProcessorInternals::rack (*h, 1).holdsWorkingMemory (0, FXUnitType::reverb));

    h.runStereo (std::vector<float> (1024, 0.1f));
    EXPECT_EQ (ProcessorInternals::rack (*h, 2).activeType (3), FXUnitType::delay);

    // Pre slot 2 moves on to the chorus, and Post slot 4 asks for a delay it never gets to run:
    // after the next preparation only what the slots ask for and run still holds memory.
    h->requestSlotUnitType (0, 1, FXUnitType::chorus);
    h.runStereo (std::vector<float> (512, 0.1f));
    h->requestSlotUnitType (2, 3, FXUnitType::stereoWidth);
    h->requestSlotUnitType (2, 3, FXUnitType::delay);
    h->requestSlotUnitType (2, 3, FXUnitType::pitchShift);
    EXPECT_TRUE (ProcessorInternals::rack (*h, 0).holdsWorkingMemory (1, FXUnitType::delay));

    h.prepare();
    EXPECT_EQ (holders (*h), requestedOrActive (*h));
    EXPECT_FALSE (ProcessorInternals::rack (*h, 0).holdsWorkingMemory (1, FXUnitType::delay));
    EXPECT_TRUE (ProcessorInternals::rack (*h, 0).holdsWorkingMemory (1, FXUnitType::chorus));
    EXPECT_TRUE (ProcessorInternals::rack (*h, 2).holdsWorkingMemory (3, FXUnitType::delay));       // still active
    EXPECT_TRUE (ProcessorInternals::rack (*h, 2).holdsWorkingMemory (3, FXUnitType::pitchShift));  // requested
    EXPECT_FALSE (ProcessorInternals::rack (*h, 2).holdsWorkingMemory (3, FXUnitType::stereoWidth));

    // The delay switched away from in Pre slot 2 comes back with memory and runs.
    ProcessorInternals::requestSlot (*h, 0, 1, FXUnitType::delay, true);
    h.runStereo (std::vector<float> (512, 0.1f));
    EXPECT_EQ (ProcessorInternals::rack (*h, 0).activeType (1), FXUnitType::delay);

    // Between preparations memory is only ever added: what was switched away from keeps it.
    auto held = holders (*h), wanted = requestedOrActive (*h);
    std::sort (held.begin(), held.end());
    std::sort (wanted.begin(), wanted.end());
    EXPECT_TRUE (std::includes (held.begin(), held.end(), wanted.begin(), wanted.end()));
    EXPECT_TRUE (ProcessorInternals::rack (*h, 0).holdsWorkingMemory (1, FXUnitType::chorus));
}
