/*
 * Maps an FXUnitType number to a new panel that has no unit yet. Every type listed below gets its
 * own panel class, and every other number, valid or not, falls to the generic panel, so the result
 * is never null. The caller owns the panel. It must add the panel as a child and call
 * showUnitOfType before the panel shows anything, as FXRackSlotView::rebuildUnitView does.
 */
#include "editor/panels/UnitPanelFactory.h"

#include "editor/panels/FXUBitCrushView.h"
#include "editor/panels/FXUBoosterView.h"
#include "editor/panels/FXUChorusView.h"
#include "editor/panels/FXUCompressorView.h"
#include "editor/panels/FXUDelayView.h"
#include "editor/panels/FXUDistortionView.h"
#include "editor/panels/FXUFilterView.h"
#include "editor/panels/FXUFlangerView.h"
#include "editor/panels/FXUGenericView.h"
#include "editor/panels/FXUMBGateView.h"
#include "editor/panels/FXUPannerView.h"
#include "editor/panels/FXUPitchShiftView.h"
#include "editor/panels/FXUReverbView.h"
#include "editor/panels/FXUStereoWidthView.h"
#include "editor/panels/FXUTapeSaturationView.h"
#include "editor/panels/FXUTremoloView.h"
#include "editor/panels/FXUVibratoView.h"
#include "units/FXUnitType.h"

std::unique_ptr<FXUnitView> createUnitPanel (int unitType)
{
    // The switch takes the raw int, so out-of-range numbers such as -1 or numTypes need no check
    // before the call; they reach the default branch.
    switch (unitType)
    {
        case FXUnitType::panner:          return std::make_unique<FXUPannerView>();
        case FXUnitType::delay:           return std::make_unique<FXUDelayView>();
        case FXUnitType::chorus:          return std::make_unique<FXUChorusView>();
        case FXUnitType::flanger:         return std::make_unique<FXUFlangerView>();
        case FXUnitType::reverb:          return std::make_unique<FXUReverbView>();
        case FXUnitType::vibrato:         return std::make_unique<FXUVibratoView>();
        case FXUnitType::tremolo:         return std::make_unique<FXUTremoloView>();
        case FXUnitType::compressor:      return std::make_unique<FXUCompressorView>();
        case FXUnitType::booster:         return std::make_unique<FXUBoosterView>();
        case FXUnitType::distortion:      return std::make_unique<FXUDistortionView>();
        case FXUnitType::multibandGate:   return std::make_unique<FXUMBGateView>();
        case FXUnitType::pitchShift:      return std::make_unique<FXUPitchShiftView>();
        case FXUnitType::tapeSaturation:  return std::make_unique<FXUTapeSaturationView>();
        case FXUnitType::filter:          return std::make_unique<FXUFilterView>();
        case FXUnitType::stereoWidth:     return std::make_unique<FXUStereoWidthView>();
        case FXUnitType::bitCrush:        return std::make_unique<FXUBitCrushView>();
        // Adding a case needs the matching panel header included above; removing one sends that
        // type to the generic panel.
        default:                          return std::make_unique<FXUGenericView>();   // empty, phaser, equalizer
    }
}
