#pragma once

#include "editor/panels/PivrelInsertView.h"
#include "editor/panels/UnitPanelLayouts.h"

/** The stereo width's panel: the big Width knob, the Offset knob, the LEFT / RIGHT Side switch
    and the Diffusion switch with its title. */
class FXUStereoWidthView : public PivrelInsertView
{
public:
    FXUStereoWidthView() : PivrelInsertView (&UnitPanelLayouts::stereoWidth) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUStereoWidthView)
};
