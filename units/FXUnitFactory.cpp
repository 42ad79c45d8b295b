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
        default: break;
    }

    return new FXUBypass();
}
