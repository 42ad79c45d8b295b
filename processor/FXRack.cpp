#include "processor/FXRack.h"

#include <cstddef>

#include "processor/FXUnit.h"
#include "units/FXUnitFactory.h"

FXRack::FXRack (int slots, UnitMaker makeUnit)
    : numSlots (slots),
      numUnitParameters (6 * slots)
{
    if (makeUnit == nullptr)
        makeUnit = createFXUnit;

    units = new FXUnit* [numSlots][FXUnitType::numTypes];
    activeTypes = new int[(std::size_t) numSlots];

    for (int s = 0; s < numSlots; ++s)
    {
        for (int t = 0; t < FXUnitType::numTypes; ++t)
            units[s][t] = nullptr;

        for (int t = 0; t < FXUnitType::numTypes; ++t)
        {
            units[s][t] = makeUnit (t);
            units[s][t]->init();
        }

        activeTypes[s] = FXUnitType::empty;
    }
}

FXRack::~FXRack()
{
    for (int s = 0; s < numSlots; ++s)
        for (int t = 0; t < FXUnitType::numTypes; ++t)
            delete units[s][t];

    delete[] units;
    delete[] activeTypes;
}

void FXRack::setSampleRate (float rate)
{
    sampleRate = rate;

    for (int s = 0; s < numSlots; ++s)
        for (int t = 0; t < FXUnitType::numTypes; ++t)
            units[s][t]->setSampleRate (rate);
}

void FXRack::prepareAll()
{
    for (int s = 0; s < numSlots; ++s)
        for (int t = 0; t < FXUnitType::numTypes; ++t)
            units[s][t]->prepare();
}

void FXRack::setActiveType (int slot, int type, bool activate) noexcept
{
    if (type == activeTypes[slot])
        return;

    activeTypes[slot] = type;
    auto* u = units[slot][type];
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

        auto* u = units[s][activeTypes[s]];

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

        auto* u = units[s][activeTypes[s]];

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
