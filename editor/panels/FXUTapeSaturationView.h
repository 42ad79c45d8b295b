#pragma once

#include "editor/panels/PivrelInsertView.h"
#include "editor/panels/UnitPanelLayouts.h"

/** The tape saturation's panel: Quality, Gloss, Input and Output knobs in the corners around
    the Mix knob. */
class FXUTapeSaturationView : public PivrelInsertView
{
public:
    FXUTapeSaturationView() : PivrelInsertView (&UnitPanelLayouts::tapeSaturation) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXUTapeSaturationView)
};
