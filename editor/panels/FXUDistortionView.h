#pragma once

#include "editor/panels/PivrelInsertView.h"
#include "editor/panels/UnitPanelLayouts.h"

/** The distortion's panel: the big Drive knob under the Tone and Output knobs. */
class FXUDistortionView : public PivrelInsertView
{
public:
    FXUDistortionView() : PivrelInsertView (&UnitPanelLayouts::distortion) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUDistortionView)
};
