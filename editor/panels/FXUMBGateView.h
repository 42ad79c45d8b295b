#pragma once

#include "editor/panels/PivrelInsertView.h"
#include "editor/panels/UnitPanelLayouts.h"

/** The multiband gate's panel: four threshold knobs in the corners, with two-line names, around
    the Release knob. */
class FXUMBGateView : public PivrelInsertView
{
public:
    FXUMBGateView() : PivrelInsertView (&UnitPanelLayouts::multibandGate) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUMBGateView)
};
