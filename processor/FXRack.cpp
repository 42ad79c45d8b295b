#include "processor/FXRack.h"

#include <cstddef>

#include "processor/FXUnit.h"

FXRack::FXRack (int slots, UnitMaker makeUnit)
    : numSlots (slots),
      numUnitParameters (6 * slots),
      units (std::make_unique<SlotUnits[]> ((size_t) slots)),
      activeTypes (std::make_unique<int[]> ((size_t) slots))
{
    for (int s = 0; s < numSlots; ++s)
    {
        for (int t = 0; t < FXUnitType::numTypes; ++t)
        {
            units[s][(size_t) t].reset (makeUnit (t));
            units[s][(size_t) t]->init();
        }

        activeTypes[s] = FXUnitType::empty;
    }
}

FXRack::~FXRack() = default;

void FXRack::setSampleRate (float rate)
{
    sampleRate = rate;

    for (int s = 0; s < numSlots; ++s)
        for (int t = 0; t < FXUnitType::numTypes; ++t)
            units[s][(size_t) t]->setSampleRate (rate);
}

void FXRack::prepareAll()
{
    for (int s = 0; s < numSlots; ++s)
        for (int t = 0; t < FXUnitType::numTypes; ++t)
            units[s][(size_t) t]->prepare();
}

void FXRack::setActiveType (int slot, int type, bool activate) noexcept
{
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
