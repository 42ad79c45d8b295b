#pragma once

#include "editor/panels/PivrelInsertView.h"

/** The placement tables of the panel classes: per unit parameter the control kind, its centre
    in the 225 x 181 panel, the knob label's height and a switch's texts; then the titles above
    switches and which parameter a Sync switch turns into a note value. */
namespace UnitPanelLayouts
{
    extern const PivrelInsertView::Layout panner;
    extern const PivrelInsertView::Layout delay;
    extern const PivrelInsertView::Layout chorus;
    extern const PivrelInsertView::Layout flanger;
    extern const PivrelInsertView::Layout reverb;
    extern const PivrelInsertView::Layout vibrato;
    extern const PivrelInsertView::Layout tremolo;
    extern const PivrelInsertView::Layout compressor;
    extern const PivrelInsertView::Layout booster;
    extern const PivrelInsertView::Layout distortion;
    extern const PivrelInsertView::Layout multibandGate;
    extern const PivrelInsertView::Layout pitchShift;
    extern const PivrelInsertView::Layout tapeSaturation;
    extern const PivrelInsertView::Layout filter;
    extern const PivrelInsertView::Layout stereoWidth;
    extern const PivrelInsertView::Layout bitCrush;
}
