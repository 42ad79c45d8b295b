// A slot's units hold their working memory only while the slot asks for them or runs them: the
// request gives it before the audio thread can switch, the preparation takes it back.

#include <gtest/gtest.h>

#include "tests/processor/ProcessorHarness.h"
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
                    if (p.racks[r]->holdsWorkingMemory (s, t))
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
                    if (t == p.slotRequests[r][s].type.load() || t == p.racks[r]->activeType (s))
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
    h->slotRequests[0][1].request (FXUnitType::delay, false);
    EXPECT_TRUE (h->racks[0]->holdsWorkingMemory (1, FXUnitType::delay));

    // A state read is a request too.
    ProcessorHarness other;
    other->slotRequests[2][3].request (FXUnitType::delay, false);
    other->slotRequests[1][0].request (FXUnitType::reverb, false);
    juce::MemoryBlock state;
    other->writeState (state, false);
    h->readState (state.getData(), (int) state.getSize(), false);
    EXPECT_TRUE (h->racks[2]->holdsWorkingMemory (3, FXUnitType::delay));
    EXPECT_TRUE (h->racks[1]->holdsWorkingMemory (0, FXUnitType::reverb));

    h.runStereo (std::vector<float> (1024, 0.1f));
    EXPECT_EQ (h->racks[2]->activeType (3), FXUnitType::delay);

    // Pre slot 2 moves on to the chorus, and Post slot 4 asks for a delay it never gets to run:
    // after the next preparation only what the slots ask for and run still holds memory.
    h->slotRequests[0][1].request (FXUnitType::chorus, false);
    h.runStereo (std::vector<float> (512, 0.1f));
    h->slotRequests[2][3].request (FXUnitType::stereoWidth, false);
    h->slotRequests[2][3].request (FXUnitType::delay, false);
    h->slotRequests[2][3].request (FXUnitType::pitchShift, false);
    EXPECT_TRUE (h->racks[0]->holdsWorkingMemory (1, FXUnitType::delay));

    h.prepare();
    EXPECT_EQ (holders (*h), requestedOrActive (*h));
    EXPECT_FALSE (h->racks[0]->holdsWorkingMemory (1, FXUnitType::delay));
    EXPECT_TRUE (h->racks[0]->holdsWorkingMemory (1, FXUnitType::chorus));
    EXPECT_TRUE (h->racks[2]->holdsWorkingMemory (3, FXUnitType::delay));       // still active
    EXPECT_TRUE (h->racks[2]->holdsWorkingMemory (3, FXUnitType::pitchShift));  // requested
    EXPECT_FALSE (h->racks[2]->holdsWorkingMemory (3, FXUnitType::stereoWidth));

    // The delay switched away from in Pre slot 2 comes back with memory and runs.
    h->slotRequests[0][1].request (FXUnitType::delay, true);
    h.runStereo (std::vector<float> (512, 0.1f));
    EXPECT_EQ (h->racks[0]->activeType (1), FXUnitType::delay);

    // Between preparations memory is only ever added: what was switched away from keeps it.
    auto held = holders (*h), wanted = requestedOrActive (*h);
    std::sort (held.begin(), held.end());
    std::sort (wanted.begin(), wanted.end());
    EXPECT_TRUE (std::includes (held.begin(), held.end(), wanted.begin(), wanted.end()));
    EXPECT_TRUE (h->racks[0]->holdsWorkingMemory (1, FXUnitType::chorus));
}
