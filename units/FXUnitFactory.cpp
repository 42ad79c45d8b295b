/*
 * Maps a unit type number to a newly allocated effect unit, which the caller then owns and must
 * delete.
 */
#include "units/FXUnitFactory.h"

#include "processor/FXUBypass.h"
#include "units/FXUChorus.h"
#include "units/FXUDelay.h"
#include "units/FXUFlanger.h"
#include "units/FXUPanner.h"
#include "units/FXUPhaser.h"
#include "units/FXUTremolo.h"
#include "units/FXUVibrato.h"
#include "units/FXUMBGate.h"
#include "units/FXUPitchShift.h"
#include "units/FXUReverb.h"
#include "units/FXUStereoWidth.h"
#include "units/FXUTapeSaturation.h"
#include "units/FXUBitCrush.h"
#include "units/FXUBooster.h"
#include "units/FXUCompressor.h"
#include "units/FXUDistortion.h"
#include "units/FXUEqualizer.h"
#include "units/FXUFilter.h"

// Each listed FXUnitType has its own class. Any other value, including one out of range, falls
// through to FXUBypass, so the function never returns null.
FXUnit* createFXUnit (int type)
{
    switch (type)
    {
        case FXUnitType::panner:            return new FXUPanner();
        case FXUnitType::delay:             return new FXUDelay();
        case FXUnitType::chorus:            return new FXUChorus();
        case FXUnitType::flanger:           return new FXUFlanger();
        case FXUnitType::phaser:            return new FXUPhaser();
        case FXUnitType::vibrato:           return new FXUVibrato();
        case FXUnitType::tremolo:           return new FXUTremolo();
        case FXUnitType::reverb:            return new FXUReverb();
        case FXUnitType::multibandGate:     return new FXUMBGate();
        case FXUnitType::pitchShift:        return new FXUPitchShift();
        case FXUnitType::tapeSaturation:    return new FXUTapeSaturation();
        case FXUnitType::stereoWidth:       return new FXUStereoWidth();
        case FXUnitType::equalizer:         return new FXUEqualizer();
        case FXUnitType::compressor:        return new FXUCompressor();
        case FXUnitType::booster:           return new FXUBooster();
        case FXUnitType::distortion:        return new FXUDistortion();
        case FXUnitType::filter:            return new FXUFilter();
        case FXUnitType::bitCrush:          return new FXUBitCrush();
        default: break;
    }

    // The fallback is also a fresh heap object, so the caller frees it the same way as any other
    // unit.
    return new FXUBypass();
}
