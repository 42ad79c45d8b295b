#pragma once

#include "processor/SampleFrame.h"
#include "units/FXUnitType.h"

#include <array>
#include <memory>

class FXUnit;

/** One row of insert slots. Every slot holds a ready-made instance of each of the 19 unit types for
    the rack's whole life, so switching a slot only changes which instance is active and the audio
    thread never creates or destroys a unit.

    Built and destroyed on the message thread; setSampleRate and prepareAll on the host's preparation
    thread; setActiveType and processFrame on the audio thread.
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
        the type is already active. The type must lie in 0..18. */
    void setActiveType (int slot, int type, bool activate) noexcept;

    /** Runs one frame in place through the slots in order (processBypassed for a bypassed unit). */
    void processFrame (SampleFrame& frame) noexcept;

    /** Runs `count` consecutive frames in place through the slots: slot by slot, each unit taking the
        frames one call each in order. Every unit sees the same calls with the same frames as with
        processFrame on each frame in turn (units share no state), so the results are the same bits;
        working slot by slot lets one unit's frames overlap in the processor instead of each frame
        waiting for the whole chain of units before it. */
    void processFrames (SampleFrame* frames, int count) noexcept;

    float sampleRate = 44100.0f;
    const int numSlots;
    const int numUnitParameters;

private:
    using SlotUnits = std::array<std::unique_ptr<FXUnit>, FXUnitType::numTypes>;

    std::unique_ptr<SlotUnits[]> units;
    std::unique_ptr<int[]> activeTypes;
};
