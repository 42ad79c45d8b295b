/*
 * Builds a row of insert slots, each owning one unit per type for the rack's life, and decides
 * which of them runs and which hold working memory. The memoryHeld table and memoryLock are shared
 * by request, releaseUnusedMemory, holdsWorkingMemory, setSampleRate and prepareAll. The audio
 * thread takes no lock: it only switches activeTypes and runs active units. A request must
 * therefore give a unit its memory before the audio thread can see it, and memory is freed only
 * during preparation.
 */
#include "processor/FXRack.h"

#include <cstddef>

#include "processor/FXUnit.h"

FXRack::FXRack (int slots, UnitMaker makeUnit)
    : numSlots (slots),
      numUnitParameters (6 * slots),
      units (std::make_unique<SlotUnits[]> ((size_t) slots)),
      activeTypes (std::make_unique<int[]> ((size_t) slots)),
      memoryHeld (new bool[(size_t) slots][FXUnitType::numTypes])
{
    for (int s = 0; s < numSlots; ++s)
    {
        for (int t = 0; t < FXUnitType::numTypes; ++t)
        {
            auto& u = units[s][(size_t) t];
            // Memory is let go before init, so init sizes no rate-dependent buffers for units no
            // slot has asked for yet.
            u.reset (makeUnit (t));
            u->holdWorkingMemory (false);
            memoryHeld[s][t] = false;
            u->init();
        }

        activeTypes[s] = FXUnitType::empty;
    }
}

FXRack::~FXRack() = default;

void FXRack::setSampleRate (float rate)
{
    const std::lock_guard<std::mutex> lock (memoryLock);
    sampleRate = rate;

    for (int s = 0; s < numSlots; ++s)
        for (int t = 0; t < FXUnitType::numTypes; ++t)
            units[s][(size_t) t]->setSampleRate (rate);
}

void FXRack::prepareAll()
{
    const std::lock_guard<std::mutex> lock (memoryLock);

    for (int s = 0; s < numSlots; ++s)
        for (int t = 0; t < FXUnitType::numTypes; ++t)
            units[s][(size_t) t]->prepare();
}

void FXRack::request (SlotRequest& slotRequest, int slot, int type, bool activate)
{
    const std::lock_guard<std::mutex> lock (memoryLock);

    // A type outside the valid range skips the table, which has no row for it, but is still
    // published below.
    if (FXUnitType::isValid (type) && ! memoryHeld[slot][type])
    {
        // Not requested and not active (those hold theirs), so the audio thread does not run it.
        units[slot][(size_t) type]->holdWorkingMemory (true);
        memoryHeld[slot][type] = true;
    }

    // Publishing inside the lock means no release can run between granting the memory and exposing
    // the request.
    slotRequest.publish (type, activate);
}

void FXRack::releaseUnusedMemory (int slot, const SlotRequest& slotRequest)
{
    const std::lock_guard<std::mutex> lock (memoryLock);
    const int requested = slotRequest.type.load (std::memory_order_relaxed);

    for (int t = 0; t < FXUnitType::numTypes; ++t)
    {
        // The requested and active units keep their memory, since the audio thread may run either.
        if (memoryHeld[slot][t] && t != requested && t != activeTypes[slot])
        {
            units[slot][(size_t) t]->holdWorkingMemory (false);
            memoryHeld[slot][t] = false;
        }
    }
}

bool FXRack::holdsWorkingMemory (int slot, int type) const
{
    const std::lock_guard<std::mutex> lock (memoryLock);
    return memoryHeld[slot][type];
}

void FXRack::setActiveType (int slot, int type, bool activate) noexcept
{
    // Reselecting the current type returns early, so its signal state is not reset.
    if (type == activeTypes[slot])
        return;

    activeTypes[slot] = type;
    auto* u = units[slot][(size_t) type].get();
    u->reset();

    if (activate)
        u->onActivated();
}

void FXRack::processFrame (SampleFrame& frame) noexcept
{
    for (int s = 0; s < numSlots; ++s)
    {
        // The empty unit leaves frames unchanged: skipping it saves a virtual call per slot and frame.
        if (activeTypes[s] == FXUnitType::empty)
            continue;

        auto* u = units[s][(size_t) activeTypes[s]].get();

        if (u->isBypassed())
            u->processBypassed (frame.lanes, 1);
        else
            u->process (frame.lanes, 1);
    }
}

void FXRack::processFrames (SampleFrame* frames, int count) noexcept
{
    for (int s = 0; s < numSlots; ++s)
    {
        if (activeTypes[s] == FXUnitType::empty)
            continue;

        auto* u = units[s][(size_t) activeTypes[s]].get();

        // The bypass state is read once per slot for the whole chunk.
        if (u->isBypassed())
        {
            for (int i = 0; i < count; ++i)
                u->processBypassed (frames[i].lanes, 1);
        }
        else
        {
            for (int i = 0; i < count; ++i)
                u->process (frames[i].lanes, 1);
        }
    }
}
