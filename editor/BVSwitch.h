#pragma once

#include "editor/EComponent.h"

/** The abstract base of the drag switches (HorizontalSwitch, HorizontalSwitch3). */
class BVSwitch : public EComponent
{
public:
    BVSwitch() = default;
    ~BVSwitch() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BVSwitch)
};
