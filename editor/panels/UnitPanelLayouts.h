#pragma once

#include "editor/panels/PivrelInsertView.h"

/** The placement tables of the panel classes: per unit parameter the control kind, its centre
    in the 225 x 181 panel, the knob label's height and a switch's texts; then the titles above
    switches and which parameter a Sync switch turns into a note value. */
namespace UnitPanelLayouts
{
    const PivrelInsertView::Layout& panner();
    const PivrelInsertView::Layout& delay();
    const PivrelInsertView::Layout& chorus();
    const PivrelInsertView::Layout& flanger();
    const PivrelInsertView::Layout& reverb();
    const PivrelInsertView::Layout& vibrato();
    const PivrelInsertView::Layout& tremolo();
    const PivrelInsertView::Layout& compressor();
    const PivrelInsertView::Layout& booster();
    const PivrelInsertView::Layout& distortion();
    const PivrelInsertView::Layout& multibandGate();
    const PivrelInsertView::Layout& pitchShift();
    const PivrelInsertView::Layout& tapeSaturation();
    const PivrelInsertView::Layout& filter();
    const PivrelInsertView::Layout& stereoWidth();
    const PivrelInsertView::Layout& bitCrush();
}
