#pragma once

#include "processor/FXUnit.h"
#include "units/FXUnitType.h"

/** Makes a new unit of the given FXUnitType in its constructor state (not initialised); any number
    outside 0..18 gives the empty unit. The caller owns the result. Message thread only. */
FXUnit* createFXUnit (int type);
