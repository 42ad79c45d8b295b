#pragma once

#include "units/FXUnitType.h"

/** The names a slot's unit selector lists, in FXUnitType order (item id = type + 1); the
    selector shows them upper-cased. Three differ from the units' own names (types 0, 1, 13). */
inline constexpr const char* FXUnitSelectorNames[FXUnitType::numTypes] =
{
    "Empty", "Dalmo Swayer", "Delay", "Chorus", "Flanger", "Phaser", "Reverb", "Vibrato", "Tremolo",
    "Equalizer", "Compressor", "Booster", "Distortion", "Multiband Gate", "Harmoly", "Tape Saturation",
    "Filter", "Vastrel", "Bitcrush"
};
