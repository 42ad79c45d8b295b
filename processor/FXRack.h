#pragma once

#include "processor/SampleFrame.h"
#include "processor/SlotRequest.h"
#include "units/FXUnitType.h"

#include <array>
#include <memory>
#include <mutex>

class FXUnit;

/** One row of insert slots. Every slot holds a ready-made instance of each of the 19 unit types for
    the rack's whole life, so switching a slot only changes which instance is active and the audio
    thread never creates or destroys a unit.

    Only one unit of a slot runs at a time, so the units go without their working memory (the large
    rate-sized buffers, FXUnit::holdWorkingMemory) until their slot is asked to run them: the writer
    of a slot request gives the unit its memory before the audio thread can see the request
    (request), and the preparation, while no audio runs, frees the memory of units that are neither
    requested nor active (releaseUnusedMemory). So a requested or active unit always holds its
    memory, the audio thread never allocates or frees, and an instance costs memory only for the
    units its slots have been asked for. The memory calls, setSampleRate and prepareAll take the
    rack's memory lock, which the audio thread never takes.

    Built and destroyed on the message thread; setSampleRate, prepareAll and releaseUnusedMemory on
    the host's preparation thread; request on any thread but the audio thread; setActiveType and
    processFrame on the audio thread.
*/
class FXRack
{
public:
    /** Makes a unit of a type number; the rack owns what it returns. */
    using UnitMaker = FXUnit* (*) (int type);

    /** Builds numSlots slots, each with one initialised unit of every type made by makeUnit (the
        processor hands in the unit factory; tests may hand in their own), every slot on the empty
        unit. */
    FXRack (int numSlots, UnitMaker makeUnit);
    ~FXRack();

    FXRack (const FXRack&) = delete;
    FXRack& operator= (const FXRack&) = delete;

    /** Hands the rate to every unit of every slot, idle ones included. */
    void setSampleRate (float rate);

    /** Calls prepare on every unit of every slot, in slot and type order. */
    void prepareAll();

    FXUnit* activeUnit (int slot) const noexcept        { return units[slot][(size_t) activeTypes[slot]].get(); }

    /** The slot's instance of the given type, active or idle. */
    FXUnit* unit (int slot, int type) const noexcept    { return units[slot][(size_t) type].get(); }

    int activeType (int slot) const noexcept            { return activeTypes[slot]; }

    /** Makes type the slot's active unit: reset, then onActivated when asked. Nothing happens when
        the type is already active. The type must lie in 0..18, and its unit must hold its working
        memory (a slot request for it gives it). */
    void setActiveType (int slot, int type, bool activate) noexcept;

    /** Runs one frame in place through the slots in order (processBypassed for a bypassed unit). */
    void processFrame (SampleFrame& frame) noexcept;

    /** Runs `count` consecutive frames in place through the slots: slot by slot, each unit taking the
        frames one call each in order. Every unit sees the same calls with the same frames as with
        processFrame on each frame in turn (units share no state), so the results are the same bits;
        working slot by slot lets one unit's frames overlap in the processor instead of each frame
        waiting for the whole chain of units before it. */
    void processFrames (SampleFrame* frames, int count) noexcept;

    /** Stores a request for the slot's unit of `type` (with the activate flag when asked) into
        `slotRequest`, after giving that unit its working memory if it has none; both under the memory
        lock, so that no release can come between them. A type outside 0..18 is stored as it is.
        Any thread but the audio thread. */
    void request (SlotRequest& slotRequest, int slot, int type, bool activate);

    /** Frees the working memory of the slot's units other than its active unit and the unit that
        `slotRequest` asks for. Preparation thread only, while the audio thread is stopped. */
    void releaseUnusedMemory (int slot, const SlotRequest& slotRequest);

    /** True while the slot's unit of the type holds its working memory (as far as the rack gave it). */
    bool holdsWorkingMemory (int slot, int type) const;

    float sampleRate = 44100.0f;
    const int numSlots;
    const int numUnitParameters;

private:
    using SlotUnits = std::array<std::unique_ptr<FXUnit>, FXUnitType::numTypes>;

    std::unique_ptr<SlotUnits[]> units;
    std::unique_ptr<int[]> activeTypes;

    std::unique_ptr<bool[][FXUnitType::numTypes]> memoryHeld;     ///< per slot and type; under memoryLock
    mutable std::mutex memoryLock;
};
