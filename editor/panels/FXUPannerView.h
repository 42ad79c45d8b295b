#pragma once

#include "editor/panels/PivrelSyncableView.h"
#include "editor/panels/UnitPanelLayouts.h"

/** The auto-panner's panel: Pan and Width knobs, the big Rate knob (a note value while Sync is
    on) and the Waveform and Sync switches with their titles. */
class FXUPannerView : public PivrelSyncableView
{
public:
    FXUPannerView() : PivrelSyncableView (&UnitPanelLayouts::panner) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUPannerView)
};
